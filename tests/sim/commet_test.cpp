// The comet: its body, its wear near stars and its tail.

#include "core/geometry.h"
#include "sim/commet.h"
#include "sim/commet_tail.h"
#include "tests/sim/point_mass_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Vec2;
using platform::headless::DrawnItem;
using sim::Commet_CO;

constexpr double kFps = 30;
constexpr double kStartMass = 200 * 450.0 / 1024; // density 200 over 450 square pixels at 32 px/m

class Comet : public ::testing::Test {
protected:
    Commet_CO& comet() { return *c; }
    // A star whose centre of mass lies `offset` from the comet's.
    test::PointMass& starAt(Vec2 offset) {
        const Vec2 at = c->centreOfMass() + offset;
        return w.addStar(at.x, at.y);
    }
    // Sets the comet moving at `perFrame` world units per frame along +x.
    void moveAt(double perFrame) { c->setVelocity({perFrame * kFps, 0}); }
    const DrawnItem* tailDrawn() const {
        for (const DrawnItem& item : w.h.renderer.items())
            if (item.type == DrawnItem::Type::Line) return &item;
        return nullptr;
    }
    double density() const { return c->fixtureDensity(c->commet_fix); }

    test::PointMassWorld w;
    Commet_CO* c = &w.world().create<Commet_CO>(3000, 3000);
};

TEST_F(Comet, IsAMovableBodyWithTheMassOfItsPolygon) {
    EXPECT_NEAR(comet().mass(), kStartMass, 1e-3);
    EXPECT_EQ(w.g().p05_mass, comet().mass());
    EXPECT_EQ(density(), 200);
    EXPECT_EQ(comet().obj_health, 0.75);
    EXPECT_EQ(comet().obj_num, 0);
    EXPECT_EQ(comet().has_score, 1);
    EXPECT_EQ(comet().sprite(), platform::SpriteId::Commet_S);
    // A push moves it: it is not a kinematic body.
    comet().applyForceAtCentre({300, 0});
    w.h.run(1);
    EXPECT_GT(comet().velocity().x, 0);
}

TEST_F(Comet, SectorsHoldFourFlagsPerRegisteredCentre) {
    w.addStar(500, 500);
    w.addStar(6000, 500);
    w.g().obj3List.push_back(core::InstanceId{}); // entries of dead bodies count
    w.g().obj4List.push_back(core::InstanceId{});
    const auto& second = w.world().create<Commet_CO>(4000, 4000);
    EXPECT_EQ(second.sectors, std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(comet().sectors.empty());
}

// One star 1000 away: a comet at 10 units per frame has L = 30 and, with the
// single star's weight of 1/2, a tail 15 long pointing away from the star.
TEST_F(Comet, TailPointsAwayFromOneStar) {
    struct Case {
        Vec2 star;       // offset of the star from the comet
        double perFrame; // speed
        double density;  // the comet's current density (its mass follows)
        Vec2 tail;
    };
    const Case cases[] = {
        {{1000, 0}, 10, 200, {-15, 0}},
        {{1000, 0}, 20, 200, {-30, 0}},
        {{1000, 0}, 10, 100, {-30, 0}}, // half the mass: twice as long
        {{0, -1000}, 10, 200, {0, 15}}, // star above: tail straight down
        {{0, 1000}, 10, 200, {0, -15}}, // star below: straight up
        {{-600, 800}, 10, 200, {9, -12}},
    };
    for (const Case& k : cases) {
        test::PointMassWorld f;
        auto& comet = f.world().create<Commet_CO>(3000, 3000);
        const Vec2 at = comet.centreOfMass() + k.star;
        const auto& star = f.addStar(at.x, at.y);
        comet.setVelocity({k.perFrame * kFps, 0});
        comet.setFixtureDensity(comet.commet_fix, k.density);
        const auto [magnitude, d] = sim::CommetTail(star, comet);
        EXPECT_NEAR(d, 1000, 1e-3);
        EXPECT_NEAR(magnitude, 2 * std::hypot(k.tail.x, k.tail.y), 1e-3);
        const Vec2 tail = sim::tailVector(comet);
        EXPECT_NEAR(tail.x, k.tail.x, 1e-3) << k.star.x << "," << k.star.y;
        EXPECT_NEAR(tail.y, k.tail.y, 1e-3) << k.star.x << "," << k.star.y;
    }
}

// Stars 100 and 300 away weigh 0.75 and 0.25.
TEST_F(Comet, NearerOfTwoStarsPullsTheTailHarder) {
    starAt({-100, 0}); // left: pushes the tail right
    starAt({0, -300}); // above: pushes it down
    moveAt(10);
    const Vec2 tail = sim::tailVector(comet());
    EXPECT_NEAR(tail.x, 0.75 * 30, 1e-3);
    EXPECT_NEAR(tail.y, 0.25 * 30, 1e-3);
}

TEST_F(Comet, BackDrawDrawsTheTailFromTheCentreOfMass) {
    starAt({2000, 0});
    moveAt(12);
    w.h.run(1);
    const DrawnItem* line = tailDrawn();
    ASSERT_NE(line, nullptr);
    const Vec2 from = comet().centreOfMass();
    const Vec2 tail = sim::tailVector(comet());
    EXPECT_EQ(line->space, platform::Space::World);
    EXPECT_NEAR(line->position.x, from.x, 1e-9);
    EXPECT_NEAR(line->position.y, from.y, 1e-9);
    EXPECT_NEAR(line->end.x, from.x + tail.x, 1e-9);
    EXPECT_NEAR(line->end.y, from.y + tail.y, 1e-9);
    EXPECT_LT(tail.x, -10);
    EXPECT_EQ(line->xscale, 5);
    EXPECT_EQ(line->colour, 16711680);
    EXPECT_EQ(line->colour2, 16744448);
    // The tail is drawn before the comet's own image.
    bool lineSeen = false;
    for (const DrawnItem& item : w.h.renderer.items()) {
        if (item.type == DrawnItem::Type::Line) lineSeen = true;
        if (item.type == DrawnItem::Type::Sprite && item.sprite == platform::SpriteId::Commet_S) {
            EXPECT_TRUE(lineSeen);
            break;
        }
    }
}

TEST_F(Comet, NoStarNoWearNoTail) {
    moveAt(25);
    w.h.run(3);
    EXPECT_EQ(density(), 200);
    EXPECT_EQ(tailDrawn(), nullptr);
    EXPECT_EQ(sim::tailVector(comet()).x, 0);
}

// Each star's step starts from the density the previous one set:
// 200 - 200 * 0.5 = 100, then 200 - 100 * 0.5 = 150.
TEST_F(Comet, WearChainsFromStarToStar) {
    struct Case {
        int stars;
        double density;
    };
    for (const Case k : {Case{1, 100}, Case{2, 150}}) {
        test::PointMassWorld f;
        auto& comet = f.world().create<Commet_CO>(3000, 3000);
        // k = v / d = 0.5 for each star.
        comet.setVelocity({20 * kFps, 0});
        const Vec2 at = comet.centreOfMass();
        f.addStar(at.x, at.y - 40);
        if (k.stars == 2) f.addStar(at.x, at.y + 40);
        f.h.run(1);
        EXPECT_NEAR(comet.fixtureDensity(comet.commet_fix), k.density, 1e-6) << k.stars << " stars";
        EXPECT_NEAR(comet.mass(), kStartMass * k.density / 200, 1e-3);
    }
}

TEST_F(Comet, SettlesWhereWearAndRecoveryBalance) {
    // Held at 400 from one star at 100 units per frame: k = 0.25 every frame,
    // and the density settles at 200 / (1 + k).
    const Vec2 start{comet().x, comet().y};
    starAt({0, 400});
    for (int i = 0; i < 60; ++i) {
        comet().setPhysicsPosition(start);
        moveAt(100);
        w.h.run(1);
    }
    EXPECT_NEAR(density(), 200 / 1.25, 1e-6);
}

TEST_F(Comet, RacingPastAStarWearsItAway) {
    starAt({0, -30});
    moveAt(30); // k = 1: the density falls to 0
    w.h.run(1);
    EXPECT_NEAR(density(), 0, 1e-9);
    EXPECT_TRUE(comet().alive());
    const core::InstanceId id = comet().id();
    w.h.run(1);
    EXPECT_FALSE(w.world().exists(id)) << "destroyed once its mass is no longer positive";
}

// A comet exactly on a star's centre of mass: that star gives no wear and no
// tail direction, and nothing turns into NaN or infinity.
TEST_F(Comet, ZeroDistanceStaysFinite) {
    for (const bool moving : {false, true}) {
        test::PointMassWorld f;
        auto& comet = f.world().create<Commet_CO>(3000, 3000);
        const Vec2 at = comet.centreOfMass();
        const auto& star = f.addStar(at.x, at.y);
        ASSERT_EQ(sim::CommetTail(star, comet)[1], 0);
        if (moving) comet.setVelocity({300, 0});
        const Vec2 none = sim::tailVector(comet);
        EXPECT_EQ(none.x, 0);
        EXPECT_EQ(none.y, 0);
        f.h.game.runFrame(); // wear runs before the physics moves the comet off the centre
        EXPECT_TRUE(std::isfinite(comet.fixtureDensity(comet.commet_fix)));
        EXPECT_EQ(comet.fixtureDensity(comet.commet_fix), 200);
        EXPECT_TRUE(std::isfinite(comet.x) && std::isfinite(comet.y));
        for (const DrawnItem& item : f.h.renderer.items())
            if (item.type == DrawnItem::Type::Line) {
                EXPECT_TRUE(std::isfinite(item.end.x) && std::isfinite(item.end.y));
            }
    }
}

// With one star elsewhere and another on the comet's centre, the far star's
// direction alone shapes the tail.
TEST_F(Comet, AStarOnTheCentreLeavesTheOtherStarsTail) {
    starAt({0, 0});
    starAt({500, 0});
    moveAt(10);
    const Vec2 tail = sim::tailVector(comet());
    // S = 0 + 500; the far star weighs (500 - 500) / 500 = 0.
    EXPECT_EQ(tail.x, 0);
    EXPECT_EQ(tail.y, 0);
    starAt({0, 500});
    const Vec2 three = sim::tailVector(comet());
    // S = 1000; each far star weighs 0.5 and pulls its own way.
    EXPECT_NEAR(three.x, -15, 1e-3);
    EXPECT_NEAR(three.y, -15, 1e-3);
}

} // namespace
