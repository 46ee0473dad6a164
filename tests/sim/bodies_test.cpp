// Orbiting bodies: masses, quadrant-flag lists, contact wear, debris, leaving
// the world and the off-view marker.

#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/stars.h"
#include "tests/sim/sim_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using core::Kind;
using platform::EffectSize;
using platform::Sound;

// A comet stand-in: the comet's own create handler and shape live elsewhere;
// everything else it inherits, which is what these tests look at.
std::vector<sim::Asteroid_CO*> asteroids(core::World& world) {
    // Gathers pointers in the order forEach visits. Tests below index the result as creation order
    // (debris[0] is the first piece made), and the pointers hold only until a frame's sweep frees
    // the object.
    std::vector<sim::Asteroid_CO*> out;
    world.forEach<sim::Asteroid_CO>([&](sim::Asteroid_CO& a) { out.push_back(&a); });
    return out;
}

// Searches the whole record of sounds, so it tells neither how often nor when a sound was played.
// Call forgetOutputs() first if sounds from the setup must not count.
bool played(const test::HeadlessGame& h, Sound sound) {
    const auto& p = h.audio.played();
    return std::any_of(p.begin(), p.end(), [&](const auto& s) { return s.sound == sound; });
}

// ---- creation ----

struct MassCase {
    Kind kind;
    // A pointer to member, so one test body can overwrite and read back a different mass global
    // for each kind.
    double core::GameGlobals::*global;
    double mass;
    // GoogleTest finds this friend by argument-dependent lookup and prints the kind's name in
    // failure messages instead of the struct's raw bytes.
    friend void PrintTo(const MassCase& c, std::ostream* os) { *os << core::kindName(c.kind); }
};

// GoogleTest accepts only letters, digits and underscores in a case name, and the names must
// differ within a suite. Kind names such as Object01_CO meet both rules as long as each kind has
// one row.
template <class Case>
std::string kindCaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(core::kindName(info.param.kind));
}

class NewBody : public ::testing::TestWithParam<MassCase> {};

// Returns the base type so that one test can handle each kind. A kind without a branch here falls
// through to an asteroid, so a new kind needs its own line or its tests will quietly run on the
// wrong body.
sim::HasGravity_PO& makeBody(test::SimWorld& s, Kind kind, double x, double y) {
    if (kind == sim::Object01_CO::kKind) return s.make<sim::Object01_CO>(x, y);
    if (kind == sim::Object02_CO::kKind) return s.make<sim::Object02_CO>(x, y);
    if (kind == sim::Object03_CO::kKind) return s.make<sim::Object03_CO>(x, y);
    if (kind == sim::Object04_CO::kKind) return s.make<sim::Object04_CO>(x, y);
    if (kind == sim::Satelite_CO::kKind) return s.make<sim::Satelite_CO>(x, y);
    return s.make<sim::Asteroid_CO>(x, y);
}

TEST_P(NewBody, HasTheStartMassOfItsKindAndStoresIt) {
    const MassCase c = GetParam();
    test::SimWorld s;
    // If creation did not store the mass, the global would still hold 1 and the comparison below
    // would fail. A value that was already right would hide that.
    s.g().*c.global = 1; // anything but the real mass
    sim::HasGravity_PO& body = makeBody(s, c.kind, 1000, 1000);
    EXPECT_EQ(body.mass(), c.mass);
    EXPECT_DOUBLE_EQ(s.g().*c.global, body.mass());
    EXPECT_EQ(body.has_score, 1);
    EXPECT_EQ(body.obj_health, 10);
    EXPECT_EQ(body.obj_num, 0);
}

// Each row pairs a kind with the global it must write and the mass expected there. A changed shape
// or density shows up here first.
INSTANTIATE_TEST_SUITE_P(Kinds, NewBody,
                         ::testing::Values(MassCase{sim::Object01_CO::kKind, &core::GameGlobals::p01_mass, 306},
                                           MassCase{sim::Object02_CO::kKind, &core::GameGlobals::p02_mass, 2070},
                                           MassCase{sim::Object03_CO::kKind, &core::GameGlobals::p03_mass, 21744},
                                           MassCase{sim::Object04_CO::kKind, &core::GameGlobals::p04_mass, 466636},
                                           MassCase{sim::Satelite_CO::kKind, &core::GameGlobals::p08_mass, 30075}),
                         kindCaseName<MassCase>);

TEST(NewBody, AsteroidIsLightAndHasNoFlags) {
    test::SimWorld s;
    const double masses = s.g().p01_mass + s.g().p02_mass;
    sim::Asteroid_CO& a = s.make<sim::Asteroid_CO>(1000, 1000);
    // The sum is taken before the asteroid exists and compared afterwards: unlike the kinds in the
    // table above, an asteroid must leave these two globals as they were.
    EXPECT_GT(a.mass(), 0);
    EXPECT_LT(a.mass(), s.g().p01_mass / 5);
    EXPECT_EQ(a.obj_num, 10);
    EXPECT_TRUE(a.sectors.empty());
    EXPECT_EQ(s.g().p01_mass + s.g().p02_mass, masses);
}

TEST(Sectors, StartWithOneGroupPerRegisteredCentreAndGrowToTheCount) {
    test::SimWorld s;
    s.make<sim::planet01_O>(4000, 4000);
    const core::InstanceId gone{0x12345678}; // a destroyed body still listed
    // Ids are counted without being looked up, so dead and duplicate ones still take a group: one
    // star, two entries in obj3List and one in obj4List make 4 centres, each with 4 flags, or 16
    // in all.
    s.g().obj3List = {gone, gone};
    s.g().obj4List = {gone};
    sim::Object01_CO& body = s.make<sim::Object01_CO>(1000, 1000);
    EXPECT_EQ(body.sectors, std::vector<std::uint8_t>(4 * 4, 0));

    // The flags are resized during the frame, not when the count changes: 6 centres give 24 flags
    // after one run. Lowering the count to 2 must leave all 24, since the vector only grows.
    s.g().num_orbitors = 6; // centres made since, or a star gone meanwhile
    s.run();
    EXPECT_EQ(body.sectors.size(), 4u * 6);
    s.g().num_orbitors = 2; // never shrinks
    s.run();
    EXPECT_EQ(body.sectors.size(), 4u * 6);
    sim::Asteroid_CO& a = s.make<sim::Asteroid_CO>(2000, 1000);
    a.has_score = 0; // as every creator of asteroids sets it
    s.run();
    EXPECT_TRUE(a.sectors.empty());
}

// ---- contacts ----

TEST(Contact, TwoHeavyBodiesDestroyEachOtherInOneContact) {
    test::SimWorld s;
    auto& a = s.make<sim::Object04_CO>(3000, 1000);
    auto& b = s.make<sim::Object04_CO>(3060, 1000); // radii 32: 4 px of overlap
    for (auto* body : {&a, &b}) {
        // A partner of this kind costs 10 health in the Wear table below, so starting from 9 a
        // single contact is enough to finish either body.
        body->obj_health = 9;
        // Both get the same velocity, so they do not move relative to each other and the overlap
        // is still there when the frame looks for contacts. It is also the velocity that the
        // debris scales.
        body->setVelocity({0, 300});
    }
    s.forgetOutputs();
    s.run();
    EXPECT_EQ(s.world().count<sim::Object04_CO>(), 0u);
    const auto debris = asteroids(s.world());
    ASSERT_EQ(debris.size(), 60u);
    double fastest = 0;
    for (const auto* piece : debris) {
        const core::Vec2 v = piece->velocity();
        // Each axis: the body's own velocity times a factor in [-2, 2].
        EXPECT_LE(std::abs(v.y), 2 * 300 * 1.01);
        fastest = std::max(fastest, std::abs(v.y));
        EXPECT_EQ(piece->obj_health, 1);
        EXPECT_EQ(piece->has_score, 0);
    }
    // The upper bound alone would also pass if the factors stayed within [-1, 1]; this check shows
    // that the wider range is really used.
    EXPECT_GT(fastest, 300); // some factor beyond 1 among 60
    // Thirty pieces each, made in turn: first around a, then around b.
    for (std::size_t k = 0; k < debris.size(); ++k) {
        // Piece k starts at most k px to the right of its body, as BodyEnd checks, so a's pieces
        // start no further than 3029 and b's no nearer than 3060. The midpoint 3030 tells the two
        // groups apart.
        if (k < 30)
            EXPECT_LT(debris[k]->x, 3030) << k;
        else
            EXPECT_GT(debris[k]->x, 3030) << k;
    }
    // xv and yv carry a dying body's velocity to its debris. They must be back at zero afterwards,
    // or a later body that ends without setting them would pass on this speed.
    EXPECT_EQ(s.g().xv, 0);
    EXPECT_EQ(s.g().yv, 0);
    // 74 is the haptic value that the BodyEnd table expects for this kind; finding it twice shows
    // that each body went through its end once.
    EXPECT_EQ(std::count(s.h.haptics.effects().begin(), s.h.haptics.effects().end(), 74), 2);
}

TEST(Contact, SmallPlanetsWearDownOverTwoFrames) {
    test::SimWorld s;
    auto& a = s.make<sim::Object01_CO>(1000, 1000);
    auto& b = s.make<sim::Object01_CO>(1000, 1040);
    a.obj_health = b.obj_health = 1;
    // Handlers are called by hand, so the losses are exact: a goes 1, 0.5, 0 over two contacts
    // while b stops at 0.5 after one. Halves are exact in binary, which allows plain equality.
    a.onContact(b);
    b.onContact(a);
    EXPECT_EQ(a.obj_health, 0.5);
    a.onContact(b);
    EXPECT_EQ(a.obj_health, 0);
    const core::InstanceId aId = a.id(), bId = b.id(); // the sweep frees what was destroyed
    // Reaching zero health does not remove the body inside the handler; the next frame does. Only
    // a is at zero, so b survives.
    s.run();
    EXPECT_FALSE(s.world().exists(aId));
    EXPECT_TRUE(s.world().exists(bId));
    EXPECT_EQ(s.g().ixmax, 1);
}

struct WearCase {
    Kind partner;
    double loss;
    platform::Colour flash;
    friend void PrintTo(const WearCase& c, std::ostream* os) { *os << core::kindName(c.partner); }
};

class Wear : public ::testing::TestWithParam<WearCase> {};

TEST_P(Wear, LosesTheTableAmountAndFlashes) {
    const WearCase c = GetParam();
    test::SimWorld s;
    auto& body = s.make<sim::Object02_CO>(1000, 1000);
    // 20 is twice the largest loss in the table, so the body keeps at least 10 health and no case
    // strays into the handling of an exhausted body.
    body.obj_health = 20;
    // makeBody has no branch for a comet and would return an asteroid, so the comet is made here.
    // The partner stands far from the body because the contact is delivered by hand, without a
    // frame.
    sim::HasGravity_PO& partner = c.partner == sim::Commet_CO::kKind ? s.make<sim::Commet_CO>(2000, 2000)
                                                                : makeBody(s, c.partner, 2000, 2000);
    // Stops a case whose partner kind has no handler, so that it fails for that reason and not as
    // a puzzling unchanged health.
    ASSERT_TRUE(body.hasContactHandlerFor(c.partner));
    s.forgetOutputs();
    body.onContact(partner);
    EXPECT_DOUBLE_EQ(body.obj_health, 20 - c.loss);
    ASSERT_EQ(s.h.effects.created().size(), 1u);
    const auto& e = s.h.effects.created()[0];
    EXPECT_EQ(e.kind, platform::EffectKind::Explosion);
    EXPECT_EQ(e.size, EffectSize::Small);
    EXPECT_EQ(e.colour, c.flash);
    EXPECT_EQ(e.position, (core::Vec2{body.x, body.y}));
    EXPECT_FALSE(e.below);
}

// The body is an Object02_CO in each row, so loss and flash vary with the partner alone.
// Object03_CO is the one partner whose flash is grey.
INSTANTIATE_TEST_SUITE_P(Partners, Wear,
                         ::testing::Values(WearCase{sim::Object01_CO::kKind, 0.5, platform::kWhite},
                                           WearCase{sim::Object02_CO::kKind, 1.5, platform::kWhite},
                                           WearCase{sim::Object03_CO::kKind, 5, platform::makeColour(128, 128, 128)},
                                           WearCase{sim::Object04_CO::kKind, 10, platform::kWhite},
                                           WearCase{sim::Satelite_CO::kKind, 7, platform::kWhite},
                                           WearCase{sim::Commet_CO::kKind, 1, platform::kWhite}),
                         [](const ::testing::TestParamInfo<WearCase>& info) {
                             return std::string(core::kindName(info.param.partner));
                         });

TEST(Contact, AnExhaustedBodyLeavesOnlyTheListOfItsOwnKind) {
    test::SimWorld s;
    auto& body = s.make<sim::Object01_CO>(1000, 1000);
    auto& small = s.make<sim::Object01_CO>(1100, 1000);
    auto& medium = s.make<sim::Object02_CO>(1200, 1000);
    // The same id stands on both sides of the body's own, so the test can tell that removal goes
    // by id and keeps the other entries, duplicates included.
    s.g().obj1List = {small.id(), body.id(), small.id()};
    s.g().obj2List = {medium.id()};
    body.obj_health = 0;
    s.forgetOutputs();
    // An exhausted body takes itself off a list only when it touches a partner of its own kind.
    // After this contact its id is still in obj1List; the contact with small removes it.
    body.onContact(medium); // not of that kind: the list stays
    EXPECT_EQ(s.g().obj2List, core::IdList{medium.id()});
    EXPECT_EQ(s.g().obj1List.size(), 3u);
    body.onContact(small);
    EXPECT_EQ(s.g().obj1List, (core::IdList{small.id(), small.id()}));
    EXPECT_EQ(body.obj_health, 0); // no further loss
    // Both contacts flash, although neither costs any health.
    EXPECT_EQ(s.h.effects.created().size(), 2u);
}

struct AsteroidHitCase {
    double room;
    double score;
    friend void PrintTo(const AsteroidHitCase& c, std::ostream* os) { *os << "scene " << c.room; }
};

class AsteroidHit : public ::testing::TestWithParam<AsteroidHitCase> {};

TEST_P(AsteroidHit, ShattersTheAsteroidAndScoresOutsideTheFirstGame) {
    test::SimWorld s;
    s.g().room_select = GetParam().room;
    auto& body = s.make<sim::Object01_CO>(1000, 1000);
    // The loss of 0.25 is taken in full, leaving -0.15: health is not clamped at zero, and code
    // that looks for an exhausted body must allow for negative values.
    body.obj_health = 0.1; // no test of the health left
    auto& rock = s.make<sim::Asteroid_CO>(1000, 1030);
    s.forgetOutputs();
    body.onContact(rock);
    // The handler destroys the rock at once, but the object can still be read here because no
    // frame has run to sweep it.
    EXPECT_FALSE(rock.alive());
    EXPECT_DOUBLE_EQ(body.obj_health, 0.1 - 0.25);
    EXPECT_EQ(s.g().game_score, GetParam().score);
    // Unlike the partners in the Wear table, an asteroid causes no flash; the tiny explosion sound
    // is the only cue checked.
    EXPECT_TRUE(s.h.effects.created().empty());
    EXPECT_TRUE(played(s.h, Sound::tiny_explosion));
}

// Scene 2 is the one row where the hit earns nothing; the wear and the sound are expected there as
// well.
INSTANTIATE_TEST_SUITE_P(Scenes, AsteroidHit,
                         ::testing::Values(AsteroidHitCase{1, 20}, AsteroidHitCase{2, 0}, AsteroidHitCase{3, 20},
                                           AsteroidHitCase{4, 20}),
                         [](const ::testing::TestParamInfo<AsteroidHitCase>& info) {
                             // The cast matters: std::to_string of the double 1 gives "1.000000",
                             // and GoogleTest rejects a case name with a dot in it.
                             return "Scene" + std::to_string(static_cast<int>(info.param.room));
                         });

TEST(Contact, TouchingAsteroidsTheFirstToRunDestroysTheOther) {
    test::SimWorld s;
    const core::InstanceId first = s.make<sim::Asteroid_CO>(1000, 1000).id();
    const core::InstanceId second = s.make<sim::Asteroid_CO>(1000, 1010).id();
    s.run();
    ASSERT_TRUE(s.world().exists(first));
    EXPECT_FALSE(s.world().exists(second));
    // One contact costs the survivor 0.25, from 10 to 9.75. The second asteroid is gone before it
    // can answer, so the 20 points are given once and not twice.
    EXPECT_DOUBLE_EQ(s.world().find<sim::Asteroid_CO>(first)->obj_health, 9.75);
    EXPECT_EQ(s.g().game_score, 20);
}

// ---- the end ----

struct EndCase {
    Kind kind;
    int debris;
    Sound sound;
    int haptic;
    EffectSize size;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << core::kindName(c.kind); }
};

class BodyEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(BodyEnd, BreaksIntoItsDebrisWithItsSoundAndExplosions) {
    const EndCase c = GetParam();
    test::SimWorld s;
    sim::HasGravity_PO& body = makeBody(s, c.kind, 2000, 1500);
    s.forgetOutputs();
    // The whole end happens inside destroy(): sound, haptic, explosions and debris are all checked
    // without running a frame. That is also why the debris still lies exactly where it was made.
    body.destroy();
    ASSERT_EQ(s.h.audio.played().size(), 1u);
    EXPECT_EQ(s.h.audio.played()[0].sound, c.sound);
    EXPECT_EQ(s.h.audio.played()[0].priority, 1);
    EXPECT_EQ(s.h.haptics.effects(), std::vector<int>{c.haptic});
    const auto& fx = s.h.effects.created();
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0].size, c.size);
    EXPECT_EQ(fx[0].colour, platform::makeColour(255, 255, 128));
    // The order of the two explosions counts: the first sits on the body, the second is shifted by
    // one pixel on each axis.
    EXPECT_EQ(fx[0].position, (core::Vec2{2000, 1500}));
    EXPECT_EQ(fx[1].colour, platform::makeColour(255, 128, 0));
    EXPECT_EQ(fx[1].position, (core::Vec2{2001, 1501}));
    const auto debris = asteroids(s.world());
    ASSERT_EQ(debris.size(), static_cast<std::size_t>(c.debris));
    EXPECT_EQ(debris[0]->x, 2000); // piece 0 on the body
    EXPECT_EQ(debris[0]->y, 1500);
    // The possible offset grows with the index: piece k lies 0 to k px right of and below the
    // body. Piece 9 of an Object03_CO, for example, is somewhere in 2000 to 2009 on x.
    for (std::size_t k = 0; k < debris.size(); ++k) {
        EXPECT_GE(debris[k]->x, 2000);
        EXPECT_LE(debris[k]->x, 2000 + static_cast<double>(k));
        EXPECT_GE(debris[k]->y, 1500);
        EXPECT_LE(debris[k]->y, 1500 + static_cast<double>(k));
        EXPECT_EQ(debris[k]->obj_num, 10);
    }
    // The body may still be read after destroy() because it is freed only by a frame's sweep, and
    // none has run.
    EXPECT_TRUE(body.sectors.empty());
}

// Columns are kind, pieces of debris, sound, haptic and size of the first explosion. The two
// smallest kinds share sound and haptic and differ only in debris and size.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BodyEnd,
    ::testing::Values(EndCase{sim::Object01_CO::kKind, 1, Sound::small_explosion, 47, EffectSize::Small},
                      EndCase{sim::Object02_CO::kKind, 3, Sound::small_explosion, 47, EffectSize::Medium},
                      EndCase{sim::Object03_CO::kKind, 10, Sound::medium_explosion, 74, EffectSize::Large},
                      EndCase{sim::Object04_CO::kKind, 30, Sound::medium_explosion, 74, EffectSize::Large},
                      EndCase{sim::Satelite_CO::kKind, 20, Sound::medium_explosion, 74, EffectSize::Large}),
    kindCaseName<EndCase>);

struct TintCase {
    double on;
    double colour;
    platform::Colour tint;
    friend void PrintTo(const TintCase& c, std::ostream* os) { *os << "on " << c.on << " colour " << c.colour; }
};

class DebrisTint : public ::testing::TestWithParam<TintCase> {};

TEST_P(DebrisTint, FollowsTheSecondObjectColour) {
    test::SimWorld s;
    s.g().obj_colour2 = GetParam().on;
    s.g().c_objects2 = GetParam().colour;
    s.make<sim::Object02_CO>(2000, 1500).destroy();
    for (const auto* piece : asteroids(s.world())) EXPECT_EQ(piece->image_blend, GetParam().tint);
}

// With the switch off, the colour 255 must be ignored. With it on, 0 has to arrive as 0 and not be
// taken for an unset colour. 983280 is 0x0F00F0, whose outer bytes differ, so swapped channels
// would show.
INSTANTIATE_TEST_SUITE_P(Settings, DebrisTint,
                         ::testing::Values(TintCase{0, 255, platform::kNoTint}, TintCase{1, 0, 0},
                                           TintCase{1, 16777215, 16777215}, TintCase{1, 983280, 983280}),
                         [](const ::testing::TestParamInfo<TintCase>& info) {
                             return std::string(info.param.on > 0.5 ? "Tinted" : "Off") + "_" +
                                    std::to_string(static_cast<long>(info.param.colour));
                         });

TEST(BodyEnd, DebrisOfABodyThatLeftTheWorldTakesTheLastXvYv) {
    test::SimWorld s;
    // A comet or asteroid destroyed for lack of health leaves its velocity.
    auto& rock = s.make<sim::Asteroid_CO>(3000, 3000);
    rock.obj_health = 0;
    rock.setVelocity({0, -400});
    const core::InstanceId rockId = rock.id();
    // The test depends on the rock ending before this body within the same frame: the rock leaves
    // (0, -400) in xv and yv, and the body's debris then picks it up.
    const core::InstanceId body = s.make<sim::Object02_CO>(-10, 2000).id(); // outside the world
    s.run();
    EXPECT_FALSE(s.world().exists(rockId));
    EXPECT_FALSE(s.world().exists(body));
    const auto debris = asteroids(s.world());
    // Three pieces are the share of an Object02_CO, so the rock itself added none.
    ASSERT_EQ(debris.size(), 3u);
    for (const auto* piece : debris) {
        // Each axis is scaled separately, so an x velocity of 0 stays 0 whatever the factor, while
        // y may reach 2 * 400 = 800 either way, plus 1% slack.
        EXPECT_EQ(piece->velocity().x, 0);
        EXPECT_LE(std::abs(piece->velocity().y), 800 * 1.01);
    }
    EXPECT_EQ(s.g().yv, 0);
}

TEST(BodyEnd, CometLeavesNoDebrisAndKeepsXvYv) {
    test::SimWorld s;
    s.g().xv = 5;
    auto& comet = s.make<sim::Commet_CO>(1000, 1000);
    // Filled by hand so that the empty check after destroy() proves the flags were cleared.
    comet.sectors.assign(8, 1);
    s.forgetOutputs();
    comet.destroy();
    EXPECT_TRUE(comet.sectors.empty());
    ASSERT_EQ(s.h.audio.played().size(), 1u);
    EXPECT_EQ(s.h.audio.played()[0].sound, Sound::tiny_explosion);
    EXPECT_TRUE(s.h.haptics.effects().empty());
    EXPECT_TRUE(s.h.effects.created().empty());
    EXPECT_EQ(s.world().count<sim::Asteroid_CO>(), 0u);
    // With no debris made, xv is not reset, in contrast to the bodies above whose end brings it
    // back to zero.
    EXPECT_EQ(s.g().xv, 5);
}

// ---- leaving the world ----

TEST(LeavingTheWorld, BodiesAtTheEdgeAsteroidsAQuarterBeyond) {
    test::SimWorld s;
    const double w = test::SimWorld::kSize;
    const core::InstanceId out = s.make<sim::Object01_CO>(w + 1, 500).id();
    const core::InstanceId edge = s.make<sim::Object01_CO>(w, 600).id(); // exactly on the edge is inside
    // Asteroids may stray a quarter of the world's size past any edge. The two rocks stand 10 px
    // either side of that limit, one on the left and one at the bottom, so both axes are covered.
    const core::InstanceId nearRock = s.make<sim::Asteroid_CO>(-w / 4 + 10, 500).id();
    const core::InstanceId farRock = s.make<sim::Asteroid_CO>(500, w + w / 4 + 10).id();
    s.forgetOutputs();
    s.run();
    EXPECT_FALSE(s.world().exists(out));
    EXPECT_TRUE(s.world().exists(edge));
    EXPECT_TRUE(s.world().exists(nearRock));
    EXPECT_FALSE(s.world().exists(farRock));
    // The body's sound and its one piece of debris; nothing for the asteroid,
    // whose asteroid_off_map (set on its way out, and freed with it) silences
    // its destroy sound.
    ASSERT_EQ(s.h.audio.played().size(), 1u);
    EXPECT_EQ(s.h.audio.played()[0].sound, Sound::small_explosion);
    // The two are the near rock and the piece left by the body. That piece starts just past the
    // edge where bodies end, but well within the wider margin for asteroids.
    EXPECT_EQ(s.world().count<sim::Asteroid_CO>(), 2u);
}

// ---- off-view marker ----

TEST(OffView, MarkerSitsOnTheViewBorderNearestTheBody) {
    test::SimWorld s;
    // The view spans 1000 to 3000 on x and 1000 to 2000 on y, which gives the clamped positions
    // below: (4000, 3000) becomes (3000, 2000) and (500, 1250) becomes (1000, 1250).
    s.world().view = {1000, 1000, 2000, 1000, 250, 125};
    auto& inside = s.make<sim::Object02_CO>(1000, 1500); // on the left edge
    auto& belowRight = s.make<sim::Object03_CO>(4000, 3000);
    auto& left = s.make<sim::Satelite_CO>(500, 1250);
    auto& rock = s.make<sim::Asteroid_CO>(100, 100);
    s.run();
    EXPECT_EQ(inside.off_view, 0);
    EXPECT_EQ(belowRight.off_view, 1);
    EXPECT_EQ(left.off_view, 1);
    // The rock is outside the view too, yet it is not flagged: asteroids get no marker.
    EXPECT_EQ(rock.off_view, 0);
    // A marker is frame 1 of the body's own sprite, so filtering on the frame separates markers
    // from the other sprites drawn. They come in the order the bodies were made.
    std::vector<platform::headless::DrawnItem> markers;
    for (const auto& item : s.h.renderer.items())
        if (item.type == platform::headless::DrawnItem::Type::Sprite && item.frame == 1) markers.push_back(item);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].sprite, platform::SpriteId::Object03_S);
    EXPECT_NEAR(markers[0].position.x, 3000, 1e-3);
    EXPECT_NEAR(markers[0].position.y, 2000, 1e-3);
    EXPECT_EQ(markers[1].sprite, platform::SpriteId::Satelite_S);
    EXPECT_NEAR(markers[1].position.x, 1000, 1e-3);
    EXPECT_NEAR(markers[1].position.y, 1250, 1e-3);
}

} // namespace
