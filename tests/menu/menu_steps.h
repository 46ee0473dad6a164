#pragma once
// Steps of a player on the main menu. The menu's view is the 1280 x 720
// display, so window pixels are world pixels there.

#include "core/game.h"
#include "menu/check_box.h"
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
    {core::Kind::OpenManual_O, 100, 260}, {core::Kind::Sound_on, 225, 260},
    {core::Kind::Easy, 100, 310},         {core::Kind::Hard, 100, 350},
    {core::Kind::Vhard, 100, 390},        {core::Kind::Small, 225, 310},
    {core::Kind::Medium, 225, 350},       {core::Kind::Large, 225, 390},
    {core::Kind::Black, 100, 440},        {core::Kind::Colour1, 100, 480},
    {core::Kind::Deflector_colour, 100, 520}, {core::Kind::Object_Colour, 100, 560},
    {core::Kind::Object_Colour2, 100, 600},   {core::Kind::Vibrate, 1152, 592},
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
