#include "app/session.h"

#include "core/dump.h"
#include "platform/atomic_write.h"
#include "platform/data_folder.h"
#include "platform/sdl/pref_path.h"

#include <iostream>

namespace app {

void startGame(core::Game& game, const Options& options) {
    const auto wanted = options.scene ? game.scenes().byNumber(*options.scene) : std::nullopt;
    game.setSceneEnteredHook([options, wanted, applied = false](core::Game& g, core::SceneId scene) mutable {
        if (applied) return;
        core::GameGlobals& globals = g.globals();
        if (scene == core::SceneId::MainMenu && options.scene) {
            // As the menu's game buttons do: the menu's first early update
            // writes the settings and goes there.
            globals.room_select = *options.scene;
            if (wanted && *wanted != core::SceneId::MainMenu) return;
        }
        if (wanted && scene != *wanted) return;
        for (const auto& [name, value] : options.sets)
            for (const auto& number : core::globalNumbers())
                if (number.name == name) globals.*number.member = value;
        applied = true;
    });
    game.start();
}

std::optional<platform::InputScript> readInputScript(const Options& options) {
    if (!options.input) return platform::InputScript{};
    auto loaded = platform::loadInputScript(*options.input);
    if (auto* error = std::get_if<platform::ScriptError>(&loaded)) {
        std::cerr << "whirligo: " << error->message << "\n";
        return std::nullopt;
    }
    return std::get<platform::InputScript>(std::move(loaded));
}

std::filesystem::path dataFolder(const Options& options) {
    return platform::prepareDataFolder(options.dataDir,
                                       options.dataDir ? std::nullopt : platform::sdl::userDataFolder());
}

bool writeDump(core::Game& game, const std::filesystem::path& path) {
    const std::string text = core::dumpState(game).dump(1) + "\n";
    std::string why;
    if (!platform::writeOutput(path, text, &why)) {
        std::cerr << "whirligo: cannot write dump " << path.string() << " (" << why << ")\n";
        return false;
    }
    return true;
}

} // namespace app
