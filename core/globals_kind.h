#pragma once
// The start-up controller. The main menu creates one every time it is entered;
// its create handler sets the whole global state up anew, and its update keeps
// the display-dependent view limits current.

#include "core/instance.h"

namespace core {

class Game;

// Gives the first set of globals their start values and new, empty registries.
// Leaves alone what the Globals kind or another part of the game sets itself.
void GlobalvarDec(Game& game);

// screen_ratio from the display as the game sees it, and the view limits
// view_hmax and view_hmin that follow from it and the widths.
void updateDisplayRatio(Game& game);

class Globals : public core::KindOf<Globals, Instance, "Globals"> {
public:

    void onCreate() override;
    void onUpdate() override;
};

} // namespace core
