#pragma once
// The parent of the menu's check boxes. It turns a release of pointer 0 over
// the box into `hit1` for the frame, shows the on or off image, ends the
// debounce pause of the radio boxes and draws each box's label. What a tap
// does, and what the box's state means, each child decides in its late update.

#include "core/game_globals.h"
#include "core/instance.h"

namespace core {
class World;
}

namespace menu {

class checkBox_PO : public core::KindOf<checkBox_PO, core::Instance, "checkBox_PO"> {
public:

    // 1 in the frame in which pointer 0 was released over the box.
    double hit1 = 0;
    // The box's state (1 on, 0 off); kept in the settings file.
    double enabled = 0;
    // 1 while a radio box ignores taps after switching on.
    double wait = 0;
    // Length of that pause, frames.
    double db_time = 15;

    bool on() const { return core::isSet(enabled); }
    // Where the box's label (and a colour target's swatch) is drawn, in world
    // units; the box's own position when it has none. A tap there is a tap
    // on the box (menu_touch).
    platform::Rect labelBox() const;

    void onCreate() override;
    void onEarlyUpdate() override;
    void onAlarm(int alarm) override;
    void onFrontDraw() override;
    void writeFields(core::FieldWriter& out) const override;

protected:
    // Sets hit1 from this frame's release of pointer 0: on the box (margin
    // 0), or on its label or within a thumb's reach of it (menu_touch).
    void detectTap();
    // Shows the image of the current state.
    void showState(platform::SpriteId onImage, platform::SpriteId offImage);
};

// The live box of exactly this kind, or nullptr.
checkBox_PO* findBox(core::World& world, core::Kind kind);
// Whether that box exists and is on.
bool boxIsOn(core::World& world, core::Kind kind);

} // namespace menu
