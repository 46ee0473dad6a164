#pragma once
// Playing a replay again headless: the same seed, settings, display sizes
// and input, frame by frame, in a temporary data folder of its own. Used by
// `whirligo --replay` (to the dump) and by the score server (to the score).

#include "replay/replay_file.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace core {
class Game;
}

namespace replay {

// The end of a game of the arenas: the frame in which "GAME OVER" came
// (the globals' `finished`), and the score then.
struct GameEnd {
    long frame = 0;
    double score = 0;
};

// Watches a running game for its end; call after every frame.
class GameEndWatch {
public:
    void afterFrame(const core::Game& game);
    const std::optional<GameEnd>& end() const { return end_; }

private:
    std::optional<GameEnd> end_;
};

struct PlayOptions {
    std::filesystem::path assetsDir;
    bool stopAtEnd = false;           // stop in the frame the game ends
    long maxFrames = -1;              // play no more than this (-1: the replay's frames)
    // Called after the last frame, with the game as it is then (the dump).
    std::function<void(core::Game&)> atLastFrame;
};

struct PlayResult {
    long framesRun = 0;
    std::optional<GameEnd> end;
    double lastScore = 0; // game_score after the last frame
};

// Throws std::runtime_error when its data folder cannot be made.
PlayResult playReplay(const Replay& replay, const PlayOptions& options);

} // namespace replay
