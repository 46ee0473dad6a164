#pragma once
// Steps of a player on the main menu. The menu's view is the 1280 x 720
// display, so window pixels are world pixels there.

#include "core/game.h"
#include "menu/check_box.h"
#include "menu/open_manual.h"
#include "menu/radio_boxes.h"
#include "menu/toggle_boxes.h"
#include "tests/support/headless_game.h"

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace menu_test {

// Top-left corners of the boxes, where the menu places them.
struct BoxPlace {
    core::Kind kind;
    double x, y;
};
inline constexpr BoxPlace kBoxes[] = {
    {menu::OpenManual_O::kKind, 100, 260}, {menu::Sound_on::kKind, 225, 260},
    {menu::Easy::kKind, 100, 310},         {menu::Hard::kKind, 100, 350},
    {menu::Vhard::kKind, 100, 390},        {menu::Small::kKind, 225, 310},
    {menu::Medium::kKind, 225, 350},       {menu::Large::kKind, 225, 390},
    {menu::Black::kKind, 100, 440},        {menu::Colour1::kKind, 100, 480},
    {menu::Deflector_colour::kKind, 100, 520}, {menu::Object_Colour::kKind, 100, 560},
    {menu::Object_Colour2::kKind, 100, 600},   {menu::Vibrate::kKind, 1152, 592},
    {menu::AIM::kKind, 330, 260},
};

inline platform::Vec2 boxCentre(core::Kind kind) {
    for (const BoxPlace& b : kBoxes)
        if (b.kind == kind) return {b.x + 10, b.y + 10};
    return {-100, -100};
}

// Pointer 0 down in one frame and up in the next; the release frame has run.
inline void tap(test::HeadlessGame& h, platform::Vec2 at) {
    h.input.press(0, at.x, at.y);
    h.run(1);
    h.input.release(0, at.x, at.y);
    h.run(1);
}

inline void tapBox(test::HeadlessGame& h, core::Kind kind) { tap(h, boxCentre(kind)); }

inline menu::checkBox_PO& box(test::HeadlessGame& h, core::Kind kind) {
    menu::checkBox_PO* found = menu::findBox(h.world(), kind);
    if (found == nullptr) throw std::runtime_error("no such box");
    return *found;
}

inline bool isOn(test::HeadlessGame& h, core::Kind kind) { return box(h, kind).on(); }

inline void writeSettings(const test::HeadlessGame& h, const std::string& text) {
    std::ofstream(h.dataDir / "GameSettings.ini", std::ios::binary) << text;
}

inline std::string readSettings(const test::HeadlessGame& h) {
    std::ifstream in(h.dataDir / "GameSettings.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace menu_test
