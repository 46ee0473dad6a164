/*
 * Runs a DailyBoard without a frame loop by polling it and sleeping 10 ms between polls.
 * awaitDailyStart() comes before the game and settle() after it; both block the calling thread.
 */
#include "app/headless_board.h"

#include "app/board_address.h"

#include <chrono>
#include <thread>

namespace app {
namespace {

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr auto kPollPause = std::chrono::milliseconds(10);

} // namespace

std::unique_ptr<DailyBoard> openDailyBoard(const std::string& url, const std::filesystem::path& dataDir) {
    return std::make_unique<DailyBoard>(url, openNetwork(url), dataDir);
}

std::optional<DailyStart> awaitDailyStart(DailyBoard& board) {
    board.playDaily();
    for (;;) {
        board.poll(secondsNow());
        // Looked at before askingDaily(), so a start that came with this very poll is returned
        // even if the asking has ended.
        if (auto start = board.takeDailyStart()) return start;
        if (!board.askingDaily()) return std::nullopt;
        std::this_thread::sleep_for(kPollPause);
    }
}

void settle(DailyBoard& board, double seconds) {
    const double until = secondsNow() + seconds;
    // Polls once before the first test, so even 0 seconds gives one poll.
    for (board.poll(secondsNow()); !board.idle() && secondsNow() < until; board.poll(secondsNow()))
        std::this_thread::sleep_for(kPollPause);
}

} // namespace app
