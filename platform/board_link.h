#pragma once
// What the game's own parts see of the daily board: the menu's DAILY and
// BOARD controls, and the status line's note that this game is the day's.
// The program keeps the board (app/daily_board.h) and reaches the network
// itself; every call here returns at once. A Game without a board (every
// headless run, every replay) has none, and nothing of it shows.

#include <string>

namespace platform {

class BoardLink {
public:
    virtual ~BoardLink() = default;
    // The menu offers DAILY and BOARD (a board is set, and this is the
    // player's own game, not the day's or a replay).
    virtual bool offersDaily() const = 0;
    // DAILY: fetch the day's game and a run token; the program starts it.
    virtual void playDaily() = 0;
    // BOARD: the program shows today's top ten.
    virtual void showBoard() = 0;
    // What the board has to say under the controls ("" for nothing): asking,
    // no network, the last game's rank.
    virtual std::string statusText() const = 0;
    // Added to the status line while this game is the day's or a replay.
    virtual std::string gameLabel() const = 0;
    // "#N today" beside the high-score entry of a daily game the board has
    // proven, "" for any other entry.
    virtual std::string rankNote(const std::string& name, double score) const {
        (void)name;
        (void)score;
        return {};
    }
};

} // namespace platform
