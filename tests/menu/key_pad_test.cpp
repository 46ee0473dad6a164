// The name keypad: its keys, multi-tap with its 60-frame window, the "." and
// "ENT" keys, the high-score name it builds, dragging, and what it draws.

#include "menu/key_pad.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using menu::KeyPad_O;
using platform::headless::DrawnItem;

constexpr int kKey1 = 97, kKey2 = 98, kKey3 = 99, kKey0 = 96, kDot = 110, kEnter = 13;

// A pad at (50, 50) in a bare scene whose view is the overlay, 1280 x 720 on
// a 1280 x 720 window: window pixels are world and overlay units.
class Pad : public ::testing::Test {
protected:
    void SetUp() override {
        h.startInBareScene();
        h.g().vibrate = 1;
        pad = &h.world().create<KeyPad_O>(50, 50);
        id = pad->id();
    }
    // Key-down in one frame, key-up in the next.
    void press(int code, int framesAfter = 1) {
        h.input.key(code);
        h.run(2);
        h.run(framesAfter - 1);
    }
    bool open() { return h.world().exists(id); }
    // Moves the held pointer in small steps, so that it stays on the strip
    // of the pad that follows it.
    void carry(core::Vec2 from, core::Vec2 to) {
        constexpr int kSteps = 30;
        for (int i = 1; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            h.input.move(0, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            h.run();
        }
    }
    core::Vec2 keyCentre(int index, core::Vec2 padAt = {50, 50}) const {
        return {padAt.x + 15 + 45 * (index % 3) + 20, padAt.y + 35 + 45 * (index / 3) + 20};
    }

    test::HeadlessGame h;
    KeyPad_O* pad = nullptr;
    core::InstanceId id;
};

TEST_F(Pad, OpensWithTwelveKeysInFourRowsOfThree) {
    EXPECT_EQ(pad->hsstring, "");
    EXPECT_EQ(pad->keynum, -1);
    EXPECT_EQ(pad->keynum_prev, -2);
    EXPECT_EQ(pad->hschar, 1);
    EXPECT_EQ(pad->key_sprite, platform::SpriteId::KeyUp_S);
    EXPECT_EQ(h.g().v_keyscale, 1);
    EXPECT_EQ(h.g().v_keyIDs.size(), 12u);
    EXPECT_EQ(h.game.screenKeyCount(), 12u);
    // A tap on the key at row 2, column 1 ("5") types its digit.
    const core::Vec2 at = keyCentre(4);
    h.input.press(0, at.x, at.y);
    h.run();
    h.input.release(0, at.x, at.y);
    h.run();
    EXPECT_EQ(pad->hsstring, "5");
    EXPECT_EQ(pad->keynum, 4);
}

// A thumb's press off every key goes to the nearest key within the touch
// size, but not on the grab strip above the keys (the pad at (50, 50): key 0
// spans x 65-105, y 85-125; the strip ends at y 82).
TEST_F(Pad, APressJustOffAKeyTypesTheNearestKey) {
    struct Press {
        core::Vec2 at;
        const char* typed;
    };
    const Press presses[] = {
        {{55, 105}, "1"},    // left of "1", where nothing else is
        {{107, 105}, "1"},   // in the gap, 2 from "1" and 3 from "2"
        {{108.5, 150}, "5"}, // in the gap, nearer "5" than "4"
        {{85, 83}, "1"},     // just above "1", below the strip
        {{85, 80}, ""},      // on the strip: a grab, no key (last: it carries the pad)
    };
    for (const Press& p : presses) {
        pad->hsstring.clear();
        pad->keynum_prev = -1;
        h.input.press(0, p.at.x, p.at.y);
        h.run();
        h.input.release(0, p.at.x, p.at.y);
        h.run();
        EXPECT_EQ(pad->hsstring, p.typed) << p.at.x << ", " << p.at.y;
    }
}

TEST_F(Pad, PressingTwoFiveTimesCyclesDigitAndLetters) {
    const std::string shown[] = {"2", "D", "E", "F", "2"};
    for (const std::string& expected : shown) {
        press(kKey2, 10);
        EXPECT_EQ(pad->hsstring, expected);
    }
}

struct TypingCase {
    const char* name;
    std::vector<std::pair<int, int>> presses; // key code, frames to the next
    std::string typed;
};

class Typing : public Pad, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, GivesTheName) {
    for (const auto& [code, wait] : GetParam().presses) press(code, wait);
    EXPECT_EQ(pad->hsstring, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Typing,
    ::testing::Values(TypingCase{"SameKeyAfterTheWindow", {{kKey2, 59}, {kKey2, 1}}, "22"}, // key-ups 60 frames apart
                      TypingCase{"SameKeyJustInTheWindow", {{kKey2, 58}, {kKey2, 1}}, "D"}, // 59 apart
                      TypingCase{"AnotherKeyStartsANewCharacter", {{kKey2, 5}, {kKey3, 1}}, "23"},
                      TypingCase{"TheDotLeavesTheWindowOpen", {{kKey2, 5}, {kDot, 5}, {kKey2, 1}}, "2D"},
                      TypingCase{"ZeroAndItsSigns", {{kKey0, 2}, {kKey0, 2}, {kKey0, 2}, {kKey0, 2}}, "*"},
                      TypingCase{"OneAndItsLetters", {{kKey1, 2}, {kKey1, 2}}, "A"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(Pad, TheWindowClosesSixtyFramesAfterTheLastCharacter) {
    press(kKey2); // key-up in the second frame of press()
    EXPECT_EQ(pad->keynum_prev, 1);
    EXPECT_EQ(pad->hschar, 2);
    h.run(59);
    EXPECT_EQ(pad->keynum_prev, 1);
    h.run();
    EXPECT_EQ(pad->keynum_prev, -1);
    EXPECT_EQ(pad->hschar, 1);
    EXPECT_EQ(pad->keynum, 12);
}

TEST_F(Pad, AFullNameTakesNothingMore) {
    for (int i = 0; i < 10; ++i) press(i % 2 == 0 ? kKey2 : kKey3);
    EXPECT_EQ(pad->hsstring, "2323232323");
    press(kKey1); // the 11th character
    EXPECT_EQ(pad->hsstring, "23232323231");
    press(kKey1); // does not cycle it
    press(kDot);
    press(kKey3);
    EXPECT_EQ(pad->hsstring, "23232323231");
}

TEST_F(Pad, TheCurrentKeyBlinksWhileItsWindowIsOpen) {
    press(kKey2);
    std::vector<int> swaps; // frames after the key-up in which the look changed
    platform::SpriteId look = pad->key_sprite;
    for (int f = 1; f <= 50; ++f) {
        h.run();
        if (pad->key_sprite != look) swaps.push_back(f);
        look = pad->key_sprite;
    }
    // At once, then each time alarm 1 (15 frames) has let the next early
    // update swap again.
    EXPECT_EQ(swaps, (std::vector<int>{1, 17, 33, 49}));
}

TEST_F(Pad, AnyKeyDownVibratesAndPressesTheCurrentKey) {
    h.haptics.clear();
    h.input.key(platform::kBackKey);
    h.run();
    EXPECT_EQ(pad->key_sprite, platform::SpriteId::KeyDown_S);
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{25});
    h.g().vibrate = 0;
    h.haptics.clear();
    press(kKey2);
    EXPECT_TRUE(h.haptics.effects().empty());
}

TEST_F(Pad, EnterHandsTheNameOverAndCloses) {
    press(kKey2);
    press(kEnter);
    EXPECT_FALSE(open());
    EXPECT_EQ(h.g().hs_done, 1);
    EXPECT_EQ(h.g().bkg_disable, 0);
    EXPECT_EQ(h.game.screenKeyCount(), 0u);
    EXPECT_TRUE(h.g().v_keyIDs.empty());
}

struct NameCase {
    const char* name;
    std::string typed;
    double asteroids, small, large, massive, cycles;
    std::string expected;
};

class HighScoreName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HighScoreName, IsBuiltPieceByPiece) {
    const NameCase c = GetParam();
    core::GameGlobals g;
    g.num_asteroids = c.asteroids;
    g.small_world = c.small;
    g.large_world = c.large;
    g.massive_world = c.massive;
    g.cycles = c.cycles;
    EXPECT_EQ(menu::highScoreName(c.typed, g), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreName,
    ::testing::Values(NameCase{"EmptyEasyNormal", "", 10, 1, 0, 0, 3, std::string(11, ' ') + std::string(9, ' ') + "EN R:3"},
                      NameCase{"HardNormal", "JOE", 50, 1, 0, 0, 12, "JOE" + std::string(8, ' ') + std::string(9, ' ') + "HN R:12"},
                      NameCase{"ChallengingNormal", "A", 100, 1, 0, 0, 0, "A" + std::string(10, ' ') + std::string(9, ' ') + "CN R:0"},
                      NameCase{"LargeHasNoDifficulty", "AB", 20, 0, 1, 0, 7, "AB" + std::string(9, ' ') + "L R:7"},
                      NameCase{"MassiveHasNoDifficulty", "AB", 30, 0, 0, 1, 7, "AB" + std::string(9, ' ') + "M R:7"},
                      NameCase{"NoWorldSize", "23232323231", 10, 0, 0, 0, 1, "23232323231" + std::string(9, ' ') + "E R:1"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// Carried by its top strip, the pad follows the pointer with no keys; let go
// there, it gets its twelve keys back at the new place.
TEST_F(Pad, DraggedByItsStripItMovesAndItsKeysFollow) {
    h.input.press(0, 130, 65); // the pad's point (80, 15)
    h.run();
    EXPECT_EQ(pad->x, 50);
    carry({130, 65}, {400, 300});
    EXPECT_EQ(pad->x, 320);
    EXPECT_EQ(pad->y, 285);
    EXPECT_EQ(h.game.screenKeyCount(), 0u);
    h.input.release(0, 400, 300);
    h.run();
    EXPECT_EQ(h.game.screenKeyCount(), 12u);
    EXPECT_EQ(h.g().v_keyIDs.size(), 12u);
    const core::Vec2 at = keyCentre(1, {320, 285});
    h.input.press(0, at.x, at.y);
    h.run();
    h.input.release(0, at.x, at.y);
    h.run();
    EXPECT_EQ(pad->hsstring, "2");
    press(kEnter);
    EXPECT_EQ(h.game.screenKeyCount(), 0u);
}

TEST_F(Pad, AReleaseOffTheStripLeavesItWithoutKeysUntilItIsGrabbedAgain) {
    h.input.press(0, 130, 65);
    h.run();
    carry({130, 65}, {400, 300});
    h.input.release(0, 900, 600); // the pointer jumped away before letting go
    h.run();
    EXPECT_EQ(h.game.screenKeyCount(), 0u);
    h.input.press(0, 400, 300);
    h.run();
    h.input.release(0, 400, 300);
    h.run();
    EXPECT_EQ(h.game.screenKeyCount(), 12u);
}

TEST_F(Pad, DrawsItsBodyDisplayNameAndKeys) {
    press(kKey2);
    h.run();
    const auto& items = h.renderer.items();
    auto find = [&](DrawnItem::Type type, auto&& match) -> const DrawnItem* {
        for (const DrawnItem& item : items)
            if (item.type == type && match(item)) return &item;
        return nullptr;
    };
    const DrawnItem* body = find(DrawnItem::Type::SpriteStretched,
                                 [](const DrawnItem& i) { return i.sprite == platform::SpriteId::KeyPad_bkgnd; });
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->position, (core::Vec2{50, 50}));
    EXPECT_EQ(body->end, (core::Vec2{160, 220}));
    const DrawnItem* name = find(DrawnItem::Type::Text, [](const DrawnItem& i) { return i.text == "2"; });
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->position, (core::Vec2{75, 60}));
    EXPECT_EQ(name->colour, platform::kWhite);
    // The current key ("2") in its blinking look with a dark grey digit.
    const DrawnItem* current = find(DrawnItem::Type::SpriteStretched, [](const DrawnItem& i) {
        return i.position == core::Vec2{110, 85} && i.sprite != platform::SpriteId::key_S;
    });
    EXPECT_NE(current, nullptr);
    const DrawnItem* digit = find(DrawnItem::Type::Text, [](const DrawnItem& i) {
        return i.text == "2" && i.position == core::Vec2{125, 93};
    });
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->colour, 4210752);
    const DrawnItem* letters =
        find(DrawnItem::Type::Text, [](const DrawnItem& i) { return i.text == "%,$,*"; });
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->position, (core::Vec2{115, 243}));
    EXPECT_NEAR(letters->xscale, 0.67, 1e-9);
    EXPECT_NEAR(letters->yscale, 0.7, 1e-9);
}

} // namespace
