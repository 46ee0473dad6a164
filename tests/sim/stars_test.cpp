// Stars: swallowing, stages and their looks, the burst, leaving the world and
// the "GAME OVER" anchor.

#include "core/game_over_anchor.h"
#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/stars.h"
#include "tests/sim/sim_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <numbers>
#include <vector>

namespace {

using core::Kind;
using platform::EffectSize;
using S = platform::SpriteId;

// Kind is a run-time value while make needs the type at compile time, so each kind is matched by
// hand. A kind that isn't listed falls through to planet01_O, so a new star kind needs its own
// line here. The world owns the star; the reference lasts only until the star is destroyed and
// swept.
sim::Star& makeStar(test::SimWorld& s, Kind kind, double x, double y) {
    if (kind == sim::RedGiant::kKind) return s.make<sim::RedGiant>(x, y);
    if (kind == sim::RedDwarf::kKind) return s.make<sim::RedDwarf>(x, y);
    if (kind == sim::WhiteDwarf::kKind) return s.make<sim::WhiteDwarf>(x, y);
    if (kind == sim::BlackHole::kKind) return s.make<sim::BlackHole>(x, y);
    return s.make<sim::planet01_O>(x, y);
}

// Reads the density of the star's physics fixture, which grows with what it swallows. The field
// star.density is a different value: the Swallow test checks that it stays 17000 after a contact.
double density(const sim::Star& star) { return star.fixtureDensity(star.star_fix); }

// ---- creation and looks ----

TEST(Star, RegistersItselfAsAnOrbitCentre) {
    test::SimWorld s;
    auto& a = s.make<sim::planet01_O>(2000, 2000);
    auto& b = s.make<sim::WhiteDwarf>(5000, 2000);
    // Both lists hold the stars in order of creation, and the entries at one index belong to the
    // same star.
    EXPECT_EQ(s.g().planetList, (core::IdList{a.id(), b.id()}));
    EXPECT_EQ(s.g().fix_ids, (std::vector<platform::FixtureId>{a.star_fix, b.star_fix}));
    EXPECT_EQ(s.g().num_orbitors, 2);
    EXPECT_EQ(a.density, 17000);
    EXPECT_EQ(a.type, 0);
    // A new planet01_O weighs about 1.3e5: 17000 over a 50 px circle.
    EXPECT_NEAR(a.mass(), 17000 * std::numbers::pi * (50.0 / 32) * (50.0 / 32), 1e-6 * a.mass());
    EXPECT_DOUBLE_EQ(b.image_xscale, 1.5); // art drawn for radius 50
}

// One row per star kind: the type it must report after its first frame, the sprite it shows for
// its first 90 frames and the one it shows from the 91st.
struct LookCase {
    Kind kind;
    double stage;
    S firstLook;
    S laterLook;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << core::kindName(c.kind); }
};

class StarLook : public ::testing::TestWithParam<LookCase> {};

// For planet01_O both looks are the same sprite, so that row checks that nothing changes; the
// other four see a real switch.
TEST_P(StarLook, EntersItsStageInItsFirstLateUpdateAndSettles90FramesLater) {
    const LookCase c = GetParam();
    test::SimWorld s;
    sim::Star& star = makeStar(s, c.kind, 4000, 4000);
    s.run();
    EXPECT_EQ(star.type, c.stage);
    EXPECT_EQ(star.sprite(), c.firstLook);
    // With the first frame this makes 90, the last one that still shows the first look. The single
    // run after it is the 91st, so being off by one frame either way fails the test.
    s.run(89);
    EXPECT_EQ(star.sprite(), c.firstLook);
    s.run();
    EXPECT_EQ(star.sprite(), c.laterLook);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StarLook,
                         ::testing::Values(LookCase{sim::planet01_O::kKind, 0, S::planet01_S, S::planet01_S},
                                           LookCase{sim::RedGiant::kKind, 1, S::Star_M, S::RedGiant2_S},
                                           LookCase{sim::RedDwarf::kKind, 2, S::RedGiant_M, S::RedGiant_S},
                                           LookCase{sim::WhiteDwarf::kKind, 3, S::WhiteDwarf_M, S::WhiteDwarf_S},
                                           LookCase{sim::BlackHole::kKind, 4, S::BlackHole_M, S::BlackHole2_S}),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                             // The kind is the whole test name, and names must be unique within
                             // the suite, so a second row for the same kind would need a longer
                             // name.
                             return std::string(core::kindName(info.param.kind));
                         });

// The centres are 80 px apart and the radii add up to 82, so the two overlap from the start and
// the contact falls in the first frame.
TEST(Star, OneHeavyBodyTakesItStraightToStage2) {
    test::SimWorld s;
    auto& star = s.make<sim::planet01_O>(4000, 4000);
    s.make<sim::Object04_CO>(4080, 4000); // radii 50 and 32: touching
    std::vector<double> types;
    for (int f = 0; f < 100; ++f) {
        s.run();
        // The stage is recorded after every frame, so a stop at stage 1 between 0 and 2 would show
        // up in the list, not just a wrong final stage.
        types.push_back(star.type);
        if (f == 0) {
            EXPECT_EQ(s.world().count<sim::Object04_CO>(), 0u);
            // 17000 of its own plus 500000 for the heavy body.
            EXPECT_EQ(density(star), 517000);
            EXPECT_EQ(star.sprite(), S::RedGiant_M);
        }
    }
    EXPECT_EQ(std::count(types.begin(), types.end(), 1), 0);
    EXPECT_EQ(star.type, 2);
    // 100 frames are enough to pass the 90 for which the first look is held.
    EXPECT_EQ(star.sprite(), S::RedGiant_S);
}

TEST(Star, BlackHoleBurstsOnTheSecondHeavyBody) {
    test::SimWorld s;
    auto& hole = s.make<sim::BlackHole>(4000, 4000);
    const core::InstanceId holeId = hole.id(); // freed by the sweep once it bursts
    // 120 px apart against radii adding up to 132, so they touch in the first frame. The second
    // body is placed equally far away on the other side.
    s.make<sim::Object04_CO>(4120, 4000); // radius 100 and 32
    s.run();
    EXPECT_EQ(density(hole), 1750000);
    EXPECT_EQ(hole.type, 4);
    s.run(5); // the heavy body's debris is swallowed too
    // Must come before the density is read again: if the hole had already burst, the reference to
    // it would be dangling.
    ASSERT_TRUE(s.world().exists(holeId));
    // Shows that the first body and its debris alone stay under the burst limit, so the burst
    // below is due to the second body.
    ASSERT_LT(density(hole), sim::kStarBurstDensity);
    s.make<sim::Object04_CO>(3880, 4000);
    s.run();
    EXPECT_FALSE(s.world().exists(holeId));
    EXPECT_TRUE(s.g().planetList.empty());
}

// Ten bodies sit on a ring of radius 95, just inside the 50 + 48 = 98 px at which they touch the
// star, so all the contacts come in one frame. Their sum of 517000 equals that of one heavy body,
// and the stage must come out the same.
TEST(Star, SeveralContactsInOneFrameDecideOneStage) {
    test::SimWorld s;
    auto& star = s.make<sim::planet01_O>(4000, 4000);
    for (int k = 0; k < 10; ++k) {
        const double a = k * 2 * std::numbers::pi / 10;
        s.make<sim::Object03_CO>(4000 + 95 * std::cos(a), 4000 + 95 * std::sin(a)); // radius 48
    }
    s.run();
    EXPECT_EQ(s.world().count<sim::Object03_CO>(), 0u);
    EXPECT_EQ(density(star), 17000 + 10 * 50000);
    EXPECT_EQ(star.type, 2);
    EXPECT_EQ(star.sprite(), S::RedGiant_M); // stage 1's look never shown
}

// ---- swallowing ----

struct Blast {
    // What one explosion must look like. Its expected position is the offset added to the
    // partner's position if atPartner is set, else to the star's.
    EffectSize size;
    platform::Colour colour;
    core::Vec2 at; // offset from the star, or from the partner
    bool atPartner;
    bool below;
};

struct SwallowCase {
    Kind partner;
    // Density the star's fixture must gain, on top of its initial 17000.
    double added;
    std::vector<Blast> blasts; // the star's own, in order, after the partner's
    friend void PrintTo(const SwallowCase& c, std::ostream* os) { *os << core::kindName(c.partner); }
};

class Swallow : public ::testing::TestWithParam<SwallowCase> {};

constexpr platform::Colour kOrange = platform::makeColour(255, 128, 0);
constexpr platform::Colour kLightYellow = platform::makeColour(255, 255, 128);

// The handler is called directly, with no physics step, so the partner can stand far away at
// (1000, 1000). That distance shows which of the two bodies an explosion was placed on.
TEST_P(Swallow, DestroysThePartnerAddsItsDensityAndExplodes) {
    const SwallowCase c = GetParam();
    test::SimWorld s;
    auto& star = s.make<sim::planet01_O>(4000, 4000);
    sim::HasGravity_PO* partner = nullptr;
    // The partner is made through its concrete type. The last branch takes any kind not named
    // before it as an asteroid, so a new row in the table needs a branch here as well.
    if (c.partner == sim::Object01_CO::kKind) partner = &s.make<sim::Object01_CO>(1000, 1000);
    else if (c.partner == sim::Object02_CO::kKind) partner = &s.make<sim::Object02_CO>(1000, 1000);
    else if (c.partner == sim::Object03_CO::kKind) partner = &s.make<sim::Object03_CO>(1000, 1000);
    else if (c.partner == sim::Object04_CO::kKind) partner = &s.make<sim::Object04_CO>(1000, 1000);
    else if (c.partner == sim::Satelite_CO::kKind) partner = &s.make<sim::Satelite_CO>(1000, 1000);
    else if (c.partner == sim::Commet_CO::kKind) partner = &s.make<sim::Commet_CO>(1000, 1000);
    else partner = &s.make<sim::Asteroid_CO>(1000, 1000);
    // Calling onContact by hand does not show that the star listens for this kind, so that is
    // checked separately.
    ASSERT_TRUE(star.hasContactHandlerFor(c.partner));
    s.forgetOutputs();
    star.onContact(*partner);
    EXPECT_FALSE(partner->alive());
    EXPECT_EQ(star.density, 17000);
    EXPECT_EQ(density(star), 17000 + c.added);
    const auto& fx = s.h.effects.created();
    // Also guards the subtraction below, which is unsigned and would wrap round if there were
    // fewer effects than expected.
    ASSERT_GE(fx.size(), c.blasts.size());
    // Other partners may add explosions of their own first, so the star's are the last ones: with
    // 5 effects and 2 expected blasts, checking starts at index 3. For an asteroid the expected
    // blasts come first, so it starts at 0.
    const std::size_t first = c.partner == sim::Asteroid_CO::kKind ? 0 : fx.size() - c.blasts.size();
    for (std::size_t i = 0; i < c.blasts.size(); ++i) {
        const Blast& b = c.blasts[i];
        const auto& e = fx[first + i];
        EXPECT_EQ(e.kind, platform::EffectKind::Explosion);
        EXPECT_EQ(e.size, b.size) << i;
        EXPECT_EQ(e.colour, b.colour) << i;
        // For example, an offset of {3, 3} means (4003, 4003) on the star but (1003, 1003) on the
        // partner.
        EXPECT_EQ(e.position, (b.atPartner ? core::Vec2{1000, 1000} : core::Vec2{4000, 4000}) + b.at) << i;
        EXPECT_EQ(e.below, b.below) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Partners, Swallow,
    ::testing::Values(
        SwallowCase{sim::Object01_CO::kKind, 500, {{EffectSize::Small, platform::kWhite, {0, 0}, true, false}}},
        SwallowCase{sim::Object02_CO::kKind, 5000, {{EffectSize::Medium, platform::kWhite, {0, 0}, false, true}}},
        SwallowCase{sim::Object03_CO::kKind, 50000, {{EffectSize::Large, platform::kWhite, {0, 0}, false, false}}},
        SwallowCase{sim::Object04_CO::kKind, 500000, {{EffectSize::Large, platform::kWhite, {0, 0}, false, false}}},
        SwallowCase{sim::Satelite_CO::kKind,
                    80000,
                    {{EffectSize::Small, kOrange, {0, 0}, false, false},
                     {EffectSize::Small, kLightYellow, {3, 3}, false, false}}},
        SwallowCase{sim::Commet_CO::kKind,
                    700,
                    {{EffectSize::Small, kOrange, {0, 0}, false, false},
                     {EffectSize::Small, kLightYellow, {3, 3}, false, false}}},
        SwallowCase{sim::Asteroid_CO::kKind,
                    500,
                    {{EffectSize::Small, kOrange, {0, 0}, true, false},
                     {EffectSize::Small, kLightYellow, {3, 3}, true, false}}}),
    [](const ::testing::TestParamInfo<SwallowCase>& info) { return std::string(core::kindName(info.param.partner)); });

// ---- the burst ----

struct BurstTintCase {
    // The values on and objects go into the globals obj_colour and c_objects before the burst;
    // tint is the blend each piece must then have.
    Kind kind;
    double on;
    double objects;
    platform::Colour tint;
    friend void PrintTo(const BurstTintCase& c, std::ostream* os) {
        *os << core::kindName(c.kind) << " on " << c.on << " c_objects " << c.objects;
    }
};

class Burst : public ::testing::TestWithParam<BurstTintCase> {};

TEST_P(Burst, Makes100UnscoredAsteroidsTintedFromTheKind) {
    const BurstTintCase c = GetParam();
    test::SimWorld s;
    s.g().obj_colour = c.on;
    s.g().c_objects = c.objects;
    // A second star that must survive: it shows that the burst takes only its own id out of
    // planetList.
    auto& other = s.make<sim::planet01_O>(1000, 1000);
    sim::Star& star = makeStar(s, c.kind, 4000, 3000);
    const double orbitors = s.g().num_orbitors;
    s.forgetOutputs();
    star.destroy();
    EXPECT_EQ(s.g().planetList, core::IdList{other.id()});
    // Unlike planetList, fix_ids keeps the entry of the burst star, and num_orbitors does not go
    // down either. After a burst the indices of planetList and fix_ids therefore need not match.
    EXPECT_EQ(s.g().fix_ids.size(), 2u);
    EXPECT_EQ(s.g().num_orbitors, orbitors);
    const auto& fx = s.h.effects.created();
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0].size, EffectSize::Large);
    EXPECT_EQ(fx[0].colour, kLightYellow);
    EXPECT_EQ(fx[1].colour, kOrange);
    EXPECT_EQ(fx[1].position, (core::Vec2{4001, 3001}));
    ASSERT_EQ(s.h.audio.played().size(), 1u);
    EXPECT_EQ(s.h.audio.played()[0].sound, platform::Sound::large_explosion);
    EXPECT_EQ(s.h.haptics.effects(), std::vector<int>{82});
    std::vector<sim::Asteroid_CO*> pieces;
    s.world().forEach<sim::Asteroid_CO>([&](sim::Asteroid_CO& a) { pieces.push_back(&a); });
    ASSERT_EQ(pieces.size(), 100u);
    EXPECT_EQ(pieces[0]->x, 4000);
    EXPECT_EQ(pieces[0]->y, 3000);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const auto* p = pieces[k];
        // Piece k may lie up to k px from the star on each axis, so the first sits exactly on it
        // and the last at most 99 px away.
        EXPECT_LE(std::abs(p->x - 4000), static_cast<double>(k));
        EXPECT_LE(std::abs(p->y - 3000), static_cast<double>(k));
        EXPECT_EQ(p->has_score, 0);
        EXPECT_EQ(p->obj_num, 10);
        EXPECT_EQ(p->obj_health, 1);
        // The limit is 500 on each axis, with 0.01 to spare for rounding.
        EXPECT_LE(std::abs(p->velocity().x), 500.01);
        EXPECT_LE(std::abs(p->velocity().y), 500.01);
        EXPECT_EQ(p->image_blend, c.tint);
    }
}

INSTANTIATE_TEST_SUITE_P(Tints, Burst,
                         ::testing::Values(BurstTintCase{sim::planet01_O::kKind, 0, 16777215, platform::kNoTint},
                                           BurstTintCase{sim::planet01_O::kKind, 1, 0, 983280},
                                           BurstTintCase{sim::planet01_O::kKind, 1, 16777215,
                                                         platform::makeColour(15, 255, 240)},
                                           BurstTintCase{sim::RedDwarf::kKind, 1, 0, 16711935},
                                           BurstTintCase{sim::BlackHole::kKind, 1, 16777215, 0}),
                         [](const ::testing::TestParamInfo<BurstTintCase>& info) {
                             const BurstTintCase& c = info.param;
                             // planet01_O appears in three rows, so the kind alone would not be a
                             // unique name. The cast to long drops the decimals, as a test name
                             // may not contain a point.
                             return std::string(core::kindName(c.kind)) + (c.on > 0.5 ? "_Tinted_" : "_Off_") +
                                    std::to_string(static_cast<long>(c.objects));
                         });

// The star starts 8 px beyond the left edge and bursts in the first frame. Only its id is kept,
// since the star itself is gone by the time of the checks.
TEST(Star, LeavingTheWorldBurstsAndTheAnchorStaysOutside) {
    test::SimWorld s;
    const core::InstanceId star = s.make<sim::planet01_O>(-8, 4000).id();
    s.run();
    EXPECT_FALSE(s.world().exists(star));
    EXPECT_TRUE(s.g().planetList.empty());
    EXPECT_EQ(s.world().count<sim::Asteroid_CO>(), 100u);
    // The anchor keeps the star's own position and is not pulled back to the edge of the world.
    EXPECT_EQ(s.g().gmo_posx, -8);
    EXPECT_EQ(s.g().gmo_posy, 4000);
}

// ---- the "GAME OVER" anchor ----

TEST(Anchor, FollowsTheLastCreatedStarAndFallsBackWhenItBursts) {
    test::SimWorld s;
    auto& first = s.make<sim::planet01_O>(1000, 1000);
    auto& second = s.make<sim::planet01_O>(6000, 3000);
    s.run();
    // A separate set of globals, filled by the real anchor function, supplies the expected step
    // and direction, so the test does not repeat the formula.
    core::GameGlobals expected;
    core::setGameOverAnchor(expected, {6000, 3000});
    EXPECT_EQ(s.g().gmo_posx, 6000);
    EXPECT_EQ(s.g().gmo_posy, 3000);
    EXPECT_DOUBLE_EQ(s.g().gmo_step, expected.gmo_step);
    EXPECT_DOUBLE_EQ(s.g().gmo_dir, expected.gmo_dir);
    second.destroy();
    s.run();
    // The position is read from the star after the frame instead of assuming (1000, 1000), so the
    // check holds even if the star has moved.
    core::setGameOverAnchor(expected, {first.x, first.y});
    EXPECT_EQ(s.g().gmo_posx, first.x);
    EXPECT_DOUBLE_EQ(s.g().gmo_step, expected.gmo_step);
}

// While the hole lives the anchor is mixed: its position is the hole's, but step and direction are
// still those worked out for the ordinary star.
TEST(Anchor, BlackHoleMovesOnlyThePositionUntilItBursts) {
    test::SimWorld s;
    s.make<sim::planet01_O>(1000, 1000);
    auto& hole = s.make<sim::BlackHole>(6000, 3000);
    s.run();
    core::GameGlobals byStar;
    core::setGameOverAnchor(byStar, {1000, 1000});
    EXPECT_EQ(s.g().gmo_posx, 6000);
    EXPECT_EQ(s.g().gmo_posy, 3000);
    EXPECT_DOUBLE_EQ(s.g().gmo_step, byStar.gmo_step);
    EXPECT_DOUBLE_EQ(s.g().gmo_dir, byStar.gmo_dir);
    // No frame is run after this, so destroying the hole must itself update step and direction,
    // now worked out for the hole's position.
    hole.destroy();
    core::GameGlobals byHole;
    core::setGameOverAnchor(byHole, {6000, 3000});
    EXPECT_DOUBLE_EQ(s.g().gmo_step, byHole.gmo_step);
    EXPECT_DOUBLE_EQ(s.g().gmo_dir, byHole.gmo_dir);
}

} // namespace
