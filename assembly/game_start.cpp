#include "assembly/game_start.h"

namespace assembly {

void startGame(core::Game& game, const GameStart& start) {
    const auto wanted = start.scene ? game.scenes().byNumber(*start.scene) : std::nullopt;
    game.setSceneEnteredHook([start, wanted, applied = false](core::Game& g, core::SceneId scene) mutable {
        if (applied) return;
        core::GameGlobals& globals = g.globals();
        if (scene == core::SceneId::MainMenu && start.scene) {
            // As the menu's game buttons do: the menu's first early update
            // writes the settings and goes there.
            globals.room_select = *start.scene;
            if (wanted && *wanted != core::SceneId::MainMenu) return;
        }
        if (wanted && scene != *wanted) return;
        for (const auto& [name, value] : start.sets)
            for (const auto& number : core::globalNumbers())
                if (number.name == name) globals.*number.member = value;
        applied = true;
    });
    game.start();
}

} // namespace assembly
