#pragma once
// "SELF DESTRUCT": a tap takes the game buttons away, sets off three rounds of
// explosions over the menu and ends the program 20 frames later. The back key
// ends the program at once, without the show.

#include "core/instance.h"

namespace menu {

class quit_button final : public core::KindOf<quit_button, core::Instance, "quit_button"> {
public:

    // Frames from the tap to the end of the program.
    static constexpr int kEndFrames = 20;

    void onCreate() override;
    void onDraw() override;
    void onAlarm(int alarm) override;
    void onKeyDown(int code) override;

private:
    void selfDestruct();
};

} // namespace menu
