/*
 * Runs a replay through a headless game and reports how far it got. The input is parsed first,
 * then the data folder is made, then the game that uses it; declared in this order, the folder
 * outlives the game. The end is looked for after each frame.
 */
#include "replay/play_replay.h"

#include "core/game.h"
#include "replay/data_files.h"
#include "replay/headless_game.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace replay {

void GameEndWatch::afterFrame(const core::Game& game) {
    // Only the first finished frame is kept; later score changes leave the recorded end alone.
    if (end_ || !core::isSet(game.globals().finished)) return;
    end_ = GameEnd{game.frame(), game.globals().game_score};
}

PlayResult playReplay(const Replay& replay, const PlayOptions& options) {
    auto parsed = platform::parseInputScript(replay.input, "replay input");
    if (auto* error = std::get_if<platform::ScriptError>(&parsed)) throw std::runtime_error(error->message);
    TemporaryDataFolder data(replay.settings, replay.highScores);
    // Needs at least one entry; decodeReplay refuses an empty list.
    const DisplayChange& first = replay.display.front();
    auto headless = assembleHeadlessGame({.seed = replay.seed,
                                          .scene = replay.scene,
                                          .sets = replay.sets,
                                          .display = {first.width, first.height},
                                          .dataDir = data.path(),
                                          .assetsDir = options.assetsDir,
                                          .script = std::move(std::get<platform::InputScript>(parsed))});
    core::Game& game = headless->game();
    const long frames = options.maxFrames < 0 ? replay.frames : std::min(replay.frames, options.maxFrames);
    GameEndWatch watch;
    auto nextDisplay = replay.display.begin() + 1;
    while (game.frame() < frames && !game.ended()) {
        // A size must be in place before its frame runs: an entry for frame 10 is applied while
        // frame() is 9, and runFrame then plays frame 10.
        if (nextDisplay != replay.display.end() && nextDisplay->frame == game.frame() + 1) {
            headless->setDisplay({nextDisplay->width, nextDisplay->height});
            ++nextDisplay;
        }
        game.runFrame();
        watch.afterFrame(game);
        if (options.stopAtEnd && watch.end()) break;
    }
    if (options.atLastFrame) options.atLastFrame(game);
    return {game.frame(), watch.end(), game.globals().game_score};
}

} // namespace replay
