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

class rm02_button final : public GameButton {
public:
    static constexpr core::Kind kKind = core::Kind::rm02_button;
    core::Kind kind() const override { return kKind; }
};

class rm04_button final : public GameButton {
public:
    static constexpr core::Kind kKind = core::Kind::rm04_button;
    core::Kind kind() const override { return kKind; }
};

} // namespace menu
