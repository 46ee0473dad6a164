#pragma once
// The headless program's daily board (--daily URL --name NAME, --board URL):
// the same DailyBoard as the window's, waited for before the game (the day's
// game and its run token) and after it (the replay sent, its rank), never
// inside a frame.

#include "app/daily_board.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// The longest wait for the board's answers after the game.
inline constexpr double kBoardWaitSeconds = 120;

std::unique_ptr<DailyBoard> openDailyBoard(const std::string& url, const std::filesystem::path& dataDir);

// The day's game and its token, or nothing (the board's status says why).
std::optional<DailyStart> awaitDailyStart(DailyBoard& board);

// Polls until nothing is waited for any more, or `seconds` have passed.
void settle(DailyBoard& board, double seconds);

} // namespace app
