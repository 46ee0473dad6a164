// The option check boxes: radio groups, toggles, the debounce, the globals
// they set every late update and their order, the vibration box, the labels
// and "INFO".

#include "menu/open_manual.h"
#include "menu/radio_boxes.h"
#include "menu/toggle_boxes.h"
#include "tests/menu/menu_steps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using core::Kind;
using menu_test::isOn;
using menu_test::tapBox;

// Begins in the menu with one frame already run, so the boxes have had a late update and the
// globals match the boxes that are on at the start.
class CheckBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        h.run(1);
    }
    test::HeadlessGame h;
};

TEST_F(CheckBoxes, HardWhileEasyTakesEffectFromTheNextFrame) {
    // The whole test rests on EASY being the difficulty that is on at the start, so this is fatal.
    ASSERT_TRUE(isOn(h, menu::Easy::kKind));
    tapBox(h, menu::Hard::kKind);
    EXPECT_FALSE(isOn(h, menu::Easy::kKind));
    EXPECT_TRUE(isOn(h, menu::Hard::kKind));
    EXPECT_EQ(h.g().num_asteroids, 10); // EASY ran before Hard switched on
    EXPECT_EQ(h.g().max_asteroids, 2000);
    h.run(1);
    // Now Hard's own late update has run with the box on and has replaced both values.
    EXPECT_EQ(h.g().num_asteroids, 50);
    EXPECT_EQ(h.g().max_asteroids, 4000);
    EXPECT_TRUE(isOn(h, menu::Small::kKind)); // the other groups are untouched
}

// A radio group can't be emptied by a tap: the box stays on and the others stay off. The extra
// frame shows that its globals also keep being set.
TEST_F(CheckBoxes, TappingARadioBoxThatIsOnChangesNothing) {
    tapBox(h, menu::Easy::kKind);
    h.run(1);
    EXPECT_TRUE(isOn(h, menu::Easy::kKind));
    EXPECT_FALSE(isOn(h, menu::Hard::kKind));
    EXPECT_FALSE(isOn(h, menu::Vhard::kKind));
    EXPECT_EQ(h.g().num_asteroids, 10);
}

// The world-size boxes run after the difficulty boxes: their asteroid counts
// win, and max_asteroids always follows the difficulty.
struct Combination {
    Kind difficulty;
    Kind size;
    // The world is square, so worldWidth is compared with both the width and the height.
    double numAsteroids, maxAsteroids, worldWidth;
    double small, large, massive;
};

// Takes the started menu from CheckBoxes, so each combination begins with EASY and NORMAL on.
class DifficultyAndSize : public CheckBoxes, public ::testing::WithParamInterface<Combination> {};

TEST_P(DifficultyAndSize, SetTheirGlobalsEveryFrame) {
    const Combination c = GetParam();
    // Boxes that are on already need no tap. The difficulty is chosen before the size, but the
    // result depends on the order of the late updates and not on the order of the taps.
    if (!isOn(h, c.difficulty)) tapBox(h, c.difficulty);
    if (!isOn(h, c.size)) tapBox(h, c.size);
    // Several frames in a row, because the boxes write these globals again in each one: the values
    // must be steady and not swing between what two boxes set.
    for (int frame = 0; frame < 3; ++frame) {
        h.run(1);
        EXPECT_EQ(h.g().num_asteroids, c.numAsteroids);
        EXPECT_EQ(h.g().max_asteroids, c.maxAsteroids);
        EXPECT_EQ(h.g().usert_room_width, c.worldWidth);
        EXPECT_EQ(h.g().usert_room_height, c.worldWidth);
        EXPECT_EQ(h.g().small_world, c.small);
        EXPECT_EQ(h.g().large_world, c.large);
        EXPECT_EQ(h.g().massive_world, c.massive);
    }
}

// With Small the difficulty's own count stands, so Hard gives 50. With Medium, Hard first writes
// 50 and Medium then replaces it with 20, while max_asteroids stays at Hard's 4000. Large gives 30
// with both Vhard and Easy.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DifficultyAndSize,
    ::testing::Values(Combination{menu::Easy::kKind, menu::Small::kKind, 10, 2000, 7680, 1, 0, 0},
                      Combination{menu::Hard::kKind, menu::Small::kKind, 50, 4000, 7680, 1, 0, 0},
                      Combination{menu::Vhard::kKind, menu::Small::kKind, 100, 8000, 7680, 1, 0, 0},
                      Combination{menu::Hard::kKind, menu::Medium::kKind, 20, 4000, 30720, 0, 1, 0},
                      Combination{menu::Vhard::kKind, menu::Large::kKind, 30, 8000, 61440, 0, 0, 1},
                      Combination{menu::Easy::kKind, menu::Large::kKind, 30, 2000, 61440, 0, 0, 1}),
    [](const auto& info) {
        // Both kinds go into the name because GoogleTest needs distinct names within a suite, and
        // each kind appears in more than one case.
        return std::string(core::kindName(info.param.difficulty)) + "With" +
               std::string(core::kindName(info.param.size));
    });

// The two directions differ in timing: a box clears its flag in the frame it goes off but sets it
// in its next late update. For one frame after a change all the size flags can therefore be 0.
TEST_F(CheckBoxes, SwitchingASizeOffClearsItsFlagAtOnce) {
    tapBox(h, menu::Large::kKind);
    EXPECT_EQ(h.g().small_world, 0); // cleared as NORMAL went off
    EXPECT_EQ(h.g().massive_world, 0); // set by MASSIVE from the next frame
    h.run(1);
    EXPECT_EQ(h.g().massive_world, 1);
    // MASSIVE goes off because its sibling was chosen, not by a tap on itself, and its flag is
    // cleared at once all the same.
    tapBox(h, menu::Medium::kKind);
    EXPECT_EQ(h.g().massive_world, 0);
    EXPECT_FALSE(isOn(h, menu::Large::kKind));
}

// Each tap takes two frames. Counting from Hard's switching on as frame 0, Easy is released in
// frame 2 and Hard again in frame 4, inside the wait. After 11 more frames, at 15, the next
// release comes in frame 17 and counts.
TEST_F(CheckBoxes, ARadioBoxIgnoresTapsForFifteenFramesAfterSwitchingOn) {
    tapBox(h, menu::Hard::kKind); // on in this frame; waits until 15 frames later
    tapBox(h, menu::Easy::kKind); // Hard goes off by its sibling
    // Fatal, because if Hard were still on, the ignored tap below would prove nothing.
    ASSERT_FALSE(isOn(h, menu::Hard::kKind));
    tapBox(h, menu::Hard::kKind); // 4 frames after it switched on: ignored
    EXPECT_FALSE(isOn(h, menu::Hard::kKind));
    EXPECT_TRUE(isOn(h, menu::Easy::kKind));
    h.run(11);
    tapBox(h, menu::Hard::kKind);
    EXPECT_TRUE(isOn(h, menu::Hard::kKind));
}

TEST_F(CheckBoxes, BackgroundBoxesSwitchEachOther) {
    // Three different channel values, so that a mixed-up channel would show in the picker.
    h.g().c_colour1 = platform::makeColour(40, 50, 60);
    tapBox(h, menu::Colour1::kKind);
    EXPECT_FALSE(isOn(h, menu::Black::kKind));
    EXPECT_EQ(h.g().gred_idx, 40); // loads the picker from the background colour
    EXPECT_EQ(h.g().ggreen_idx, 50);
    EXPECT_EQ(h.g().gblue_idx, 60);
    h.run(1);
    EXPECT_EQ(h.g().bk_colour1, 1);
    // Lets the fifteen-frame wait run out before the group is switched again.
    h.run(15);
    tapBox(h, menu::Black::kKind);
    EXPECT_FALSE(isOn(h, menu::Colour1::kKind));
    // Read with no further frame: as with the size flags, going off clears the flag at once.
    EXPECT_EQ(h.g().bk_colour1, 0);
}

// The second tap follows with no frames between and still counts, so this toggle doesn't keep the
// radio boxes' fifteen-frame wait. The global also changes in the frame of the tap, both ways.
TEST_F(CheckBoxes, SoundTogglesOnAndOff) {
    tapBox(h, menu::Sound_on::kKind);
    EXPECT_TRUE(isOn(h, menu::Sound_on::kKind));
    EXPECT_EQ(h.g().sound, 1);
    tapBox(h, menu::Sound_on::kKind);
    EXPECT_FALSE(isOn(h, menu::Sound_on::kKind));
    EXPECT_EQ(h.g().sound, 0);
}

TEST_F(CheckBoxes, ColourTargetsLoadThePickerAndHoldTheirFlag) {
    struct Target {
        Kind box;
        // Pointers to members let one loop body read and write a different pair of globals for
        // each box.
        double core::GameGlobals::*colour;
        double core::GameGlobals::*flag;
    };
    const Target targets[] = {{menu::Object_Colour::kKind, &core::GameGlobals::c_objects, &core::GameGlobals::obj_colour},
                              {menu::Object_Colour2::kKind, &core::GameGlobals::c_objects2, &core::GameGlobals::obj_colour2},
                              {menu::Deflector_colour::kKind, &core::GameGlobals::c_deflector, &core::GameGlobals::def_colour}};
    // Goes 10, 60, 110, so each target has a colour of its own and values left in the picker by
    // the previous one can't pass. The + 1 and + 2 keep the three channels apart within a target.
    int shade = 10;
    for (const Target& t : targets) {
        SCOPED_TRACE(core::kindName(t.box));
        // Set before the tap, because the picker is loaded from the colour when the box switches
        // on.
        h.g().*t.colour = platform::makeColour(shade, shade + 1, shade + 2);
        tapBox(h, t.box);
        EXPECT_EQ(h.g().gred_idx, shade);
        EXPECT_EQ(h.g().ggreen_idx, shade + 1);
        EXPECT_EQ(h.g().gblue_idx, shade + 2);
        EXPECT_EQ(h.g().*t.flag, 1);
        h.g().*t.flag = 0; // held at 1 while the box is on
        h.run(1);
        EXPECT_EQ(h.g().*t.flag, 1);
        // Switched off again before the next target, so that one box is on at a time and the flag
        // is seen to drop at once.
        tapBox(h, t.box);
        EXPECT_FALSE(isOn(h, t.box));
        EXPECT_EQ(h.g().*t.flag, 0);
        shade += 50;
    }
}

TEST_F(CheckBoxes, SwitchingVibrationOnVibratesOnce) {
    tapBox(h, menu::Vibrate::kKind);
    // Comparing the whole list proves that there was exactly one effect: the box's own 31, without
    // the ordinary tap effect 4.
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{31}); // although vibration was off
    EXPECT_EQ(h.g().vibrate, 1);
    // Emptied before each step so that the next comparison sees that step's effects alone.
    h.haptics.clear();
    tapBox(h, menu::Easy::kKind); // a tap on a box now vibrates with effect 4
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{4});
    h.haptics.clear();
    tapBox(h, menu::Vibrate::kKind);
    // Vibration was still on when this tap began, yet switching it off is silent: it gives neither
    // 31 nor 4.
    EXPECT_TRUE(h.haptics.effects().empty());
    EXPECT_EQ(h.g().vibrate, 0);
}

// The sprites are read after a frame has been run, so that they show the boxes' present state. The
// vibration box has its own pair of sprites instead of the common check box ones.
TEST_F(CheckBoxes, ShowTheirState) {
    h.run(1);
    EXPECT_EQ(menu_test::box(h, menu::Easy::kKind).sprite(), platform::SpriteId::checkBox_on);
    EXPECT_EQ(menu_test::box(h, menu::Hard::kKind).sprite(), platform::SpriteId::checkBox_off);
    EXPECT_EQ(menu_test::box(h, menu::Vibrate::kKind).sprite(), platform::SpriteId::Vibrate2_Off);
    tapBox(h, menu::Vibrate::kKind);
    h.run(1);
    EXPECT_EQ(menu_test::box(h, menu::Vibrate::kKind).sprite(), platform::SpriteId::Vibrate2_On);
}

TEST_F(CheckBoxes, AReleaseOutsideTheBoxsReachIsOutside) {
    // Left of "Hard", beyond the touch size its box and label grow to (a
    // release on the box's very corner is within a thumb's reach of it).
    h.input.press(0, 80, 350);
    h.run(1);
    h.input.release(0, 80, 350);
    h.run(1);
    EXPECT_FALSE(isOn(h, menu::Hard::kKind));
    // A press elsewhere released over the box counts: a tap is its release.
    h.input.press(0, 600, 600);
    h.run(1);
    h.input.move(0, 110, 360);
    h.input.release(0, 110, 360);
    h.run(1);
    EXPECT_TRUE(isOn(h, menu::Hard::kKind));
}

struct Label {
    Kind box;
    const char* text;
    // dx and dy are measured from the box's own position, so a label is expected to move with its
    // box.
    double dx, dy, xscale, yscale;
};

// Every label is black, so it reads on the light panel; a colour target
// shows its colour as a swatch beside it instead, a light one too.
TEST_F(CheckBoxes, DrawTheirLabels) {
    // Four clearly different colours, among them black and a near-white one. They are set before
    // the frame, since swatches are drawn from the globals.
    h.g().c_colour1 = platform::makeColour(200, 0, 0);
    h.g().c_objects = platform::makeColour(0, 200, 0);
    h.g().c_objects2 = 0;
    h.g().c_deflector = platform::makeColour(250, 250, 250);
    h.run(1);
    const Label labels[] = {{menu::OpenManual_O::kKind, "INFO", 25, 2, 1, 1},     {menu::Sound_on::kKind, "SOUND", 25, 2, 1, 1},
                            {menu::Easy::kKind, "EASY", 25, 2, 1, 1},             {menu::Hard::kKind, "Hard", 25, 2, 1, 1},
                            {menu::Vhard::kKind, "CRAZY", 25, 2, 1, 1},           {menu::Small::kKind, "NORMAL", 25, 2, 1, 1},
                            {menu::Medium::kKind, "LARGE", 25, 2, 1, 1},          {menu::Large::kKind, "MASSIVE", 25, 2, 1, 1},
                            {menu::Black::kKind, "BLACK", 25, 2, 1, 1},           {menu::Colour1::kKind, "BKGROUND", 22, 2, 0.88, 0.88},
                            {menu::Deflector_colour::kKind, "DEFLECTOR", 22, 2, 0.8, 0.85},
                            {menu::Object_Colour::kKind, "OBJECTS1", 22, 2, 0.9, 0.9},
                            {menu::Object_Colour2::kKind, "OBJECTS2", 22, 2, 0.9, 0.9},
                            {menu::Vibrate::kKind, "Vibrate", 25, 2, 1, 1},
                            {menu::AIM::kKind, "AIM", 25, 2, 1, 1}};
    // Holds the four labels that have a swatch, with the colour each must show. Labels missing
    // here skip the swatch check.
    const std::map<std::string, platform::Colour> colours{{"BKGROUND", h.g().c_colour1},
                                                           {"OBJECTS1", h.g().c_objects},
                                                           {"OBJECTS2", 0},
                                                           {"DEFLECTOR", h.g().c_deflector}};
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        const auto& items = h.renderer.items();
        // Compares the exact text, so "Hard" and "Vibrate" must keep their mixed case.
        const auto it = std::ranges::find_if(items, [&](const auto& item) {
            return item.type == platform::headless::DrawnItem::Type::Text && item.text == l.text;
        });
        // Fatal, since the lines below read through the iterator.
        ASSERT_NE(it, items.end());
        const auto& place = menu_test::box(h, l.box);
        EXPECT_EQ(it->position, (platform::Vec2{place.x + l.dx, place.y + l.dy}));
        EXPECT_DOUBLE_EQ(it->xscale, l.xscale);
        EXPECT_DOUBLE_EQ(it->yscale, l.yscale);
        EXPECT_EQ(it->colour, platform::kBlack);
        if (!colours.contains(l.text)) continue;
        // The swatch: a filled rectangle of the colour, right of the label
        // and left of the colour fields, as high as the box's middle.
        const auto swatch = std::ranges::find_if(items, [&](const auto& item) {
            return item.type == platform::headless::DrawnItem::Type::Rectangle && !item.outline &&
                   item.position.y > place.y && item.end.y < place.y + 20 && item.position.x > place.x + 80 &&
                   item.end.x < 225;
        });
        ASSERT_NE(swatch, items.end());
        EXPECT_EQ(swatch->colour, colours.at(l.text));
    }
}

TEST_F(CheckBoxes, InfoOpensTheManual) {
    // No extra frame is run after the tap, so the scene must change within the frame of the
    // release itself.
    tapBox(h, menu::OpenManual_O::kKind);
    EXPECT_EQ(h.game.scene(), core::SceneId::Instructions); // at the end of the release frame
}

// Other results depend on this order: the size boxes follow the difficulty boxes, so Medium's 20
// replaces Hard's 50, and EASY comes before Hard, so a tap on Hard still leaves EASY's values for
// one frame. Creating the boxes in another order would change both.
TEST_F(CheckBoxes, LateUpdatesRunInTheMenusOrder) {
    std::vector<Kind> order;
    // Visiting by the base type takes in radio boxes, toggles and "INFO" alike, so the list shows
    // how the groups are interleaved and not just the order within one.
    h.world().forEach<menu::checkBox_PO>([&order](menu::checkBox_PO& b) { order.push_back(b.kind()); });
    EXPECT_EQ(order, (std::vector<Kind>{menu::OpenManual_O::kKind, menu::Sound_on::kKind, menu::Easy::kKind, menu::Hard::kKind, menu::Vhard::kKind,
                                        menu::Small::kKind, menu::Medium::kKind, menu::Large::kKind, menu::Black::kKind, menu::Colour1::kKind,
                                        menu::Deflector_colour::kKind, menu::Object_Colour::kKind, menu::Object_Colour2::kKind,
                                        menu::Vibrate::kKind, menu::AIM::kKind}));
}

} // namespace
