#pragma once
// "DAILY" and "BOARD": the daily board's two boxes on a card of their own at
// the bottom of the menu, made only when the program has a board (so that
// without one the menu is as it always was). Neither is ever on: a tap on
// DAILY asks the program for the day's game, a tap on BOARD for today's top
// ten. The card also shows what the board has to say (asking, no network,
// the last daily game's rank).

#include "menu/check_box.h"

namespace core {
class World;
}

namespace menu {

class DailyBox : public checkBox_PO {
public:
    void onFrontDraw() override;
};

class Daily_O final : public core::KindOf<Daily_O, DailyBox, "Daily_O"> {
public:
    void onLateUpdate() override;
    void onBackDraw() override; // the card, and the board's words on it
};

class Board_O final : public core::KindOf<Board_O, DailyBox, "Board_O"> {
public:
    void onLateUpdate() override;
};

// Creates both, when the game has a board that offers the daily game.
void createDailyBoxes(core::World& world);

} // namespace menu
