// The asteroid field: the starting belts, the top-up, the shower timer and the
// sideways push of SetOrbit.

#include "core/geometry.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "tests/sim/point_mass_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

using sim::Asteroid_CO;
using sim::Create_objs;

std::vector<Asteroid_CO*> asteroids(core::World& world) {
    std::vector<Asteroid_CO*> out;
    world.forEach<Asteroid_CO>([&out](Asteroid_CO& a) { out.push_back(&a); });
    return out;
}

double distanceTo(const core::Instance& star, const core::Instance& body) {
    return core::pointDistance(star.centreOfMass(), {body.x, body.y});
}

bool isWhole(double value) { return std::abs(value - std::round(value)) < 1e-6; }

class Field : public ::testing::Test {
protected:
    test::PointMassWorld w;
};

// Three belts of ceil(n / 3) asteroids, all around one star, each at a whole
// distance in [w/4, w/2]; none of them earns score.
TEST_F(Field, StartingBeltsHaveThreeEqualPartsAroundOneStar) {
    struct Case {
        double numAsteroids;
        std::size_t expected;
    };
    for (const Case c : {Case{10, 12}, Case{20, 21}, Case{30, 30}, Case{50, 51}, Case{100, 102}}) {
        test::PointMassWorld f(7680, static_cast<std::uint64_t>(c.numAsteroids));
        const auto& star = f.addStar(3840, 3840);
        f.g().num_asteroids = c.numAsteroids;
        f.world().create<Create_objs>(0, 0);
        const auto made = asteroids(f.world());
        ASSERT_EQ(made.size(), c.expected) << "num_asteroids " << c.numAsteroids;
        std::multiset<long> distances;
        for (const Asteroid_CO* a : made) {
            const double d = distanceTo(star, *a);
            EXPECT_TRUE(isWhole(d)) << d;
            EXPECT_GE(d, 7680 / 4 - 1e-6);
            EXPECT_LE(d, 7680 / 2 + 1e-6);
            EXPECT_EQ(a->has_score, 0);
            EXPECT_EQ(a->obj_num, 10);
            distances.insert(std::lround(d));
        }
        // Asteroids of a belt share its distance: the belts are made in turn.
        for (std::size_t belt = 0; belt < 3; ++belt) {
            const std::size_t per = c.expected / 3;
            for (std::size_t i = 1; i < per; ++i)
                EXPECT_NEAR(distanceTo(star, *made[belt * per + i]), distanceTo(star, *made[belt * per]), 1e-6);
        }
    }
}

TEST_F(Field, AllThreeBeltsCircleTheSameOfSeveralStars) {
    const std::vector<core::Instance*> stars{&w.addStar(1000, 1000), &w.addStar(6000, 1500), &w.addStar(3000, 6500)};
    w.g().num_asteroids = 30;
    for (int round = 0; round < 6; ++round) {
        auto& field = w.world().create<Create_objs>(0, 0);
        std::set<std::size_t> centres;
        for (const Asteroid_CO* a : asteroids(w.world()))
            for (std::size_t s = 0; s < stars.size(); ++s)
                if (isWhole(distanceTo(*stars[s], *a)) && distanceTo(*stars[s], *a) >= 7680 / 4 - 1e-6) centres.insert(s);
        EXPECT_EQ(centres.size(), 1u);
        for (Asteroid_CO* a : asteroids(w.world())) a->destroy();
        field.destroy();
    }
}

// Counts the asteroids in its late update, which runs before the field's:
// what the field's top-up sees.
struct CountProbe : public core::KindOf<CountProbe, core::Instance, "CountProbe"> {
    std::size_t seen = 0;
    void onLateUpdate() override { seen = world().count<Asteroid_CO>(); }
};

std::vector<Asteroid_CO*> madeSince(core::World& world, const std::set<std::uint64_t>& before) {
    std::vector<Asteroid_CO*> out;
    for (Asteroid_CO* a : asteroids(world))
        if (!before.contains(a->id().raw())) out.push_back(a);
    return out;
}

std::set<std::uint64_t> idsOf(core::World& world) {
    std::set<std::uint64_t> ids;
    for (Asteroid_CO* a : asteroids(world)) ids.insert(a->id().raw());
    return ids;
}

// With 10 asteroids: 12 in the belts; the first late update counts fewer than
// 15 and adds 5 at w/2; the next counts 15 or more and adds nothing. (Belt
// asteroids placed on the same spot may have shattered one another in the
// frame's physics before the count.)
TEST_F(Field, FirstLateUpdateTopsUpOnce) {
    const auto& star = w.addStar(3840, 3840);
    auto& probe = w.world().create<CountProbe>(0, 0);
    w.world().create<Create_objs>(0, 0);
    ASSERT_EQ(w.world().count<Asteroid_CO>(), 12u);
    auto before = idsOf(w.world());
    w.h.run(1);
    EXPECT_LT(probe.seen, 15u);
    const auto added = madeSince(w.world(), before);
    ASSERT_EQ(added.size(), 5u);
    EXPECT_EQ(w.world().count<Asteroid_CO>(), probe.seen + 5);
    for (const Asteroid_CO* a : added) EXPECT_NEAR(distanceTo(star, *a), 7680 / 2, 1e-6);
    before = idsOf(w.world());
    w.h.run(1);
    EXPECT_GE(probe.seen, 15u);
    EXPECT_TRUE(madeSince(w.world(), before).empty());
}

TEST_F(Field, TopUpsRefillALossAndPickTheirStarAnew) {
    // Stars far enough inside that a batch at w/2 stays on the map.
    const std::vector<core::Instance*> stars{&w.addStar(2500, 2500), &w.addStar(5200, 2600), &w.addStar(3840, 5200)};
    w.world().create<Create_objs>(0, 0);
    w.h.run(1);
    std::set<std::size_t> centres;
    for (int loss = 0; loss < 12; ++loss) {
        for (Asteroid_CO* a : asteroids(w.world())) a->destroy();
        w.h.run(1);
        const auto made = asteroids(w.world());
        ASSERT_EQ(made.size(), 5u) << "one batch of ceil(10 / 2) per frame";
        for (std::size_t s = 0; s < stars.size(); ++s)
            if (std::abs(distanceTo(*stars[s], *made[0]) - 7680 / 2) < 1e-6) centres.insert(s);
    }
    EXPECT_GT(centres.size(), 1u);
}

TEST_F(Field, NoStarNoBeltsNoTopUps) {
    w.g().uset_asteroid_shower_time = 1;
    auto& field = w.world().create<Create_objs>(0, 0);
    EXPECT_EQ(field.alarm(Create_objs::kShowerAlarm), 30);
    w.h.run(40);
    EXPECT_EQ(w.world().count<Asteroid_CO>(), 0u);
    EXPECT_EQ(w.g().asteroid_mult, 1);
    EXPECT_EQ(field.alarm(Create_objs::kShowerAlarm), 0) << "a shower that finds no star does not re-arm";
}

// Counts what the alarm phase adds: asteroids present after the early update
// and after the alarms, frame by frame.
struct ShowerProbe : public core::KindOf<ShowerProbe, core::Instance, "ShowerProbe"> {
    struct Shower {
        long frame;
        std::size_t size;
        double mult;
        double interval;
    };
    std::vector<Shower> showers;
    std::size_t before = 0;
    const Create_objs* field = nullptr;
    void onEarlyUpdate() override { before = world().count<Asteroid_CO>(); }
    void onUpdate() override {
        const std::size_t now = world().count<Asteroid_CO>();
        if (now != before) showers.push_back({world().frame(), now - before, g().asteroid_mult, field->alarm2});
    }
};

TEST_F(Field, ShowersComeSoonerAndGrowUpToFourTimes) {
    struct Case {
        double delaySeconds;
        std::vector<long> gaps; // frames from the field's creation, then between showers
        std::vector<std::size_t> sizes;
    };
    const std::vector<Case> cases{
        {60, {1800, 1300, 800, 500, 500}, {10, 15, 20, 20, 20}},
        {20, {600, 500, 500}, {10, 15, 20}},
    };
    for (const Case& c : cases) {
        test::PointMassWorld f;
        f.addStar(3840, 3840);
        f.g().uset_asteroid_shower_time = c.delaySeconds;
        f.g().max_asteroids = 100000;
        auto& field = f.world().create<Create_objs>(0, 0);
        EXPECT_EQ(field.alarm2, c.delaySeconds * 30);
        auto& probe = f.world().create<ShowerProbe>(0, 0);
        probe.field = &field;
        const long start = f.h.game.frame();
        long total = 0;
        for (long gap : c.gaps) total += gap;
        f.h.run(static_cast<int>(total));
        ASSERT_EQ(probe.showers.size(), c.gaps.size()) << "delay " << c.delaySeconds;
        long at = start;
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            at += c.gaps[i];
            EXPECT_EQ(probe.showers[i].frame, at) << "shower " << i;
            EXPECT_EQ(probe.showers[i].size, c.sizes[i]) << "shower " << i;
            EXPECT_EQ(probe.showers[i].mult, std::min<double>(2 + i, 4)) << "shower " << i;
            const long next = i + 1 < c.gaps.size() ? c.gaps[i + 1] : 500;
            EXPECT_EQ(probe.showers[i].interval, next) << "shower " << i;
        }
    }
}

TEST_F(Field, ShowerRespectsTheCapButKeepsItsTimer) {
    w.addStar(3840, 3840);
    w.g().uset_asteroid_shower_time = 10;
    w.g().max_asteroids = 5; // the belts alone pass it
    auto& field = w.world().create<Create_objs>(0, 0);
    auto& probe = w.world().create<ShowerProbe>(0, 0);
    probe.field = &field;
    w.h.run(300);
    EXPECT_TRUE(probe.showers.empty());
    EXPECT_EQ(w.g().asteroid_mult, 2);
    EXPECT_EQ(field.alarm(Create_objs::kShowerAlarm), 500);
}

TEST_F(Field, NoShowerTimeMeansNoShowerEver) {
    w.addStar(3840, 3840);
    auto& field = w.world().create<Create_objs>(0, 0);
    EXPECT_EQ(field.alarm2, 0);
    EXPECT_EQ(field.alarm(Create_objs::kShowerAlarm), 0);
    auto& probe = w.world().create<ShowerProbe>(0, 0);
    probe.field = &field;
    w.h.run(2000);
    EXPECT_TRUE(probe.showers.empty());
    EXPECT_EQ(w.g().asteroid_mult, 1);
}

TEST_F(Field, ShowerWithTheStarGoneStopsForGood) {
    auto& star = w.addStar(3840, 3840);
    w.g().uset_asteroid_shower_time = 10;
    auto& field = w.world().create<Create_objs>(0, 0);
    w.g().planetList.clear();
    star.destroy();
    w.h.run(301);
    EXPECT_EQ(w.g().asteroid_mult, 1);
    EXPECT_EQ(field.alarm(Create_objs::kShowerAlarm), 0);
}

TEST_F(Field, AsteroidsAreTintedOnlyWhenObjectTintIsOn) {
    w.addStar(3840, 3840);
    w.g().c_objects = platform::makeColour(10, 200, 30);
    w.world().create<Create_objs>(0, 0);
    for (const Asteroid_CO* a : asteroids(w.world())) EXPECT_EQ(a->image_blend, platform::kNoTint);
    w.g().obj_colour = 1;
    const auto before = idsOf(w.world());
    w.h.run(1); // the top-up
    const auto added = madeSince(w.world(), before);
    ASSERT_EQ(added.size(), 5u);
    for (const Asteroid_CO* a : added) EXPECT_EQ(a->image_blend, platform::makeColour(10, 200, 30));
}

// ---- SetOrbit ----

class Orbit : public ::testing::Test {
protected:
    Asteroid_CO& place(double r, double theta, double mult) {
        sim::SetOrbit(w.world(), star.id(), r, theta, mult);
        return *asteroids(w.world()).back();
    }
    test::PointMassWorld w;
    test::PointMass& star = w.addStar(3840, 3840);
};

TEST_F(Orbit, PlacesClockwiseFromTheRight) {
    const auto& right = place(1000, 0, 1);
    EXPECT_NEAR(right.x, star.centreOfMass().x + 1000, 1e-6);
    EXPECT_NEAR(right.y, star.centreOfMass().y, 1e-6);
    const auto& below = place(1000, 90, 1);
    EXPECT_NEAR(below.x, star.centreOfMass().x, 1e-6);
    EXPECT_NEAR(below.y, star.centreOfMass().y + 1000, 1e-6);
    EXPECT_EQ(below.has_score, 0);
}

TEST_F(Orbit, AnAngleAboveAFullTurnActsAsTheSameAngleLess360) {
    // Two worlds, as the two asteroids would shatter each other on one spot.
    test::PointMassWorld other;
    const auto& star2 = other.addStar(3840, 3840);
    const auto& over = place(1500, 390, 20);
    sim::SetOrbit(other.world(), star2.id(), 1500, 30, 20);
    const auto& plain = *asteroids(other.world()).back();
    EXPECT_EQ(over.x, plain.x);
    EXPECT_EQ(over.y, plain.y);
    w.h.run(1);
    other.h.run(1);
    EXPECT_EQ(over.velocity().x, plain.velocity().x);
    EXPECT_EQ(over.velocity().y, plain.velocity().y);
    EXPECT_NE(over.velocity().x, 0);
}

TEST_F(Orbit, ADeadCentreCreatesNothing) {
    const core::InstanceId id = star.id();
    w.g().planetList.clear();
    star.destroy();
    sim::SetOrbit(w.world(), id, 1000, 0, 1);
    EXPECT_EQ(w.world().count<Asteroid_CO>(), 0u);
}

// The push is the star's attraction at that distance times mult, sideways:
// with mult 1 the asteroid gains as much speed sideways in its first frame as
// the star's pull gives it toward the star in the next.
TEST_F(Orbit, PushIsMultTimesTheAttractionAndPerpendicular) {
    struct Case {
        double mult;
        double sideways; // sign of the y velocity of an asteroid right of the star
    };
    for (const Case c : {Case{1, 1}, Case{40, 1}, Case{-40, -1}, Case{0, 0}}) {
        test::PointMassWorld f;
        auto& s = f.addStar(3840, 3840);
        sim::SetOrbit(f.world(), s.id(), 1000, 0, c.mult);
        auto& a = *asteroids(f.world()).back();
        ASSERT_GT(a.mass(), 0);
        f.h.run(1);
        const double push = a.velocity().y;
        EXPECT_NEAR(a.velocity().x, 0, 1e-9) << "mult " << c.mult;
        if (c.sideways == 0) {
            EXPECT_EQ(push, 0) << "no push at all";
        } else {
            EXPECT_EQ(push > 0, c.sideways > 0) << "mult " << c.mult;
        }
        f.h.run(1);
        const double pull = -a.velocity().x; // toward the star, on its left
        EXPECT_GT(pull, 0) << "mult " << c.mult;
        if (c.mult != 0) {
            EXPECT_NEAR(std::abs(push) / pull, std::abs(c.mult), 0.05 * std::abs(c.mult));
        }
    }
}

TEST_F(Orbit, WithoutAPushAnAsteroidFallsStraightIn) {
    auto& a = place(300, 200, 0);
    const double start = core::pointDistance(a.centreOfMass(), star.centreOfMass());
    w.h.run(60);
    const platform::Vec2 v = a.velocity();
    const platform::Vec2 toStar = star.centreOfMass() - a.centreOfMass();
    const double cross = v.x * toStar.y - v.y * toStar.x;
    EXPECT_NEAR(cross / (std::hypot(v.x, v.y) * std::hypot(toStar.x, toStar.y)), 0, 1e-3);
    EXPECT_LT(core::pointDistance(a.centreOfMass(), star.centreOfMass()), start);
}

// A belt asteroid's push is tiny next to the speed of a circular orbit, but it
// is kept: the asteroid never comes to rest (no sleeping body loses it).
TEST_F(Orbit, ASlowPushIsKeptFrameAfterFrame) {
    auto& a = place(3000, 0, 100);
    w.h.run(1);
    const double push = a.velocity().y;
    ASSERT_GT(push, 0);
    for (int frame = 0; frame < 90; ++frame) {
        w.h.run(1);
        ASSERT_GT(a.velocity().y, 0.9 * push) << "frame " << frame;
    }
}

} // namespace
