// The window's particle effects: every kind and size lives 0.5 to 1.5 s and
// keeps its colour and layer; bigger sizes reach further.

#include "platform/sdl/particles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::EffectKind;
using platform::EffectSize;
using platform::sdl::Particles;

// The farthest a live particle is from where the effect began, after `frames`.
double reachAfter(EffectKind kind, EffectSize size, int frames) {
    Particles p;
    // The effect starts away from the origin on purpose: a particle placed relative to zero
    // instead of to the effect would show a reach near 707, the length of (500, 500).
    p.create({.kind = kind, .size = size, .position = {500, 500}});
    for (int i = 0; i < frames; ++i) p.step();
    double most = 0;
    // With no live particles the result stays 0. The callers ask after 10 frames, within the 15
    // that each kind and size must last.
    for (const auto& q : p.particles()) most = std::max(most, std::hypot(q.position.x - 500, q.position.y - 500));
    return most;
}

TEST(Particles, EveryEffectLastsHalfASecondToASecondAndAHalf) {
    for (auto kind : {EffectKind::Explosion, EffectKind::Ring, EffectKind::Ellipse, EffectKind::Firework}) {
        for (auto size : {EffectSize::Small, EffectSize::Medium, EffectSize::Large}) {
            Particles p;
            const auto colour = platform::makeColour(10, 200, 30);
            p.create({.kind = kind, .size = size, .position = {1, 2}, .colour = colour, .below = true});
            ASSERT_FALSE(p.particles().empty());
            for (const auto& q : p.particles()) {
                EXPECT_TRUE(q.below);
                EXPECT_TRUE(q.colour == colour || q.colour == platform::kWhite ||
                            platform::colourGreen(q.colour) > platform::colourGreen(colour)); // its hot core
            }
            int frames = 0;
            // The cap of 100 ends the loop even if particles never die, and that count then fails
            // the upper limit below.
            while (!p.particles().empty() && frames < 100) {
                p.step();
                ++frames;
            }
            // At 30 frames a second, 0.5 s is 15 steps and 1.5 s is 45. The count runs until the
            // last particle is gone, so shorter-lived ones may vanish earlier.
            EXPECT_GE(frames, 15) << static_cast<int>(kind) << "/" << static_cast<int>(size);
            EXPECT_LE(frames, 45) << static_cast<int>(kind) << "/" << static_cast<int>(size);
        }
    }
}

TEST(Particles, LargerSizesReachFurther) {
    for (auto kind : {EffectKind::Explosion, EffectKind::Ring, EffectKind::Ellipse, EffectKind::Firework}) {
        const double small = reachAfter(kind, EffectSize::Small, 10);
        const double medium = reachAfter(kind, EffectSize::Medium, 10);
        const double large = reachAfter(kind, EffectSize::Large, 10);
        EXPECT_LT(small, medium);
        EXPECT_LT(medium, large);
    }
}

TEST(Particles, AnEllipseIsFlatterThanARing) {
    auto extent = [](EffectKind kind) {
        Particles p;
        p.create({.kind = kind, .size = EffectSize::Medium, .position = {0, 0}});
        for (int i = 0; i < 10; ++i) p.step();
        double wide = 0, high = 0;
        for (const auto& q : p.particles()) {
            wide = std::max(wide, std::abs(q.position.x));
            high = std::max(high, std::abs(q.position.y));
        }
        // The effect sits at the origin, so the largest absolute x and y are its half width and
        // half height. If nothing had spread, 0 / 0 gives NaN, which fails both expectations.
        return high / wide;
    };
    EXPECT_NEAR(extent(EffectKind::Ring), 1, 0.05);
    EXPECT_LT(extent(EffectKind::Ellipse), 0.6);
}

TEST(Particles, FadeOutAndClearAtASceneChange) {
    Particles p;
    p.create({.kind = EffectKind::Explosion, .size = EffectSize::Large, .position = {0, 0}});
    const auto& first = p.particles().front();
    // The opacity is taken as a number before the step, and front() is asked again afterwards,
    // because stepping may change or move what the reference points to.
    const double fresh = Particles::opacityNow(first);
    p.step();
    EXPECT_LT(Particles::opacityNow(p.particles().front()), fresh);
    p.clear();
    EXPECT_TRUE(p.particles().empty());
}

TEST(Particles, AFloodOfEffectsStaysBounded) {
    Particles p;
    for (int i = 0; i < 5000; ++i) p.create({.kind = EffectKind::Firework, .size = EffectSize::Large});
    // The limit is not exact: an overshoot of up to 200 particles is accepted.
    EXPECT_LE(p.particles().size(), Particles::kMaxParticles + 200);
    p.create({.kind = EffectKind::Explosion, .position = {NAN, 0}});
    for (const auto& q : p.particles()) ASSERT_TRUE(std::isfinite(q.position.x));
}

} // namespace
