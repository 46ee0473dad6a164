#pragma once
// The score server as the headless program and bots reach it: the day's
// game before a run, the submission of a replay after it. Plain HTTP to the
// address given (the board's URL); nothing of it runs inside a frame.

#include "replay/daily_game.h"

#include <optional>
#include <string>
#include <variant>

namespace app {

struct ClientError {
    std::string message;
};

std::variant<replay::DailyGame, ClientError> fetchDaily(const std::string& boardUrl);

struct SubmissionOutcome {
    std::string id;
    std::string state; // "verified", "rejected", or still "queued"/"checking" when the wait ran out
    std::optional<double> score;
    std::string reason;
};

// Starts a run, sends the replay with the name, and waits (up to
// `waitSeconds`) for the server's check.
std::variant<SubmissionOutcome, ClientError> submitReplay(const std::string& boardUrl, const std::string& replayBytes,
                                                          const std::string& name, int waitSeconds);

} // namespace app
