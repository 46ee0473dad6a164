#pragma once
// The main menu's controller. Its create handler builds the menu (the game
// buttons, "SELF DESTRUCT", the check boxes and the colour picker, in the order
// in which their handlers then run); every early update writes the settings
// file, enters the chosen game, and runs the camera gestures, a double tap
// showing the whole menu again. It draws the high-score table and the headings.

#include "core/game_globals.h"
#include "core/instance.h"
#include "menu/settings_file.h"

#include <optional>

namespace menu {

// Where the vibration box goes: in from the bottom-right corner of the menu's
// whole view (view_wmax by view_hmax).
core::Vec2 vibrateBoxAt(const core::GameGlobals& g);

// Lays the menu out for the display as it is now: the whole view for its
// shape, the zoom limits, and the vibration box in its corner.
void fitMenuToDisplay(core::World& world);

class MenuButton_PO final : public core::KindOf<MenuButton_PO, core::Instance, "MenuButton_PO"> {
public:

    void onCreate() override;
    void onEarlyUpdate() override;
    void onDraw() override;

    // Reads the settings file into the globals and the boxes. The scene calls
    // it once the menu is built, so that the boxes exist.
    void loadSettings();

private:
    std::optional<SettingsFile> settings_;
};

} // namespace menu
