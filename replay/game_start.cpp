#include "replay/game_start.h"

namespace replay {

void startGameAt(core::Game& game, std::optional<int> scene, const GlobalSets& sets) {
    const auto wanted = scene ? game.scenes().byNumber(*scene) : std::nullopt;
    game.setSceneEnteredHook([scene, sets, wanted, applied = false](core::Game& g, core::SceneId entered) mutable {
        if (applied) return;
        core::GameGlobals& globals = g.globals();
        if (entered == core::SceneId::MainMenu && scene) {
            // As the menu's game buttons do: the menu's first early update
            // writes the settings and goes there.
            globals.room_select = *scene;
            if (wanted && *wanted != core::SceneId::MainMenu) return;
        }
        if (wanted && entered != *wanted) return;
        for (const auto& [name, value] : sets)
            for (const auto& number : core::globalNumbers())
                if (number.name == name) globals.*number.member = value;
        applied = true;
    });
    game.start();
}

} // namespace replay
