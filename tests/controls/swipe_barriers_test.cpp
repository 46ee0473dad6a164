// Swipe barriers in the first game: the swipe makes a barrier along it that
// costs 5 credits, lives 90 frames, breaks on the first body and is taken
// back by a double tap while it is the newest.

#include "controls/swipe_controller.h"
#include "controls/swiper_deflector.h"
#include "sim/bodies.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using controls::swipeController_O;
using controls::swiperDeflector_sO;

// Scene 2 with a view of 1280 x 720 world pixels at the world's corner, so
// window pixels are world pixels.
class Swipes : public ::testing::Test {
protected:
    void SetUp() override {
        h.startIn(core::SceneId::Areana02);
        h.world().view = {0, 0, 1280, 720, 960, 540};
        h.g().sound = 1;
        h.g().vibrate = 1;
        controller = h.world().find<swipeController_O>(firstController());
        ASSERT_NE(controller, nullptr);
    }
    core::InstanceId firstController() {
        core::InstanceId id;
        h.world().forEach<swipeController_O>([&id](swipeController_O& c) { id = c.id(); });
        return id;
    }
    // A small planet far from everything starts the game: credits_used is
    // then -15 and the credits follow the score.
    void startTheGame() {
        h.world().create<sim::Object01_CO>(7000, 7000);
        h.run();
        ASSERT_EQ(h.g().credits_used, -15);
    }
    void swipe(core::Vec2 from, core::Vec2 to) {
        h.input.press(0, from.x, from.y);
        h.run();
        h.input.move(0, (from.x + to.x) / 2, (from.y + to.y) / 2);
        h.run();
        h.input.release(0, to.x, to.y);
        h.run();
    }
    void tap(core::Vec2 at) { swipe(at, at); }
    std::vector<swiperDeflector_sO*> barriers() {
        std::vector<swiperDeflector_sO*> all;
        h.world().forEach<swiperDeflector_sO>([&all](swiperDeflector_sO& b) { all.push_back(&b); });
        return all;
    }

    test::HeadlessGame h;
    swipeController_O* controller = nullptr;
};

TEST_F(Swipes, TheControllerComesFirstInTheScene) {
    h.world().forEachInstance([&](core::Instance& i) {
        if (&i != controller) {
            EXPECT_LT(controller->creationOrder(), i.creationOrder());
        }
    });
    EXPECT_EQ(h.g().last_id, core::InstanceId{});
}

TEST_F(Swipes, AHundredPixelSwipeMakesABarrierAlongIt) {
    const double used = h.g().credits_used;
    swipe({100, 100}, {200, 100});
    const auto made = barriers();
    ASSERT_EQ(made.size(), 1u);
    swiperDeflector_sO& b = *made[0];
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y, 100);
    EXPECT_EQ(b.len, 100);
    EXPECT_EQ(b.angle, 0);
    EXPECT_EQ(b.set, 1);
    EXPECT_NEAR(b.physicsRotation(), 0, 1e-9);
    EXPECT_EQ(b.image_xscale, 10); // the sprite stretched tenfold
    EXPECT_EQ(b.image_yscale, 1);
    EXPECT_EQ(b.ctrl_id, controller->id());
    EXPECT_EQ(h.g().last_id, b.id());
    EXPECT_EQ(h.g().credits_used, used + 5);
    EXPECT_EQ(h.g().credits_last, h.g().credits_used);
    EXPECT_EQ(h.g().cycle_last, controller->cycle_ct);
    EXPECT_EQ(b.alarm(swiperDeflector_sO::kLifeAlarm), 90); // made in this frame
    // Haptic 104 on the press, the swipe sound while the finger is down.
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{104});
    EXPECT_GE(h.audio.played().size(), 2u);
    EXPECT_EQ(h.audio.played()[0].sound, platform::Sound::Swipe2_snd);
    EXPECT_EQ(h.audio.played()[0].priority, 2);
}

// The strip's thickness lies on the swipe's right-hand side: below a swipe
// to the right. A planet just touching the strip's far side breaks it; one
// as close above the swipe line does not touch it.
TEST_F(Swipes, TheStripsThicknessLiesBelowASwipeToTheRight) {
    for (const double side : {-1.0, 1.0}) {
        h.world().forEach<swiperDeflector_sO>([](swiperDeflector_sO& b) { b.destroy(); });
        swipe({1000, 100}, {1200, 100});
        ASSERT_EQ(barriers().size(), 1u);
        // Radius 16: its edge 0.5 inside y = 103 (below) or y = 97 (above).
        const double y = side > 0 ? 103 + 16 - 0.5 : 97 - 16 + 0.5;
        auto& planet = h.world().create<sim::Object01_CO>(1100, y);
        h.run(2);
        EXPECT_EQ(barriers().size(), side > 0 ? 0u : 1u) << "planet " << (side > 0 ? "below" : "above");
        planet.destroy();
        h.run();
    }
}

TEST_F(Swipes, ATapMakesABarrierOfLengthZeroThatStillCosts) {
    const double used = h.g().credits_used;
    tap({300, 300});
    const auto made = barriers();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->len, 0);
    EXPECT_EQ(made[0]->set, 1); // built without trouble
    EXPECT_EQ(made[0]->image_xscale, 0);
    EXPECT_EQ(h.g().credits_used, used + 5);
    // It lives out its 90 frames like any other, a planet on it or not.
    h.world().create<sim::Object01_CO>(300, 300);
    h.run(5);
    EXPECT_EQ(barriers().size(), 1u);
    h.run(90 - 1 - 5); // made in the tap's release frame
    EXPECT_EQ(barriers().size(), 1u);
    h.run();
    EXPECT_TRUE(barriers().empty());
}

// Barriers shorter than the physics engine's tolerance (a fifth of a pixel)
// and just above it are built, cost and stand like any other, with a planet
// sitting right on them.
TEST_F(Swipes, VeryShortBarriersNeverTroubleThePhysics) {
    for (const double len : {0.05, 0.1, 0.16, 0.17, 0.3, 1.0}) {
        h.world().forEach<swiperDeflector_sO>([](swiperDeflector_sO& b) { b.destroy(); });
        h.g().credits_used = -15; // the planets start the game; barriers they break are not refunded
        h.run();
        const double used = h.g().credits_used;
        swipe({600, 600}, {600 + len, 600});
        const auto made = barriers();
        ASSERT_EQ(made.size(), 1u) << len;
        EXPECT_NEAR(made[0]->len, len, 1e-9);
        EXPECT_EQ(made[0]->set, 1);
        EXPECT_EQ(h.g().credits_used, used + 5);
        auto& planet = h.world().create<sim::Object01_CO>(600, 601);
        h.run(3);
        planet.destroy();
    }
}

TEST_F(Swipes, ADoubleTapTakesBackOnlyTheNewestAndRefundsIt) {
    swipe({100, 100}, {300, 100});
    const core::InstanceId older = barriers().at(0)->id();
    const double used = h.g().credits_used;
    // The first tap of the double tap makes a barrier of its own...
    tap({400, 400});
    ASSERT_EQ(barriers().size(), 2u);
    EXPECT_EQ(h.g().credits_used, used + 5);
    const double beforeDouble = h.g().credits_used;
    // ...which the double tap takes back.
    h.input.doubleTap(400, 400);
    h.run();
    ASSERT_EQ(barriers().size(), 1u);
    EXPECT_EQ(barriers()[0]->id(), older);
    EXPECT_EQ(h.g().credits_used, beforeDouble - 5);
    EXPECT_EQ(h.g().d_tap, 0); // cleared by the removal
    // The newest is gone: another double tap removes nothing.
    h.run(10);
    h.input.doubleTap(400, 400);
    h.run();
    EXPECT_EQ(barriers().size(), 1u);
    EXPECT_EQ(h.g().credits_used, beforeDouble - 5);
}

TEST_F(Swipes, AfterTheStartFiveCreditsStillBuyABarrierThatWaitsForCredits) {
    startTheGame();
    h.g().game_score = 0;
    h.g().credits_used = -15 + 10; // two barriers' worth spent: 5 credits left
    h.run();
    ASSERT_EQ(h.g().max_credits, 5);
    tap({500, 500});
    const auto made = barriers();
    ASSERT_EQ(made.size(), 1u);
    // The director's late update ran first and brought the credits to 0: the
    // barrier has no fixture yet and is drawn with no length.
    EXPECT_EQ(h.g().max_credits, 0);
    EXPECT_EQ(made[0]->set, 0);
    EXPECT_FALSE(made[0]->hasBody());
    h.g().game_score = 1; // credits above 0 again
    h.run();
    EXPECT_EQ(made[0]->set, 1);
}

TEST_F(Swipes, BelowFiveCreditsOrWithTenStandingASwipeIsIgnored) {
    for (int i = 0; i < 12; ++i) tap({100.0 + 20 * i, 600});
    EXPECT_EQ(barriers().size(), 10u);
    h.world().forEach<swiperDeflector_sO>([](swiperDeflector_sO& b) { b.destroy(); });
    h.g().max_credits = 4.5;
    h.haptics.clear();
    h.audio.clear();
    tap({100, 600});
    EXPECT_TRUE(barriers().empty());
    EXPECT_TRUE(h.haptics.effects().empty());
    EXPECT_TRUE(h.audio.played().empty());
}

TEST_F(Swipes, AReleaseOutsideTheWorldMakesNothingAndCostsNothing) {
    h.world().view = {-200, 0, 1280, 720, 960, 540};
    const double used = h.g().credits_used;
    swipe({300, 100}, {100, 100}); // released at world x = -100
    EXPECT_TRUE(barriers().empty());
    EXPECT_EQ(h.g().credits_used, used);
}

TEST_F(Swipes, ASecondPointerHoldsSwipesOffUntilFiveFramesAfter) {
    h.input.press(1, 600, 600);
    h.run();
    EXPECT_EQ(controller->ignore, 1);
    h.input.release(1, 600, 600);
    h.run();
    tap({100, 100});
    EXPECT_TRUE(barriers().empty());
    h.run(5);
    EXPECT_EQ(controller->ignore, 0);
    tap({100, 100});
    EXPECT_EQ(barriers().size(), 1u);
}

TEST_F(Swipes, TheKeypadHoldsSwipesOff) {
    h.g().bkg_disable = 1;
    tap({100, 100});
    EXPECT_TRUE(barriers().empty());
}

// Asteroids pass through barriers and never break them; the six body kinds do.
TEST_F(Swipes, AnAsteroidNeverBreaksABarrier) {
    swipe({100, 100}, {300, 100});
    h.world().create<sim::Asteroid_CO>(200, 101.5).has_score = 0;
    h.run(3);
    EXPECT_EQ(barriers().size(), 1u);
}

TEST_F(Swipes, TheBarrierIsTintedWithTheDeflectorColourWhenChosen) {
    h.g().def_colour = 1;
    h.g().c_deflector = platform::makeColour(0, 255, 0);
    tap({100, 100});
    EXPECT_EQ(barriers().at(0)->image_blend, platform::makeColour(0, 255, 0));
    h.g().def_colour = 0;
    tap({200, 100});
    EXPECT_EQ(barriers().at(1)->image_blend, platform::kNoTint);
}

} // namespace
