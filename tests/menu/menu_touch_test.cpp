// The main menu under a thumb, at a desktop's, a phone's and a small phone's
// display: a tap at the centre of a control hits it alone, a tap on a box's
// label hits the box, and between two close controls the nearer one wins (a
// tap 40% of the way from one's centre to its neighbour's hits the first).

#include "core/touch_reach.h"
#include "menu/colour_fields.h"
#include "menu/menu_touch.h"
#include "menu/set_colour.h"
#include "tests/menu/menu_steps.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using menu_test::isOn;
using platform::Vec2;

Vec2 centre(const platform::Rect& r) { return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2}; }

bool isSmallControl(const core::Instance* owner) {
    return dynamic_cast<const menu::checkBox_PO*>(owner) != nullptr ||
           dynamic_cast<const menu::ColourField*>(owner) != nullptr ||
           dynamic_cast<const menu::Set_Colour*>(owner) != nullptr;
}

bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

class MenuTouch : public ::testing::TestWithParam<platform::DisplaySize> {
protected:
    void SetUp() override {
        h = std::make_unique<test::HeadlessGame>(1, GetParam());
        h->start();
        h->run(1);
    }
    // World to window, through the menu's view.
    Vec2 toWindow(Vec2 world) const {
        const platform::View& v = h->world().view;
        const platform::DisplaySize d = GetParam();
        return {(world.x - v.x) / v.width * d.width, (world.y - v.y) / v.height * d.height};
    }
    // Pointer 0 moved (not pressed) to the world point; which controls the
    // reach gives it to.
    std::vector<bool> hitsAt(const menu::MenuTargets& menu, Vec2 world) {
        const Vec2 at = toWindow(world);
        h->input.move(0, at.x, at.y);
        h->run(1);
        std::vector<bool> hits;
        for (const core::Instance* owner : menu.owners) hits.push_back(menu::tapReaches(*owner));
        return hits;
    }
    void tapWorld(Vec2 world) { menu_test::tap(*h, toWindow(world)); }
    std::unique_ptr<test::HeadlessGame> h;
};

TEST_P(MenuTouch, ATapAtAControlsCentreHitsItAlone) {
    const menu::MenuTargets menu = menu::menuTouchTargets(h->world());
    ASSERT_GE(menu.owners.size(), 20u);
    for (std::size_t a = 0; a < menu.owners.size(); ++a) {
        const std::vector<bool> hits = hitsAt(menu, centre(menu.targets[a].art));
        for (std::size_t k = 0; k < hits.size(); ++k)
            EXPECT_EQ(hits[k], k == a) << menu.owners[a]->kind()->name << " centre, " << menu.owners[k]->kind()->name;
    }
}

TEST_P(MenuTouch, BetweenCloseControlsTheNearerWins) {
    const menu::MenuTargets menu = menu::menuTouchTargets(h->world());
    const Vec2 least = menu::touchSizeInWorld(h->world());
    int pairs = 0;
    for (std::size_t a = 0; a < menu.owners.size(); ++a) {
        if (!isSmallControl(menu.owners[a])) continue;
        const Vec2 from = centre(menu.targets[a].art);
        // Its nearest neighbour among the small controls.
        std::size_t b = a;
        for (std::size_t k = 0; k < menu.owners.size(); ++k) {
            if (k == a || !isSmallControl(menu.owners[k])) continue;
            if (b == a || core::distanceTo(menu.targets[k].reach, from) < core::distanceTo(menu.targets[b].reach, from))
                b = k;
        }
        // Only where the two grown reaches meet is there no room between them.
        const auto grown = [&](std::size_t k) { return core::grownTo(menu.targets[k].reach, least.x, least.y); };
        if (b == a || !overlap(grown(a), grown(b))) continue;
        const Vec2 to = centre(menu.targets[b].art);
        const Vec2 at{from.x + 0.4 * (to.x - from.x), from.y + 0.4 * (to.y - from.y)};
        const std::vector<bool> hits = hitsAt(menu, at);
        EXPECT_TRUE(hits[a]) << menu.owners[a]->kind()->name << " towards " << menu.owners[b]->kind()->name;
        EXPECT_FALSE(hits[b]) << menu.owners[a]->kind()->name << " towards " << menu.owners[b]->kind()->name;
        ++pairs;
    }
    // The radio columns and the colour panel are close wherever the menu is drawn.
    EXPECT_GE(pairs, 12) << "least " << least.x << " x " << least.y;
}

TEST_P(MenuTouch, ATapOnALabelHitsItsBox) {
    const core::Kind boxes[] = {menu::Hard::kKind, menu::Sound_on::kKind, menu::AIM::kKind, menu::Medium::kKind,
                                menu::Deflector_colour::kKind};
    for (const core::Kind kind : boxes) {
        ASSERT_FALSE(isOn(*h, kind)) << kind->name;
        tapWorld(centre(menu_test::box(*h, kind).labelBox()));
        h->run(1);
        EXPECT_TRUE(isOn(*h, kind)) << kind->name;
    }
    EXPECT_EQ(h->g().sound, 1);
    EXPECT_EQ(h->g().def_colour, 1);
}

TEST_P(MenuTouch, ATapJustOutsideASmallBoxWithRoomAroundItHitsIt) {
    // "INFO" has nothing above it: a tap a little above its art reaches it.
    menu::checkBox_PO& info = menu_test::box(*h, menu::OpenManual_O::kKind);
    const Vec2 least = menu::touchSizeInWorld(h->world());
    const double height = platform::spriteInfo(info.sprite()).height;
    ASSERT_LT(height, least.y);
    const Vec2 above{info.x + 10, info.y - (least.y - height) / 2 + 1};
    tapWorld(above);
    h->run(1);
    EXPECT_EQ(h->game.scene(), core::SceneId::Instructions);
}

INSTANTIATE_TEST_SUITE_P(Displays, MenuTouch,
                         ::testing::Values(platform::DisplaySize{1280, 720}, platform::DisplaySize{2400, 1080},
                                           platform::DisplaySize{1600, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
