// Score zones: a quarter point times the multiplier for each new quadrant of
// the bearing to a centre; the boundaries, the slots and their flags.

#include "core/geometry.h"
#include "sim/score_zones.h"
#include "sim/bodies.h"
#include "sim/gravity.h"
#include "sim/stars.h"
#include "tests/sim/sim_world.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <cstdint>
#include <cmath>
#include <ostream>
#include <string>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// A body without a physics shape: its centre of mass is exactly its position.
struct Probe : public core::KindOf<Probe, sim::HasGravity_PO, "Probe"> {
};

class Zones : public ::testing::Test {
protected:
    // Puts the probe where its bearing to the centre is `deg` and checks.
    void checkAt(double deg, double kindCode = 0, std::size_t slot = 0) {
        const double a = deg * std::numbers::pi / 180;
        probe.x = centre.x - kRadius * std::cos(a);
        probe.y = centre.y + kRadius * std::sin(a);
        sim::ScoreZones(probe, centre, slot, kindCode);
    }
    // Bearings exactly on a boundary need exact positions.
    void checkExactly(double dx, double dy) {
        probe.x = centre.x + dx;
        probe.y = centre.y + dy;
        sim::ScoreZones(probe, centre, 0, 0);
    }
    double score() { return s.g().game_score; }
    std::vector<double> flags() { return {probe.sectors.begin(), probe.sectors.begin() + 4}; }

    static constexpr double kRadius = 300;
    test::SimWorld s;
    Probe& centre = s.make<Probe>(4000, 4000);
    Probe& probe = s.make<Probe>(0, 0);
};

struct TurnCase {
    double kindCode;
    double multiplier;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << "kind code " << c.kindCode; }
};

class FullTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(FullTurn, IsWorthTheMultiplierEitherWay) {
    for (const double way : {1.0, -1.0}) {
        test::SimWorld s;
        Probe& centre = s.make<Probe>(4000, 4000);
        Probe& probe = s.make<Probe>(0, 0);
        const auto checkAt = [&](double deg) {
            const double a = deg * std::numbers::pi / 180;
            probe.x = centre.x - 300 * std::cos(a);
            probe.y = centre.y + 300 * std::sin(a);
            sim::ScoreZones(probe, centre, 0, GetParam().kindCode);
        };
        checkAt(225); // middle of quadrant 3: the first check scores at once
        EXPECT_EQ(s.g().game_score, 0.25 * GetParam().multiplier);
        const double before = s.g().game_score;
        for (int step = 1; step <= 12; ++step) checkAt(225 + way * 30 * step);
        EXPECT_DOUBLE_EQ(s.g().game_score - before, GetParam().multiplier) << "way " << way;
    }
}

INSTANTIATE_TEST_SUITE_P(Multipliers, FullTurn,
                         ::testing::Values(TurnCase{0, 1}, TurnCase{1, 1}, TurnCase{2, 3}, TurnCase{3, 2},
                                           TurnCase{8, 2.5}, TurnCase{9, 1.5}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return "KindCode" + std::to_string(static_cast<int>(info.param.kindCode));
                         });

TEST_F(Zones, SwingingAcrossOneBoundaryScoresEveryCrossing) {
    checkAt(80);
    for (int swing = 0; swing < 4; ++swing) {
        const double before = score();
        checkAt(swing % 2 == 0 ? 100 : 80);
        EXPECT_EQ(score() - before, 0.25);
    }
}

struct BoundaryCase {
    double dx, dy; // from the centre to the probe: the bearing is exactly on a boundary
    double below;  // a bearing in the quadrant below the boundary
    double above;  // and in the one above it
    int quadrantBelow;
    friend void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << 90 * c.quadrantBelow << " degrees"; }
};

class Boundary : public Zones, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(Boundary, LeavesTheFlagBelowItAsItWas) {
    const BoundaryCase c = GetParam();
    const int q = c.quadrantBelow; // flags index q - 1 below, q above
    checkAt(c.below);
    EXPECT_EQ(flags()[q - 1], 1);
    double before = score();
    checkExactly(c.dx, c.dy); // the quadrant above scores; the one below keeps its flag
    EXPECT_EQ(score() - before, 0.25);
    EXPECT_EQ(flags()[q - 1], 1);
    EXPECT_EQ(flags()[q], 1);
    before = score();
    checkAt(c.below); // back below: its flag was kept, so nothing scores
    EXPECT_EQ(score(), before);
    checkAt(c.above); // beyond: the flag below clears
    EXPECT_EQ(flags()[q - 1], 0);
}

INSTANTIATE_TEST_SUITE_P(Bearings, Boundary,
                         ::testing::Values(BoundaryCase{0, 300, 60, 120, 1},   // centre straight up: 90
                                           BoundaryCase{300, 0, 150, 210, 2},  // to the left: 180
                                           BoundaryCase{0, -300, 240, 300, 3}  // straight down: 270
                                           ),
                         [](const ::testing::TestParamInfo<BoundaryCase>& info) {
                             return std::to_string(90 * info.param.quadrantBelow) + "Degrees";
                         });

// The bearings in the middle of a quadrant (what the sign tests give) take a
// shorter way through the flags: every start of the four flags, odd values
// included, must end as it does for any other bearing of that quadrant.
TEST_F(Zones, AQuadrantsMiddleChangesTheFlagsAsItsOtherBearingsDo) {
    const std::array<std::uint8_t, 4> values{0, 1, 2, 255};
    for (int q = 0; q < 4; ++q) {
        for (int start = 0; start < 256; ++start) {
            std::array<std::uint8_t, 4> from;
            for (int f = 0; f < 4; ++f) from[f] = values[(start >> (2 * f)) & 3];
            const auto after = [&](double bearing) {
                probe.sectors.assign(from.begin(), from.end());
                s.g().game_score = 0;
                sim::scoreBearing(probe, bearing, 0, 0);
                return std::pair(flags(), score());
            };
            const double middle = 45 + 90 * q;
            SCOPED_TRACE(testing::Message() << "quadrant " << q << ", start " << start);
            EXPECT_EQ(after(middle), after(middle + 7.5));
            EXPECT_EQ(after(middle), after(middle - 7.5));
        }
    }
}

TEST_F(Zones, SlotsBeyondTheListGrowItInsteadOfOverrunning) {
    probe.sectors.assign(8, 0);
    checkAt(45, 8, 5); // an extra-large planet's slot, past the end
    EXPECT_EQ(probe.sectors.size(), 24u);
    EXPECT_EQ(probe.sectors[20], 1);
    EXPECT_EQ(score(), 0.625);
    checkAt(45, 8, 5); // the same flags again: nothing new
    EXPECT_EQ(score(), 0.625);
}

TEST(ZonesAndStars, SlotsShiftDownWhenAStarBurstsAndTheFlagsStay) {
    test::SimWorld s;
    auto& first = s.make<sim::planet01_O>(1000, 1000);
    s.make<sim::planet01_O>(3000, 5000);
    Probe& probe = s.make<Probe>(2000, 2000);
    sim::gravityStep(probe); // first star up-left (2), second down-right (4)
    EXPECT_EQ(probe.sectors, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(s.g().game_score, 0.5);
    first.destroy();
    sim::gravityStep(probe); // the second star now checks the first's flags
    EXPECT_EQ(probe.sectors, (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(s.g().game_score, 0.75);
}

TEST(ZonesAndBodies, ExtraLargePlanetsShareTheHeavyBodiesSlots) {
    test::SimWorld s;
    s.make<sim::planet01_O>(1000, 1000); // slot 0
    auto& satellite = s.make<sim::Satelite_CO>(5000, 3000);
    s.g().obj5List = {satellite.id()}; // slot S + T + 0 = 1, held by no orbit centre
    Probe& probe = s.make<Probe>(4800, 3100);
    ASSERT_EQ(probe.sectors.size(), 4u);
    sim::gravityStep(probe);
    EXPECT_EQ(probe.sectors, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(s.g().game_score, 0.5);
}

// ---- the quadrant without atan2 ----

// The check as the rules state it, on the bearing itself (atan2): the oracle
// for the sign tests that stand in for it away from the axes.
struct Flags {
    std::array<double, 4> f;
    double score;
};
Flags byBearing(Flags in, double theta) {
    auto& [f1, f2, f3, f4] = in.f;
    if (theta >= 0 && theta < 90 && f1 == 0) { in.score += 0.25; f1 = 1; } else if (theta > 90) f1 = 0;
    if (theta >= 90 && theta < 180 && f2 == 0) { in.score += 0.25; f2 = 1; } else if (theta < 90 || theta > 180) f2 = 0;
    if (theta >= 180 && theta < 270 && f3 == 0) {
        in.score += 0.25;
        f3 = 1;
    } else if (theta < 180 || theta > 270)
        f3 = 0;
    if (theta >= 270 && theta < 360 && f4 == 0) { in.score += 0.25; f4 = 1; } else if (theta < 270) f4 = 0;
    return in;
}

// Every kind of bearing the checks tell apart, from every start of the four
// flags (odd values included), against the rule on the bearing itself.
TEST_F(Zones, EveryBearingChangesTheFlagsAsTheRuleSays) {
    const double inf = std::numeric_limits<double>::infinity();
    const double bearings[] = {-inf, -1, -0.0, 0,   1e-300, 45,  89.999, 90,  90.001, 135, 180, 200,
                               270,  300, 359.99, 360, 400,   inf, std::numeric_limits<double>::quiet_NaN()};
    const std::array<double, 4> values{0, 1, 2, 255};
    for (const double bearing : bearings) {
        for (int start = 0; start < 256; ++start) {
            Flags from{{}, 0};
            for (int f = 0; f < 4; ++f) from.f[f] = values[(start >> (2 * f)) & 3];
            probe.sectors.assign(from.f.begin(), from.f.end());
            s.g().game_score = 0;
            sim::scoreBearing(probe, bearing, 0, 0);
            const Flags expected = byBearing(from, bearing);
            SCOPED_TRACE(testing::Message() << "bearing " << bearing << ", start " << start);
            ASSERT_EQ(flags(), std::vector<double>(expected.f.begin(), expected.f.end()));
            ASSERT_EQ(score(), expected.score);
        }
    }
}

TEST_F(Zones, OnAndNearEveryAxisTheQuadrantIsTheBearings) {
    // Offsets off an axis, relative to the distance along it: exactly on it,
    // within the bearing's round-off of it, around the point where the sign
    // tests take over, and clearly off it; on both sides.
    const double nearAxis[] = {0, 1e-300, 1e-20, 1e-17, 1e-16, 1e-15, 1e-12, 0.999e-9, 1.001e-9, 1e-6, 1e-3};
    const std::array<double, 4> starts[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}};
    int checks = 0;
    for (const double distance : {300.0, 1e-3, 6e4}) {
        for (int axis = 0; axis < 4; ++axis) {
            // The centre seen along the axis at 0, 90, 180, 270 degrees.
            const double along[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
            const double across[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            for (const double off : nearAxis) {
                for (const double side : {1.0, -1.0}) {
                    const core::Vec2 body{4000, 4000};
                    const core::Vec2 centre{body.x + distance * (along[axis][0] + side * off * across[axis][0]),
                                            body.y + distance * (along[axis][1] + side * off * across[axis][1])};
                    for (const auto& start : starts) {
                        probe.sectors.assign(start.begin(), start.end());
                        s.g().game_score = 0;
                        sim::ScoreZones(probe, body, centre, 0, 0);
                        const Flags expected = byBearing({start, 0}, core::pointDirection(body, centre));
                        SCOPED_TRACE(testing::Message() << "axis " << 90 * axis << ", off " << side * off << ", at "
                                                        << distance << ", start " << start[0] << start[1] << start[2]
                                                        << start[3]);
                        ASSERT_EQ(flags(), std::vector<double>(expected.f.begin(), expected.f.end()));
                        ASSERT_EQ(score(), expected.score);
                        ++checks;
                    }
                }
            }
        }
    }
    EXPECT_EQ(checks, 3 * 4 * 11 * 2 * 4);
}

TEST_F(Zones, CoincidentCentresCountAsBearingZero) {
    sim::ScoreZones(probe, {500, 500}, {500, 500}, 0, 0);
    EXPECT_EQ(flags(), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(score(), 0.25);
}

} // namespace
