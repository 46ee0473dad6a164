#pragma once
// The main menu's controller. Its create handler builds the menu (the game
// buttons, "SELF DESTRUCT", the check boxes and the colour picker, in the order
// in which their handlers then run); every early update writes the settings
// file, enters the chosen game, and runs the camera gestures, a double tap
// showing the whole menu again. It draws the high-score table and the headings.

#include "core/instance.h"
#include "menu/settings_file.h"

#include <optional>

namespace menu {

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
