#pragma once
// The palette bar's layout and what each box means, in overlay units. Boxes
// are 32 x 32 from their top-left corner; every hit test is strict.

#include "platform/sprites.h"
#include "platform/types.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace hud {

using platform::SpriteId;
using platform::Vec2;

struct Box {
    double left, top, right, bottom;
    constexpr bool containsStrictly(Vec2 p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
};

constexpr double kBoxSize = 32;
constexpr Box boxAt(Vec2 topLeft) { return {topLeft.x, topLeft.y, topLeft.x + kBoxSize, topLeft.y + kBoxSize}; }

// The home button (hxpos, hypos) and the round dial (qbxpos, qbypos).
constexpr Vec2 kHomeAt{0, 0};
constexpr Box kHomeBox = boxAt(kHomeAt);
constexpr Vec2 kDialAt{42, 0};
constexpr Vec2 kDialCentre{kDialAt.x + 16, kDialAt.y + 16};
constexpr double kHandLength = 16;
constexpr double kHandTip = 5;

// The column of boxes, widened: a press here sets the input latch so that it
// never starts a launch, also below the last box.
constexpr Box kLatchStrip{3, 40, 51, 288};
// A release anywhere in this strip gives the home button's haptic feedback.
constexpr double kHomeStripLeft = 0, kHomeStripRight = 32;
constexpr int kHomeHaptic = 4;

// Box 1 to 6 of the column, top to bottom, with the code a release selects and
// the code it selects while stars are placed (box 6 has none: it keeps 3).
struct PaletteBox {
    std::string_view field; // prefix of the field pair that names it in a dump
    Vec2 at;
    double code;
    std::optional<double> placementCode;
};

constexpr std::array<PaletteBox, 6> kBoxes{{
    {"b0", {3, 40}, 9, 10},
    {"b1", {3, 80}, 0, 11},
    {"b2", {3, 120}, 1, 12},
    {"b3", {3, 160}, 2, 13},
    {"b8", {3, 200}, 8, 14},
    {"b4", {3, 240}, 3, std::nullopt},
}};

// A kind or star button: drawn at its box, in its selected look while
// `selected` holds its code. A backed button has a filled rectangle under it.
struct PaletteButton {
    double code;
    int box; // index into kBoxes
    SpriteId plain;
    SpriteId chosen;
    bool backed;
};

constexpr platform::Colour kBackingOn = 32768;     // (0, 128, 0)
constexpr platform::Colour kBackingOff = 8421504;  // (128, 128, 128)

// In the order they are drawn.
constexpr std::array<PaletteButton, 6> kKindButtons{{
    {0, 1, SpriteId::Button_Object01_S, SpriteId::Button_Object01_Sel_S, false},
    {1, 2, SpriteId::Button_Object02_S, SpriteId::Button_Object02_Sel_S, false},
    {2, 3, SpriteId::Button_Object03_S, SpriteId::Button_Object03_Sel_S, false},
    {3, 5, SpriteId::Button_Object04_S, SpriteId::Button_Object04_Sel_S, false},
    {8, 4, SpriteId::Button_Satelite_S, SpriteId::Button_Satelite_S, true},
    {9, 0, SpriteId::Button_Commet_S, SpriteId::Button_Commet_Sel_S, true},
}};

constexpr std::array<PaletteButton, 5> kStarButtons{{
    {10, 0, SpriteId::Button_planet01_S, SpriteId::Button_planet01_Sel_S, true},
    {11, 1, SpriteId::Button_RedGiant_S, SpriteId::Button_RedGiant_S, true},
    {12, 2, SpriteId::Button_RedDwarf_S, SpriteId::Button_RedDwarf_S, true},
    {13, 3, SpriteId::Button_WhiteDwarf_S, SpriteId::Button_WhiteDwarf_S, true},
    {14, 4, SpriteId::Button_BlackHole_S, SpriteId::Button_BlackHole_S, true},
}};

// A frame image around each drawn box, 4 units above and 3 left of it.
constexpr Vec2 frameAt(int box) { return {kBoxes[box].at.x - 3, kBoxes[box].at.y - 4}; }

// The drop queue of the first game: icons grow upward from the head.
constexpr Vec2 kQueueBackAt{0, 95};
constexpr Vec2 kQueueHeadAt{8, 300};
constexpr double kQueueStep = 26;
constexpr int kQueueIconFrame = 1;

struct QueueIcon {
    double type; // a drop entry's o_type
    SpriteId sprite;
};
constexpr std::array<QueueIcon, 4> kQueueIcons{{
    {0, SpriteId::P_type_1},
    {1, SpriteId::P_type_2},
    {2, SpriteId::P_type_4},
    {3, SpriteId::P_type_3},
}};

// The icon a drop entry of `type` shows; none for another type (it still takes
// its place in the column).
constexpr std::optional<SpriteId> queueIcon(double type) {
    for (const QueueIcon& row : kQueueIcons)
        if (row.type == type) return row.sprite;
    return std::nullopt;
}

// Where queue entry i (0 the head) is drawn.
constexpr Vec2 queueSlot(std::size_t i) { return {kQueueHeadAt.x, kQueueHeadAt.y - kQueueStep * static_cast<double>(i)}; }

// The queue's panel (its image is 232 units high from kQueueBackAt) holds
// eight slots; a longer queue shows its first seven entries and, in the
// eighth slot, how many more wait ("+N").
constexpr std::size_t kQueueSlots = 8;
// Where the "+N" of the entries past the panel stands, and its size.
constexpr Vec2 kQueueMoreAt{2, queueSlot(kQueueSlots - 1).y};
constexpr double kQueueMoreScale = 0.9;

// How many queue icons the panel shows, and how many more wait beyond them.
struct QueueShown {
    std::size_t icons;
    std::size_t more;
};
constexpr QueueShown queueShown(std::size_t queued) {
    if (queued <= kQueueSlots) return {queued, 0};
    return {kQueueSlots - 1, queued - (kQueueSlots - 1)};
}

} // namespace hud
