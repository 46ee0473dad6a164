// Star placement in the sandbox: choosing a star kind, placing stars with the
// debounces after a press on a control and after a placement, ten of a kind,
// the start button, and the simulation that starts when placement ends.

#include "director/runtime_data_manager.h"
#include "sandbox/config_ctrl.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/stars.h"
#include "tests/hud/hud_fixture.h"

#include <vector>

namespace {

using platform::headless::DrawnItem;
using sandbox::config_ctrl;

// Overlay points of the palette's boxes (box 1 to 6) and the start button.
constexpr core::Vec2 kBox[6] = {{19, 56}, {19, 96}, {19, 136}, {19, 176}, {19, 216}, {19, 256}};
constexpr core::Vec2 kStartButton{130, 25};
// An overlay point over the world as the sandbox opens (overlay 640 x 360 on
// a NORMAL world of 7680).
constexpr core::Vec2 kInWorld{320, 180};

class StarPlacement : public test::ArenaHud {
protected:
    void SetUp() override { enter(core::SceneId::Areana04); }

    // The world point that an overlay point shows through the current view.
    core::Vec2 worldAt(core::Vec2 overlay) {
        const platform::View& v = h.game.world().view;
        return {v.x + overlay.x / h.game.overlayWidth() * v.width, v.y + overlay.y / h.game.overlayHeight() * v.height};
    }
    std::size_t stars() {
        const core::World& w = h.world();
        return w.count<sim::planet01_O>() + w.count<sim::RedGiant>() + w.count<sim::RedDwarf>() +
               w.count<sim::WhiteDwarf>() + w.count<sim::BlackHole>();
    }
    config_ctrl* controller() {
        config_ctrl* found = nullptr;
        h.world().forEach<config_ctrl>([&](config_ctrl& c) { found = &c; });
        return found;
    }
    // Waits out any debounce, then taps.
    void tapAfterDebounce(core::Vec2 at) {
        h.run(16);
        tap(at);
    }
};

TEST_F(StarPlacement, TheSandboxOpensInPlacementWithNoStarAndNoDirector) {
    config_ctrl* c = controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 100);
    EXPECT_EQ(c->y, 300);
    EXPECT_EQ(h.g().world_config, 1);
    EXPECT_EQ(h.g().max_credits, 1000);
    EXPECT_EQ(h.g().selected, 0);
    EXPECT_EQ(stars(), 0u);
    EXPECT_EQ(h.world().count<director::RuntimeDataManager>(), 0u);
    EXPECT_EQ(h.world().count<sim::Create_objs>(), 0u);
    // Before the status overlay and the palette bar.
    EXPECT_LT(c->creationOrder(), bar->creationOrder());
    // Nothing is placed until a star kind is chosen.
    tap(kInWorld);
    EXPECT_EQ(stars(), 0u);
}

TEST_F(StarPlacement, EachStarButtonPlacesItsKindWhereTheWorldIsTapped) {
    const std::vector<core::Kind> kinds = {sim::planet01_O::kKind, sim::RedGiant::kKind, sim::RedDwarf::kKind,
                                           sim::WhiteDwarf::kKind, sim::BlackHole::kKind};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        tapAfterDebounce(kBox[i]);
        EXPECT_EQ(h.g().selected, 10 + static_cast<double>(i));
        const core::Vec2 at{220 + 40.0 * static_cast<double>(i), 150};
        const core::Vec2 expected = worldAt(at);
        tapAfterDebounce(at);
        ASSERT_EQ(h.world().count(kinds[i]), 1u) << core::kindName(kinds[i]);
        const core::InstanceId placed = h.g().planetList.back();
        const core::Instance* star = h.world().get(placed);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->kind(), kinds[i]);
        EXPECT_NEAR(star->x, expected.x, 1e-6);
        EXPECT_NEAR(star->y, expected.y, 1e-6);
    }
    EXPECT_EQ(h.g().planetList.size(), 5u);
}

TEST_F(StarPlacement, AQuickTapOnAStarButtonSelectsAndPlacesNothingUnderIt) {
    h.g().selected = 10;
    h.world().view.x = -100; // the palette now lies over the world
    ASSERT_GT(worldAt(kBox[1]).x, 0);
    tap(kBox[1]);
    EXPECT_EQ(stars(), 0u);
    EXPECT_EQ(h.g().selected, 11);
}

TEST_F(StarPlacement, ALongPressOnAStarButtonPlacesTheOldKindUnderTheFingerThenSelects) {
    h.g().selected = 10;
    h.world().view.x = -100;
    const core::Vec2 under = worldAt(kBox[1]);
    press(kBox[1]);
    h.run(15); // the press's debounce runs out
    release(kBox[1]);
    ASSERT_EQ(h.world().count<sim::planet01_O>(), 1u);
    EXPECT_EQ(h.world().count<sim::RedGiant>(), 0u);
    const core::Instance* star = h.world().get(h.g().planetList.back());
    EXPECT_NEAR(star->x, under.x, 1e-6);
    EXPECT_NEAR(star->y, under.y, 1e-6);
    EXPECT_EQ(h.g().selected, 11);
}

TEST_F(StarPlacement, ALongPressOnAStarButtonOutsideTheWorldOnlySelects) {
    h.g().selected = 10;
    ASSERT_LT(worldAt(kBox[1]).x, 0); // the view as it opens: the palette is left of the world
    press(kBox[1]);
    h.run(15);
    release(kBox[1]);
    EXPECT_EQ(stars(), 0u);
    EXPECT_EQ(h.g().selected, 11);
}

TEST_F(StarPlacement, TheStartButtonsQuickTapEndsPlacementWithoutAStar) {
    h.g().selected = 10;
    h.world().view.x = -2000; // the button now lies over the world
    ASSERT_GT(worldAt(kStartButton).x, 0);
    ASSERT_GT(worldAt(kStartButton).y, 0);
    tap(kStartButton);
    EXPECT_EQ(stars(), 0u);
    EXPECT_EQ(controller(), nullptr);
    EXPECT_EQ(h.g().world_config, 0);
    EXPECT_EQ(h.world().count<director::RuntimeDataManager>(), 1u);
    EXPECT_EQ(h.world().count<sim::Create_objs>(), 1u);
    EXPECT_EQ(h.g().selected, 10); // kept until a body kind is chosen
}

// Only the face of the button, (80, 10) to (180, 40), starts; a press on the
// rest of its image still blocks placement for 15 frames.
TEST_F(StarPlacement, TheStartButtonActsOnlyOnItsFace) {
    h.g().selected = 10;
    h.world().view.x = -2000;
    for (const core::Vec2 at : {core::Vec2{190, 25}, core::Vec2{130, 50}, core::Vec2{80, 25}, core::Vec2{130, 40}}) {
        h.run(16);
        tap(at);
        EXPECT_NE(controller(), nullptr) << at.x << ", " << at.y;
        EXPECT_EQ(stars(), 0u) << at.x << ", " << at.y;
    }
}

TEST_F(StarPlacement, TenOfAKindAtMostThenAnotherKindPlacesTenMore) {
    tapAfterDebounce(kBox[0]);
    for (int i = 0; i < 11; ++i) tapAfterDebounce({220 + 20.0 * i, 150});
    EXPECT_EQ(h.world().count<sim::planet01_O>(), 10u);
    tapAfterDebounce(kBox[2]);
    for (int i = 0; i < 11; ++i) tapAfterDebounce({220 + 20.0 * i, 250});
    EXPECT_EQ(h.world().count<sim::RedDwarf>(), 10u);
    EXPECT_EQ(h.g().planetList.size(), 20u);
}

// After a placement the next one waits 10 frames: the alarm that clears the
// debounce runs before the update of the tenth frame after.
TEST_F(StarPlacement, TwoTapsLessThanTenFramesApartPlaceOneStar) {
    struct Case {
        int gap; // frames from the first release to the second
        std::size_t placed;
    };
    for (const Case c : {Case{2, 1}, Case{9, 1}, Case{10, 2}}) {
        test::HeadlessGame fresh;
        fresh.startIn(core::SceneId::Areana04);
        fresh.g().selected = 12;
        fresh.input.press(0, 640, 300);
        fresh.run();
        fresh.input.release(0, 640, 300);
        fresh.run();
        fresh.run(c.gap - 2);
        fresh.input.press(0, 700, 300);
        fresh.run();
        fresh.input.release(0, 700, 300);
        fresh.run();
        EXPECT_EQ(fresh.world().count<sim::RedDwarf>(), c.placed) << "gap " << c.gap;
    }
}

TEST_F(StarPlacement, TheSixthBoxChoosesTheHeavyBodyAndStopsPlacement) {
    tapAfterDebounce(kBox[0]);
    tapAfterDebounce(kBox[5]);
    EXPECT_EQ(h.g().selected, 3);
    tapAfterDebounce(kInWorld);
    tapAfterDebounce({400, 200});
    EXPECT_EQ(stars(), 0u);
    tapAfterDebounce(kBox[4]);
    tapAfterDebounce(kInWorld);
    EXPECT_EQ(h.world().count<sim::BlackHole>(), 1u);
}

TEST_F(StarPlacement, ATapOutsideTheWorldPlacesNothing) {
    tapAfterDebounce(kBox[0]);
    for (const core::Vec2 at : {core::Vec2{150, 180}, core::Vec2{600, 180}, core::Vec2{320, 5}, core::Vec2{320, 355}}) {
        ASSERT_FALSE(worldAt(at).x > 0 && worldAt(at).x < 7680 && worldAt(at).y > 0 && worldAt(at).y < 7680);
        tapAfterDebounce(at);
    }
    EXPECT_EQ(stars(), 0u);
}

TEST_F(StarPlacement, PlacedStarsGetTheBeltsWhenTheSimulationStarts) {
    tapAfterDebounce(kBox[4]);
    tapAfterDebounce(kInWorld);
    tapAfterDebounce(kStartButton);
    EXPECT_EQ(h.g().world_config, 0);
    EXPECT_GT(h.world().count<sim::Asteroid_CO>(), 0u);
    // The palette now offers the body kinds: box 2 chooses the small planet.
    tapAfterDebounce(kBox[1]);
    EXPECT_EQ(h.g().selected, 0);
}

TEST_F(StarPlacement, StartingWithNoStarMakesNoAsteroidsAndNeverEnds) {
    tapAfterDebounce(kStartButton);
    ASSERT_EQ(h.world().count<director::RuntimeDataManager>(), 1u);
    h.run(900);
    EXPECT_EQ(h.world().count<sim::Asteroid_CO>(), 0u);
    EXPECT_TRUE(h.g().planetList.empty());
    EXPECT_EQ(h.game.scene(), core::SceneId::Areana04);
    EXPECT_EQ(h.g().finished, 0);
}

TEST_F(StarPlacement, DrawsTheWorldOutlineAndTheStartButton) {
    h.run();
    bool outline = false;
    bool button = false;
    for (const DrawnItem& item : h.renderer.items()) {
        if (item.type == DrawnItem::Type::Rectangle && item.outline && item.colour == 10485760 &&
            item.space == platform::Space::World && item.position.x == 0 && item.position.y == 0 &&
            item.end.x == h.world().width && item.end.y == h.world().height)
            outline = true;
        if (item.sprite == platform::SpriteId::StartButton_S && item.space == platform::Space::Overlay &&
            item.position.x == 80 && item.position.y == 10)
            button = true;
    }
    EXPECT_TRUE(outline);
    EXPECT_TRUE(button);
}

// The double-tap zoom belongs to the director, which does not exist yet; the
// pinch does.
TEST_F(StarPlacement, PinchZoomsDuringPlacement) {
    const double before = h.world().view.width;
    h.input.press(0, 500, 360);
    h.run();
    h.input.press(1, 800, 360);
    h.run();
    h.input.move(1, 1000, 360);
    h.run(3);
    EXPECT_NE(h.world().view.width, before);
}

} // namespace
