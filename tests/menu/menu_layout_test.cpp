// The menu on every display shape from 4:3 to 21:9: each control is drawn
// wholly inside the window, and a finger on its middle lands on it.

#include "core/game.h"
#include "core/globals_kind.h"
#include "menu/menu_button.h"
#include "menu/toggle_boxes.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::Vec2;

struct Shape {
    const char* name;
    int wide, high;
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
};

class MenuLayout : public ::testing::TestWithParam<Shape> {
protected:
    MenuLayout() : h(1, {GetParam().wide, GetParam().high}) { h.start(); }

    Vec2 toWindow(Vec2 world) {
        const platform::View& v = h.game.world().view;
        return {(world.x - v.x) * GetParam().wide / v.width, (world.y - v.y) * GetParam().high / v.height};
    }
    void expectInside(Vec2 from, Vec2 to, const std::string& what) {
        const Vec2 a = toWindow(from);
        const Vec2 b = toWindow(to);
        EXPECT_GE(a.x, 0) << what;
        EXPECT_GE(a.y, 0) << what;
        EXPECT_LE(b.x, GetParam().wide) << what;
        EXPECT_LE(b.y, GetParam().high) << what;
    }

    test::HeadlessGame h;
};

TEST_P(MenuLayout, EveryControlIsInsideTheWindowAndTakesItsTap) {
    const platform::View& v = h.world().view;
    // The view keeps the display's shape, so nothing is stretched.
    EXPECT_NEAR(v.height / v.width, static_cast<double>(GetParam().high) / GetParam().wide, 1e-12);
    // And it holds the whole 1280 x 720 design.
    expectInside({0, 0}, {1280, 720}, "the design");

    std::vector<core::Instance*> controls;
    h.world().forEachInstance([&controls](core::Instance& i) {
        if (i.kind() == core::Globals::kKind || i.kind() == menu::MenuButton_PO::kKind) return;
        if (i.sprite() != platform::SpriteId::None) controls.push_back(&i);
    });
    ASSERT_EQ(controls.size(), 22u); // three buttons, fifteen boxes, three fields, "Set Colour"
    for (core::Instance* c : controls) {
        const std::string name(core::kindName(c->kind()));
        const auto& info = platform::spriteInfo(c->sprite());
        const Vec2 from{c->x, c->y};
        const Vec2 to{c->x + info.width * c->image_xscale, c->y + info.height * c->image_yscale};
        expectInside(from, to, name);
        if (c->kind() == menu::Vibrate::kKind)
            expectInside(from - Vec2{menu::Vibrate::kCardInset, menu::Vibrate::kCardInset},
                         from + Vec2{124 - menu::Vibrate::kCardInset, 86 - menu::Vibrate::kCardInset}, "its card");
        // A finger on the control's middle, in window pixels, is on it.
        const Vec2 middle = toWindow((from + to) * 0.5);
        h.input.press(0, middle.x, middle.y);
        h.run();
        EXPECT_TRUE(core::BoundaryCheck(*c, 0)) << name;
        // Lifted where nothing is (the top right corner), so nothing is chosen.
        h.input.move(0, GetParam().wide - 2, 2);
        h.run();
        h.input.release(0, GetParam().wide - 2, 2);
        h.run();
        ASSERT_EQ(h.game.scene(), core::SceneId::MainMenu);
    }
}

// A double tap shows the whole menu again, the same view it opened on.
TEST_P(MenuLayout, ADoubleTapShowsTheWholeMenuAgain) {
    const platform::View opened = h.world().view;
    h.world().view.width /= 2;
    h.world().view.height /= 2;
    h.world().view.x = 300;
    h.input.press(0, 40, 40);
    h.run();
    h.input.release(0, 40, 40);
    h.run();
    h.input.doubleTap(40, 40);
    h.run(3);
    EXPECT_DOUBLE_EQ(h.world().view.x, opened.x);
    EXPECT_DOUBLE_EQ(h.world().view.y, opened.y);
    EXPECT_DOUBLE_EQ(h.world().view.width, opened.width);
    EXPECT_DOUBLE_EQ(h.world().view.height, opened.height);
}

INSTANTIATE_TEST_SUITE_P(Displays, MenuLayout,
                         ::testing::Values(Shape{"FourByThree", 1024, 768}, Shape{"SixteenByNine", 1280, 720},
                                           Shape{"TwentyByNine", 2400, 1080}, Shape{"TwentyOneByNine", 2520, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
