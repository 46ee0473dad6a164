/*
 * Drives the radio groups from one constant table, in which a box finds its rule by its kind. In a
 * late update, a box that is on rewrites its globals, while one that is off waits for a tap, then
 * switches itself on and its siblings off. The state lives in the boxes' enabled fields and in the
 * shared globals, which link this code to the rest of the game.
 */
#include "menu/radio_boxes.h"

#include "core/game.h"
#include "menu/kind_table.h"
#include "menu/colour_channels.h"

#include <array>
#include <span>

namespace menu {
namespace {

using core::GameGlobals;
using core::Kind;

enum class RadioGroup { Difficulty, WorldSize, Background };

struct GlobalValue {
    double GameGlobals::*global;
    double value;
};

// The spans only refer to the arrays below, so those must have static storage.
struct RadioRule {
    Kind kind;
    RadioGroup group;
    // The box's own flag, cleared at once when a sibling switches the box off
    // (nullptr: none).
    double GameGlobals::*flag;
    // Set in every late update while the box is on.
    std::span<const GlobalValue> whileOn;
    // Switching on loads the colour picker's channels from this colour
    // (nullptr: none).
    double GameGlobals::*loadsChannelsFrom;
};

using G = GameGlobals;

constexpr std::array<GlobalValue, 2> kEasy{{{&G::num_asteroids, 10}, {&G::max_asteroids, 2000}}};
constexpr std::array<GlobalValue, 2> kHard{{{&G::num_asteroids, 50}, {&G::max_asteroids, 4000}}};
constexpr std::array<GlobalValue, 2> kVhard{{{&G::num_asteroids, 100}, {&G::max_asteroids, 8000}}};
// No asteroid count here, so the difficulty's stands: Hard with Small gives 50. Each size also
// clears the other two sizes' flags.
constexpr std::array<GlobalValue, 5> kSmall{{{&G::small_world, 1},
                                             {&G::large_world, 0},
                                             {&G::massive_world, 0},
                                             {&G::usert_room_width, 7680},
                                             {&G::usert_room_height, 7680}}};
// The world-size boxes run after the difficulty boxes, so their asteroid
// counts win over the difficulty's.
constexpr std::array<GlobalValue, 6> kMedium{{{&G::large_world, 1},
                                              {&G::small_world, 0},
                                              {&G::massive_world, 0},
                                              {&G::usert_room_width, 30720},
                                              {&G::usert_room_height, 30720},
                                              {&G::num_asteroids, 20}}};
// With Easy on as well, num_asteroids is set to 10 and then to 30 in the same frame, while
// max_asteroids stays at Easy's 2000.
constexpr std::array<GlobalValue, 6> kLarge{{{&G::massive_world, 1},
                                             {&G::small_world, 0},
                                             {&G::large_world, 0},
                                             {&G::usert_room_width, 61440},
                                             {&G::usert_room_height, 61440},
                                             {&G::num_asteroids, 30}}};
constexpr std::array<GlobalValue, 1> kColour1{{{&G::bk_colour1, 1}}};

// In the order the menu creates the boxes; siblings are switched off in it.
constexpr std::array<RadioRule, 8> kRules{{
    {menu::Easy::kKind, RadioGroup::Difficulty, nullptr, kEasy, nullptr},
    {menu::Hard::kKind, RadioGroup::Difficulty, nullptr, kHard, nullptr},
    {menu::Vhard::kKind, RadioGroup::Difficulty, nullptr, kVhard, nullptr},
    {menu::Small::kKind, RadioGroup::WorldSize, &G::small_world, kSmall, nullptr},
    {menu::Medium::kKind, RadioGroup::WorldSize, &G::large_world, kMedium, nullptr},
    {menu::Large::kKind, RadioGroup::WorldSize, &G::massive_world, kLarge, nullptr},
    {menu::Black::kKind, RadioGroup::Background, nullptr, {}, nullptr},
    {menu::Colour1::kKind, RadioGroup::Background, &G::bk_colour1, kColour1, &G::c_colour1},
}};

} // namespace

void RadioBox::onLateUpdate() {
    const RadioRule* rule = rowOf(kRules, kind());
    if (rule == nullptr) return;
    GameGlobals& g = this->g();
    // Returning here is what makes a tap on a box that is already on do nothing.
    if (on()) {
        for (const GlobalValue& v : rule->whileOn) g.*v.global = v.value;
        return;
    }
    // The wait test matters once a sibling has switched this box off again: tapping Easy, Hard and
    // Easy in quick succession leaves Hard on while Easy's wait is still set.
    if (!core::isSet(hit1) || core::isSet(wait)) return;
    enabled = 1;
    // Lets the picker start from the colour already stored for this target instead of from an
    // unrelated mix.
    if (rule->loadsChannelsFrom != nullptr) loadChannels(g, g.*rule->loadsChannelsFrom);
    for (const RadioRule& sibling : kRules) {
        if (sibling.group != rule->group || sibling.kind == rule->kind) continue;
        checkBox_PO* box = findBox(world(), sibling.kind);
        // A sibling that does not exist or is already off is skipped, and its flag is left alone.
        if (box == nullptr || !box->on()) continue;
        box->enabled = 0;
        // Black writes no globals of its own, so without this a switch from Colour1 to Black would
        // leave bk_colour1 at 1.
        if (sibling.flag != nullptr) g.*sibling.flag = 0;
    }
    wait = 1;
    setAlarm(0, db_time);
}

} // namespace menu
