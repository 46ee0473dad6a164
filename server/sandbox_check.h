#pragma once
// A replay is outside input: it is played again in a child process (this
// program in its --verify mode) that limits itself, before it reads a byte,
// in CPU time, memory and file size, and that is killed if it outlasts its
// wall-clock allowance. A hostile replay costs at most that, and the server
// answers others meanwhile.

#include "replay/daily_game.h"

#include <string>

namespace server {

struct CheckLimits {
    int cpuSeconds = 30;
    long memoryMb = 1024;
    long maxFrames = 30L * 60 * 60 * 4; // four hours of play
    int wallSeconds() const { return cpuSeconds * 2 + 10; }
};

struct CheckResult {
    bool verified = false;
    double score = 0;
    long frames = 0;     // the frame in which the game ended
    std::string reason;  // why not
};

// Runs `program --verify` on `replayBytes` for `daily`'s game. Throws
// std::runtime_error when no child can be started (the check is then tried
// again later; nothing is decided).
CheckResult checkInChild(const std::string& program, const std::string& replayBytes, const replay::DailyGame& daily,
                         const CheckLimits& limits);

// The child's side: sets its limits, reads the replay on stdin, plays it and
// writes its verdict as one JSON line on stdout. `args` follow "--verify".
int runVerifyChild(const std::vector<std::string>& args);

} // namespace server
