#include "menu/check_box.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "menu/colour_channels.h"
#include "menu/kind_table.h"
#include "menu/menu_touch.h"
#include "menu/open_manual.h"
#include "menu/radio_boxes.h"
#include "menu/toggle_boxes.h"

#include <array>
#include <string_view>

namespace menu {
namespace {

using core::GameGlobals;
using core::Kind;

// Haptic effect of a tap on a box (while vibration is on).
constexpr int kTapHaptic = 4;

struct BoxLabel {
    Kind kind;
    std::string_view text;
    double dx, dy; // from the box's position
    double xscale, yscale;
    // The colour the label stands for; nullptr: black.
    double GameGlobals::*colour;
};

// The standard label sits at (x + 25, y + 2), in black at scale 1; the colour
// targets' labels are smaller, to fit the panel, and carry a swatch of the
// colour they stand for.
constexpr std::array<BoxLabel, 15> kLabels{{
    {menu::Easy::kKind, "EASY", 25, 2, 1, 1, nullptr},
    {menu::Hard::kKind, "Hard", 25, 2, 1, 1, nullptr},
    {menu::Vhard::kKind, "CRAZY", 25, 2, 1, 1, nullptr},
    {menu::Small::kKind, "NORMAL", 25, 2, 1, 1, nullptr},
    {menu::Medium::kKind, "LARGE", 25, 2, 1, 1, nullptr},
    {menu::Large::kKind, "MASSIVE", 25, 2, 1, 1, nullptr},
    {menu::Black::kKind, "BLACK", 25, 2, 1, 1, nullptr},
    {menu::Colour1::kKind, "BKGROUND", 22, 2, 0.88, 0.88, &GameGlobals::c_colour1},
    {menu::Object_Colour::kKind, "OBJECTS1", 22, 2, 0.9, 0.9, &GameGlobals::c_objects},
    {menu::Object_Colour2::kKind, "OBJECTS2", 22, 2, 0.9, 0.9, &GameGlobals::c_objects2},
    {menu::Deflector_colour::kKind, "DEFLECTOR", 22, 2, 0.8, 0.85, &GameGlobals::c_deflector},
    {menu::Sound_on::kKind, "SOUND", 25, 2, 1, 1, nullptr},
    {menu::Vibrate::kKind, "Vibrate", 25, 2, 1, 1, nullptr},
    {menu::OpenManual_O::kKind, "INFO", 25, 2, 1, 1, nullptr},
    {menu::AIM::kKind, "AIM", 25, 2, 1, 1, nullptr},
}};

// The swatch of a colour target, from the box's top-left corner: after the
// longest label ("DEFLECTOR"), before the colour fields at x + 125.
constexpr platform::Rect kSwatch{97, 4, 109, 16};
constexpr platform::Colour kSwatchEdge = platform::makeColour(70, 80, 106);

// The label's extent at scale 1, world units: the font's line (its 14-pixel
// size) and a capital's advance, a little more than most of its letters.
constexpr double kLabelHeight = 17;
constexpr double kLabelAdvance = 9.5;

} // namespace

platform::Rect checkBox_PO::labelBox() const {
    const BoxLabel* label = rowOf(kLabels, kind());
    if (label == nullptr) return {x, y, x, y};
    const double left = x + label->dx;
    const double top = y + label->dy;
    const double right = label->colour != nullptr
                             ? x + kSwatch.x2
                             : left + kLabelAdvance * label->xscale * static_cast<double>(label->text.size());
    return {left, top, right, top + kLabelHeight * label->yscale};
}

void checkBox_PO::onCreate() {
    hit1 = 0;
    enabled = 0;
    wait = 0;
    db_time = 15;
    showState(platform::SpriteId::checkBox_on, platform::SpriteId::checkBox_off);
}

void checkBox_PO::detectTap() {
    hit1 = 0;
    if (game().released(0)) hit1 = tapReaches(*this) ? 1 : 0;
}

void checkBox_PO::showState(platform::SpriteId onImage, platform::SpriteId offImage) {
    setSprite(on() ? onImage : offImage);
}

void checkBox_PO::onEarlyUpdate() {
    detectTap();
    if (core::isSet(hit1)) game().playHaptic(kTapHaptic);
    showState(platform::SpriteId::checkBox_on, platform::SpriteId::checkBox_off);
}

void checkBox_PO::onAlarm(int alarm) {
    if (alarm == 0) wait = 0;
}

void checkBox_PO::onFrontDraw() {
    const BoxLabel* label = rowOf(kLabels, kind());
    if (label == nullptr) return;
    core::Canvas& canvas = this->canvas();
    const core::Vec2 at{x + label->dx, y + label->dy};
    const std::string text(label->text);
    if (label->colour == nullptr) {
        canvas.setColour(platform::kBlack);
        canvas.text(at, text, label->xscale, label->yscale);
        return;
    }
    // A colour target: its colour is the current drawing colour, as the
    // label once was, and shows as a swatch after the label, which stays
    // black so that it reads whatever the colour (a light colour on the light
    // panel, a black one).
    const platform::Colour colour = packedColour(g().*label->colour);
    canvas.setColour(colour);
    canvas.textColoured(at, text, platform::kBlack, label->xscale, label->yscale);
    canvas.rectangleFilled({x + kSwatch.x1, y + kSwatch.y1}, {x + kSwatch.x2, y + kSwatch.y2}, colour);
    canvas.rectangleOutline({x + kSwatch.x1, y + kSwatch.y1}, {x + kSwatch.x2, y + kSwatch.y2}, kSwatchEdge);
}

void checkBox_PO::writeFields(core::FieldWriter& out) const {
    out.field("hit1", hit1);
    out.field("enabled", enabled);
    out.field("wait", wait);
    out.field("db_time", db_time);
}

checkBox_PO* findBox(core::World& world, core::Kind kind) {
    checkBox_PO* found = nullptr;
    world.forEach<checkBox_PO>([&found, kind](checkBox_PO& box) {
        if (found == nullptr && box.kind() == kind) found = &box;
    });
    return found;
}

bool boxIsOn(core::World& world, core::Kind kind) {
    const checkBox_PO* box = findBox(world, kind);
    return box != nullptr && box->on();
}

} // namespace menu
