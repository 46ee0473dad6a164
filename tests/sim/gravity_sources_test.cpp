// The vectorised gravity step against a plain loop over the registries, on a
// random scene: the same force on every body (to the sums' float precision),
// the same scoring calls, and sources that die part-way through a late update
// stop pulling at once.

#include "core/geometry.h"
#include "sim/score_zones.h"
#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/gravity.h"
#include "sim/gravity_sources.h"
#include "sim/stars.h"
#include "tests/sim/point_mass_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using core::IdList;
using core::Vec2;
using sim::HasGravity_PO;

// The gravity step as the rules give it, one source at a time: GravityAB for
// each, the scoring calls interleaved, the sum applied once. Returns the force
// (and the sum of the terms' sizes, the scale of its round-off); nothing when
// all six lists are empty.
struct PlainResult {
    Vec2 force;
    double scale = 0;
};
std::optional<PlainResult> plainStep(HasGravity_PO& body) {
    const core::GameGlobals& g = body.g();
    if (g.planetList.empty() && g.obj1List.empty() && g.obj2List.empty() && g.obj3List.empty() &&
        g.obj4List.empty() && g.obj5List.empty())
        return std::nullopt;
    const double mass = body.mass();
    const Vec2 at = body.centreOfMass();
    const bool scores = core::isSet(body.has_score);
    PlainResult out;
    auto pull = [&](const core::Instance& source) {
        const Vec2 f = sim::pullComponents(sim::GravityAB(mass, at.x, at.y, source));
        out.force = out.force + f;
        out.scale += std::abs(f.x) + std::abs(f.y);
    };
    const std::size_t s = g.planetList.size();
    const std::size_t t = g.obj3List.size();
    for (std::size_t p = 0; p < s; ++p) {
        const core::Instance& star = *body.world().get(g.planetList[p]);
        pull(star);
        if (scores) sim::ScoreZones(body, star, p, body.obj_num);
    }
    auto bodies = [&](const IdList& list, std::optional<std::size_t> base) {
        for (std::size_t p = 0; p < list.size(); ++p) {
            const core::Instance* source = body.world().get(list[p]);
            if (source == nullptr || source == &body) continue;
            pull(*source);
            if (base && scores && core::pointDistance(at, source->centreOfMass()) < 250)
                sim::ScoreZones(body, *source, *base + p, body.obj_num);
        }
    };
    bodies(g.obj1List, std::nullopt);
    bodies(g.obj2List, std::nullopt);
    bodies(g.obj3List, s);
    bodies(g.obj4List, s + t);
    bodies(g.obj5List, s + t);
    return out;
}

// Runs both steps on every body and compares; the plain step's scoring is
// undone before the vectorised one runs, so both start from the same state.
struct Comparer {
    int compared = 0;
    void compareAll(core::World& world, core::GameGlobals& g) {
        std::vector<HasGravity_PO*> bodies;
        world.forEach<HasGravity_PO>([&bodies](HasGravity_PO& b) { bodies.push_back(&b); });
        for (HasGravity_PO* body : bodies) compare(*body, g);
    }
    void compare(HasGravity_PO& body, core::GameGlobals& g) {
        const std::vector<std::uint8_t> sectors = body.sectors;
        const double score = g.game_score;
        const auto plain = plainStep(body);
        const std::vector<std::uint8_t> plainSectors = body.sectors;
        const double plainScore = g.game_score;
        body.sectors = sectors;
        g.game_score = score;
        const auto fast = sim::gravityStep(body);
        ASSERT_EQ(fast.has_value(), plain.has_value());
        EXPECT_EQ(body.sectors, plainSectors) << core::kindName(body.kind());
        EXPECT_EQ(g.game_score, plainScore);
        ++compared;
        if (!plain) return;
        const double tolerance = 1e-5 * plain->scale; // the kernel sums in floats
        EXPECT_NEAR(fast->x, plain->force.x, tolerance) << core::kindName(body.kind());
        EXPECT_NEAR(fast->y, plain->force.y, tolerance) << core::kindName(body.kind());
    }
};

// Compares in its own late update, where the step keeps its snapshot of the
// sources between bodies; half-way it does `halfWay` (kills a source,
// registers one), after which the bodies still alive must feel it at once.
struct LateChecker : public core::KindOf<LateChecker, core::Instance, "LateChecker"> {
    Comparer comparer;
    std::function<void()> halfWay;
    void onLateUpdate() override {
        std::vector<HasGravity_PO*> bodies;
        world().forEach<HasGravity_PO>([&bodies](HasGravity_PO& b) { bodies.push_back(&b); });
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i == bodies.size() / 2 && halfWay) halfWay();
            if (bodies[i]->alive()) comparer.compare(*bodies[i], g());
        }
    }
};

// Stars, registered bodies of every kind (some dead, some near others),
// asteroids and comets at random places. Returns a registered body to kill.
core::InstanceId buildRandomScene(test::PointMassWorld& w, std::uint64_t seed) {
    core::Random r(seed);
    core::World& world = w.world();
    auto& g = w.g();
    auto somewhere = [&] { return Vec2{r.randomRange(500, 7000), r.randomRange(500, 7000)}; };
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = somewhere();
        world.create<sim::planet01_O>(p.x, p.y);
    }
    const Vec2 p = somewhere();
    world.create<sim::BlackHole>(p.x, p.y);
    std::vector<sim::HasGravity_PO*> registered;
    auto enrol = [&](sim::HasGravity_PO& b, IdList& list, bool centre) {
        list.push_back(b.id());
        if (centre) g.num_orbitors += 1;
        registered.push_back(&b);
    };
    for (int i = 0; i < 30; ++i) {
        // Every third body close to the one before, within scoring range.
        const Vec2 at = i % 3 == 0 && !registered.empty()
                            ? registered.back()->centreOfMass() + Vec2{r.randomRange(-150, 150), r.randomRange(-150, 150)}
                            : somewhere();
        switch (i % 5) {
        case 0: enrol(world.create<sim::Object01_CO>(at.x, at.y), g.obj1List, false); break;
        case 1: enrol(world.create<sim::Object02_CO>(at.x, at.y), g.obj2List, false); break;
        case 2: enrol(world.create<sim::Object03_CO>(at.x, at.y), g.obj3List, true); break;
        case 3: enrol(world.create<sim::Object04_CO>(at.x, at.y), g.obj4List, true); break;
        case 4: enrol(world.create<sim::Satelite_CO>(at.x, at.y), g.obj5List, false); break;
        }
        registered.back()->obj_num = std::array<double, 5>{0, 1, 2, 3, 8}[i % 5];
    }
    for (int i = 0; i < 40; ++i) {
        const Vec2 at = somewhere();
        world.create<sim::Asteroid_CO>(at.x, at.y).has_score = 0;
    }
    for (int i = 0; i < 5; ++i) {
        const Vec2 at = somewhere();
        auto& comet = world.create<sim::Commet_CO>(at.x, at.y);
        comet.obj_num = 9;
    }
    // Dead entries stay in their lists.
    registered[7]->destroy();
    registered[13]->destroy();
    return registered[20]->id();
}

TEST(VectorisedGravity, VectorisedStepEqualsThePlainLoop) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        test::PointMassWorld w(7680, seed);
        const core::InstanceId victim = buildRandomScene(w, seed);
        // Outside the late update: the sources are read afresh for every body.
        Comparer between;
        between.compareAll(w.world(), w.g());
        EXPECT_EQ(between.compared, static_cast<int>(w.world().count<HasGravity_PO>())); // debris included
        // Inside it, with the snapshot kept between bodies and a source dying
        // half-way.
        auto& checker = w.world().create<LateChecker>(0, 0);
        checker.halfWay = [&w, victim] {
            if (core::Instance* v = w.world().get(victim)) v->destroy();
        };
        w.h.run(1);
        EXPECT_FALSE(w.world().exists(victim));
        EXPECT_GT(checker.comparer.compared, 60);
        // And a few frames on, after the bodies have moved and met.
        w.h.run(20);
        EXPECT_GT(checker.comparer.compared, 60 * 20);
    }
}

TEST(VectorisedGravity, ABodyRegisteredPartWayPullsTheBodiesAfterIt) {
    test::PointMassWorld w(7680, 5);
    buildRandomScene(w, 5);
    w.h.run(1); // the bodies' first steps are behind them
    auto& checker = w.world().create<LateChecker>(0, 0);
    const core::InstanceId newcomer = w.world().create<sim::Object02_CO>(3000, 3000).id();
    w.g().obj2List.reserve(w.g().obj2List.size() + 1); // the list grows without moving
    checker.halfWay = [&w, newcomer] { w.g().obj2List.push_back(newcomer); };
    w.h.run(1);
    EXPECT_GT(checker.comparer.compared, 60);
}

// The steps taken ahead on the pool, with 3000 asteroids made half-way
// through the late update: the world's lists move while pieces may still be
// reading them, and every step after that still finds what is its own.
TEST(VectorisedGravity, PooledStepsHoldWhileTheListsMoveUnderThem) {
    test::PointMassWorld w(7680, 6);
    buildRandomScene(w, 6);
    sim::setGravityOptions(w.world(), {.threads = 4, .spread = sim::Spread::Always});
    w.h.run(1);
    auto& checker = w.world().create<LateChecker>(0, 0);
    int moves = 0;
    checker.halfWay = [&w, &moves] {
        for (int i = 0; i < 3000; ++i) {
            const auto* before = w.world().syncedBodies().data();
            w.world().create<sim::Asteroid_CO>(100 + 40 * (i % 60), 100 + 40 * (i / 60)).has_score = 0;
            moves += w.world().syncedBodies().data() != before ? 1 : 0;
        }
    };
    w.h.run(1);
    EXPECT_GT(moves, 0);
    EXPECT_GT(checker.comparer.compared, 60);
    w.h.run(3); // and the frames after, with the newcomers among the bodies
    EXPECT_GT(checker.comparer.compared, 3 * 3000);
}

// Moves a body after the steps were taken ahead, then compares its step: it
// must be taken where the body now is, not where it was read.
struct Mover : public core::KindOf<Mover, core::Instance, "Mover"> {
    Comparer comparer;
    std::vector<core::InstanceId> moved;
    void onLateUpdate() override {
        for (const core::InstanceId id : moved) {
            auto* body = static_cast<HasGravity_PO*>(world().get(id));
            if (body == nullptr) continue;
            body->setPhysicsPosition(body->centreOfMass() + Vec2{-333, 271});
            comparer.compare(*body, g());
        }
    }
};

TEST(VectorisedGravity, ABodyMovedAfterTheStepsWereTakenIsSummedWhereItIs) {
    test::PointMassWorld w(7680, 4);
    buildRandomScene(w, 4);
    auto& mover = w.world().create<Mover>(0, 0);
    w.world().forEach<sim::Object03_CO>([&](sim::Object03_CO& b) { mover.moved.push_back(b.id()); });
    w.world().forEach<sim::Asteroid_CO>([&](sim::Asteroid_CO& b) {
        if (mover.moved.size() < 12) mover.moved.push_back(b.id());
    });
    w.h.run(3);
    EXPECT_GT(mover.comparer.compared, 2 * 12); // a few may be swallowed on the way
}

// Tells, in its late update, whether the steps' batch stands and from which
// snapshot; then moves an asteroid, if it is given one.
struct BatchWatch : public core::KindOf<BatchWatch, core::Instance, "BatchWatch"> {
    core::InstanceId nudged;
    bool stood = false;
    std::uint64_t epoch = 0;
    void onLateUpdate() override {
        const auto& sources = world().scratch<sim::GravitySources>();
        stood = sources.standingBatch(world()) != nullptr;
        epoch = sources.epoch();
        if (core::Instance* asteroid = world().get(nudged))
            asteroid->setPhysicsPosition(asteroid->centreOfMass() + Vec2{5, 5});
    }
};

// The steps are taken as the late update begins, before any instance's
// step; when an instance ahead of the bodies changes the physics world, the
// first body's step takes them again, and the rest take from that batch
// rather than each going the long way.
TEST(VectorisedGravity, TheStepsAreTakenAsTheLateUpdateBeginsAndAgainAfterAChange) {
    // Here and now, and on the pool (where the early batch's pieces are
    // still being summed when it is dropped).
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        test::PointMassWorld w;
        sim::setGravityOptions(w.world(), {.threads = threads, .spread = sim::Spread::Always});
        auto& ahead = w.world().create<BatchWatch>(0, 0);
        w.addStar(3840, 3840);
        // Far from the star and from each other: nothing meets in these frames.
        for (int i = 0; i < 8; ++i) {
            auto& body = w.world().create<sim::Object01_CO>(1000 + 700 * i, 1000);
            w.g().obj1List.push_back(body.id());
        }
        core::InstanceId last;
        for (int i = 0; i < 400; ++i) {
            auto& asteroid = w.world().create<sim::Asteroid_CO>(500 + 150 * (i % 40), 5000 + 150 * (i / 40));
            asteroid.has_score = 0;
            last = asteroid.id();
        }
        auto& behind = w.world().create<BatchWatch>(0, 0);
        w.h.run(2);
        EXPECT_TRUE(ahead.stood);
        EXPECT_TRUE(behind.stood);
        EXPECT_EQ(behind.epoch, ahead.epoch);

        ahead.nudged = last;
        w.h.run(3);
        EXPECT_TRUE(ahead.stood); // (before it nudged)
        EXPECT_TRUE(behind.stood);
        EXPECT_EQ(behind.epoch, ahead.epoch + 1);
    }
}

// Asks, after the bodies' steps, what the batch took for each of them.
struct TakenWatch : public core::KindOf<TakenWatch, core::Instance, "TakenWatch"> {
    int found = 0, wrong = 0;
    void onLateUpdate() override {
        const auto& sources = world().scratch<sim::GravitySources>();
        world().forEach<HasGravity_PO>([&](HasGravity_PO& body) {
            sim::GravitySources::BodyPull pull;
            if (!sources.standingPull(body, pull)) return;
            ++found;
            wrong += pull.zones.has_value() == body.isAsteroid() ? 1 : 0;
        });
    }
};

// The batch cuts long stretches of asteroids (a piece's worth and more) and
// clusters of scoring bodies into pieces, past instances of other kinds: it
// takes every body, with bearings for the scoring bodies and none for the
// asteroids.
TEST(VectorisedGravity, TheBatchTakesEveryBodyBearingsForTheScoringOnly) {
    test::PointMassWorld w;
    w.addStar(3840, 3840);
    std::size_t place = 0;
    auto somewhere = [&place] {
        ++place;
        return Vec2{300.0 + 60 * static_cast<double>(place % 120), 300.0 + 60 * static_cast<double>(place / 120)};
    };
    auto bodies = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const Vec2 at = somewhere();
            w.g().obj1List.push_back(w.world().create<sim::Object01_CO>(at.x, at.y).id());
        }
    };
    auto asteroids = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const Vec2 at = somewhere();
            w.world().create<sim::Asteroid_CO>(at.x, at.y).has_score = 0;
        }
    };
    bodies(3);
    asteroids(61); // the first piece fills up with asteroids
    asteroids(200);
    bodies(20);
    w.world().create<BatchWatch>(0, 0);
    asteroids(64);
    bodies(1);
    asteroids(130);
    auto& watch = w.world().create<TakenWatch>(0, 0);
    w.h.run(2);
    EXPECT_EQ(watch.found, 2 * static_cast<int>(w.world().count<HasGravity_PO>()));
    EXPECT_EQ(watch.wrong, 0);
}

TEST(VectorisedGravity, NoListsNoForceOneOwnEntryZeroForce) {
    test::PointMassWorld w;
    auto& lone = w.world().create<sim::Object01_CO>(1000, 1000);
    EXPECT_FALSE(sim::gravityStep(lone).has_value());
    w.g().obj1List.push_back(lone.id());
    const auto own = sim::gravityStep(lone);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->x, 0);
    EXPECT_EQ(own->y, 0);
}

} // namespace
