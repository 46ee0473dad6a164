/*
 * Turns the options of a run into its start and its end: the game's first scene, the input script,
 * the data folder and the state dump. An unreadable script or a dump that cannot be written is
 * reported on stderr and returned as nullopt or false, which leaves the exit status to the caller.
 */
#include "app/session.h"

#include "core/dump.h"
#include "platform/atomic_write.h"
#include "platform/data_folder.h"
#include "platform/sdl/pref_path.h"
#include "replay/game_start.h"

#include <iostream>

namespace app {

void startGame(core::Game& game, const Options& options) {
    replay::startGameAt(game, options.scene, options.sets);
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
    // The user's folder is looked up only without --data-dir; otherwise userDataFolder is not
    // called.
    return platform::prepareDataFolder(options.dataDir,
                                       options.dataDir ? std::nullopt : platform::sdl::userDataFolder());
}

bool writeDump(core::Game& game, const std::filesystem::path& path) {
    const std::string text = core::dumpState(game).dump(1) + "\n";
    if (!platform::writeFileAtomically(path, text)) {
        std::cerr << "whirligo: cannot write dump " << path.string() << "\n";
        return false;
    }
    return true;
}

} // namespace app
