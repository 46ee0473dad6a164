#pragma once
// The two game buttons of the main menu: "Whirligo" (scene 2) and "Starloom"
// (scene 4). A tap stores the game's scene number in room_select; the menu
// controller's next early update writes the settings and enters the scene.

#include "core/instance.h"

namespace menu {

class GameButton : public core::Instance {
public:
    void onCreate() override;
    void onDraw() override;
};

class rm02_button final : public core::KindOf<rm02_button, GameButton, "rm02_button"> {
public:
};

class rm04_button final : public core::KindOf<rm04_button, GameButton, "rm04_button"> {
public:
};

} // namespace menu
