// The game's own elementary functions against MPFR's correctly rounded ones:
// hypot exactly (it is correctly rounded), musl's sin, cos, atan2 and pow and
// Box2D's float sine and cosine within one unit in the last place; each over
// the ranges the rules use and over every exponent, and on the edge cases.

#include "core/game_math.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

// Random arguments from fixed-seed generators go through the game's function and through MPFR, and
// the two answers are compared bit for bit or by the number of representable steps between them. A
// sweep prints its first three mismatches and then checks the total per domain, so one bad range
// cannot flood the log. Exact narrows MPFR's exponent range, a setting outside the object, for as
// long as it lives, so a test keeps a single one. Tables and single checks cover zeros, infinities
// and NaN, which random draws would miss.
extern "C" float b2RotationSin(float angle);
extern "C" float b2RotationCos(float angle);

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// MPFR at double precision, with double's exponent range so that subnormal
// results are rounded as a double's are.
class Exact {
public:
    explicit Exact(int bits = 53) {
        // MPFR's significand lies in [1/2, 1), so its exponents are one higher than the usual
        // notation: double's least subnormal 2^-1074 is 0.5 * 2^-1073, and float's 2^-149 is 0.5 *
        // 2^-148. Any precision other than 53 gets float's range.
        mpfr_set_emin(bits == 53 ? -1073 : -148);
        mpfr_set_emax(bits == 53 ? 1024 : 128);
        // The variadic list ends at a null of type mpfr_ptr, hence the cast; mpfr_clears needs the
        // same terminator.
        mpfr_inits2(bits, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    // This puts back MPFR's widest range, not the one found at construction, so a second Exact
    // with an overlapping lifetime would lose its limits.
    ~Exact() {
        mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    // The argument is rounded to the object's precision before f sees it. That changes nothing for
    // a double at 53 bits or a float's value at 24 bits, but a full double at 24 bits would be
    // altered.
    double one(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
        mpfr_set_d(a_, x, MPFR_RNDN);
        return round(f(r_, a_, MPFR_RNDN));
    }
    double two(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), double x, double y) {
        mpfr_set_d(a_, x, MPFR_RNDN);
        mpfr_set_d(b_, y, MPFR_RNDN);
        return round(f(r_, a_, b_, MPFR_RNDN));
    }

private:
    // The ternary value says on which side of the true result f rounded. mpfr_subnormalize needs
    // it to cut a subnormal to its fewer bits without rounding twice, and it must come from the
    // same call and rounding mode that filled r_.
    double round(int ternary) {
        mpfr_subnormalize(r_, ternary, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }
    mpfr_t a_, b_, r_;
};

// Comparing bits tells -0.0 from 0.0, which == does not.
std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Doubles between a and b (same sign, finite), 0 when equal.
std::uint64_t ulpsApart(double a, double b) {
    // NaN comes first because comparisons with it are false. Two NaNs agree whatever their
    // payloads; one alone is as far off as can be.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : ~0ull;
    // Also makes 0.0 and -0.0 agree before the sign test could set them apart.
    if (a == b) return 0;
    if (std::signbit(a) != std::signbit(b)) return ~0ull;
    // Without the sign, doubles sort in the order of their bit patterns, so the difference counts
    // steps: 1.0 is 0x3FF0000000000000 and its successor ends in 1, giving 1. The largest finite
    // value is likewise one step from infinity.
    const std::uint64_t ua = bitsOf(std::fabs(a)), ub = bitsOf(std::fabs(b));
    return ua > ub ? ua - ub : ub - ua;
}

// The rules are those of the double version, counted in float steps. Both arguments must be
// floats: neighbouring floats widened to double would be 2^29 steps apart.
std::uint32_t ulpsApart(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : ~0u;
    if (a == b) return 0;
    if (std::signbit(a) != std::signbit(b)) return ~0u;
    std::uint32_t ua, ub;
    a = std::fabs(a);
    b = std::fabs(b);
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua > ub ? ua - ub : ub - ua;
}

// The first four are uniform over an interval. The last three are built from bits so that tiny
// magnitudes turn up as often as large ones; a uniform draw over the doubles would hardly ever
// give a small one.
enum class Range { Radians, Pixels, Bases, Powers, AnyFinite, Tiny, Huge };

double draw(std::mt19937_64& r, Range range) {
    std::uniform_real_distribution<double> radians(-6.5, 9.5), pixels(-4000, 4000), bases(0.25, 4), powers(-16, 16);
    switch (range) {
    case Range::Radians: return radians(r);
    case Range::Pixels: return pixels(r);
    case Range::Bases: return bases(r);
    case Range::Powers: return powers(r);
    case Range::AnyFinite:
    case Range::Tiny:
    case Range::Huge: {
        const std::uint64_t mantissa = r() & ((1ull << 52) - 1);
        // The biased exponent runs from 0 to 59 for Tiny, 1987 to 2046 for Huge and 0 to 2046 for
        // AnyFinite. 2047 is left out because it encodes infinity and NaN.
        const std::uint64_t exponent = range == Range::Tiny ? r() % 60              // subnormal and near
                                       : range == Range::Huge ? 2046 - r() % 60 // near the largest
                                                              : r() % 2047;
        double x;
        const std::uint64_t u = (exponent << 52) | mantissa | ((r() & 1) << 63);
        std::memcpy(&x, &u, sizeof x);
        return x;
    }
    }
    return 0;
}

struct Domain {
    const char* name;
    Range x, y;
};

TEST(GameMath, HypotIsCorrectlyRounded) {
    const Domain domains[] = {
        {"pixel differences", Range::Pixels, Range::Pixels}, {"any finite", Range::AnyFinite, Range::AnyFinite},
        {"subnormal", Range::Tiny, Range::Tiny},             {"near overflow", Range::Huge, Range::Huge},
        {"far apart", Range::Huge, Range::Pixels},           {"tiny and small", Range::Tiny, Range::Radians},
    };
    Exact exact;
    // The seed is fixed so that a failure repeats. The generator runs on from one domain to the
    // next, so adding or moving a domain changes the arguments of those after it.
    std::mt19937_64 r(7);
    for (const Domain& d : domains) {
        int wrong = 0;
        for (int i = 0; i < 200000; ++i) {
            const double x = draw(r, d.x), y = draw(r, d.y);
            const double got = core::hypot(x, y), want = exact.two(mpfr_hypot, x, y);
            // The count goes up only on a mismatch, because && skips it otherwise, and it goes on
            // counting after the third message.
            if (bitsOf(got) != bitsOf(want) && ++wrong <= 3)
                ADD_FAILURE() << d.name << ": hypot(" << std::hexfloat << x << ", " << y << ") = " << got << ", not "
                              << want;
        }
        EXPECT_EQ(wrong, 0) << d.name;
    }
}

TEST(GameMath, HypotEdgeCases) {
    const double max = std::numeric_limits<double>::max(), least = std::numeric_limits<double>::denorm_min();
    const struct {
        double x, y, want;
    } cases[] = {
        {3, -4, 5},           {-0.0, 0.0, 0},        {0, -7.5, 7.5},         {kInf, kNaN, kInf},
        {kNaN, -kInf, kInf},  {kNaN, 1, kNaN},       {max, max, kInf},       {max, 1, max},
        {least, least, least}, {least, 0, least},    {0x1p-1022, 0x1p-1022, 0x1.6a09e667f3bcdp-1022},
    };
    // A NaN is checked by kind, since its payload is not fixed; the rest by bits, so hypot(-0.0,
    // 0.0) must give +0. For two least subnormals the true 1.414 units round to 1, which is least
    // again.
    for (const auto& c : cases) {
        const double got = core::hypot(c.x, c.y);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got)) << c.x << ", " << c.y;
        else
            EXPECT_EQ(bitsOf(got), bitsOf(c.want)) << std::hexfloat << c.x << ", " << c.y << " gave " << got;
    }
}

TEST(GameMath, MuslFunctionsAreWithinOneUlp) {
    // Both pointers take two arguments so that sin and cos fit the same table as atan2 and pow,
    // ignoring the second. For atan2 the domain's x range supplies its first argument, y.
    struct Function {
        const char* name;
        double (*game)(double, double);
        double (*exact)(Exact&, double, double);
        Domain domain;
    };
    // The pow ranges keep results between 2^-32 and 2^32, as 4^16 is 2^32, so overflow plays no
    // part there.
    const Function functions[] = {
        {"sin", [](double x, double) { return core::sin(x); }, [](Exact& e, double x, double) { return e.one(mpfr_sin, x); },
         {"radians", Range::Radians, Range::Radians}},
        {"sin", [](double x, double) { return core::sin(x); }, [](Exact& e, double x, double) { return e.one(mpfr_sin, x); },
         {"any finite", Range::AnyFinite, Range::AnyFinite}},
        {"cos", [](double x, double) { return core::cos(x); }, [](Exact& e, double x, double) { return e.one(mpfr_cos, x); },
         {"radians", Range::Radians, Range::Radians}},
        {"cos", [](double x, double) { return core::cos(x); }, [](Exact& e, double x, double) { return e.one(mpfr_cos, x); },
         {"any finite", Range::AnyFinite, Range::AnyFinite}},
        {"atan2", [](double y, double x) { return core::atan2(y, x); },
         [](Exact& e, double y, double x) { return e.two(mpfr_atan2, y, x); }, {"pixels", Range::Pixels, Range::Pixels}},
        {"atan2", [](double y, double x) { return core::atan2(y, x); },
         [](Exact& e, double y, double x) { return e.two(mpfr_atan2, y, x); },
         {"any finite", Range::AnyFinite, Range::AnyFinite}},
        {"pow", [](double x, double y) { return core::pow(x, y); },
         [](Exact& e, double x, double y) { return e.two(mpfr_pow, x, y); }, {"zoom steps", Range::Bases, Range::Powers}},
    };
    Exact exact;
    std::mt19937_64 r(11);
    for (const Function& f : functions) {
        int far = 0;
        for (int i = 0; i < 100000; ++i) {
            const double x = draw(r, f.domain.x), y = draw(r, f.domain.y);
            const double got = f.game(x, y), want = f.exact(exact, x, y);
            if (ulpsApart(got, want) > 1 && ++far <= 3)
                ADD_FAILURE() << f.name << " (" << f.domain.name << ") of " << std::hexfloat << x << ", " << y << " = "
                              << got << ", exactly " << want;
        }
        EXPECT_EQ(far, 0) << f.name << ", " << f.domain.name;
    }
    EXPECT_EQ(core::sin(0.0), 0.0);
    // EXPECT_EQ would accept either zero, so the sign is asked for by itself.
    EXPECT_TRUE(std::signbit(core::sin(-0.0)));
    EXPECT_EQ(core::cos(0.0), 1.0);
    EXPECT_TRUE(std::isnan(core::sin(kInf)));
    EXPECT_EQ(core::atan2(0.0, -1.0), 3.141592653589793);
    EXPECT_TRUE(std::signbit(core::atan2(-0.0, 1.0)));
    EXPECT_EQ(core::pow(2, 10), 1024);
    EXPECT_EQ(core::pow(kNaN, 0), 1);
    EXPECT_EQ(core::pow(0.5, -2), 4);
}

TEST(GameMath, Box2DRotationsAreWithinOneFloatUlp) {
    // At 24 bits MPFR rounds once, straight to float, and the casts below are then exact. Rounding
    // to double first and to float afterwards could land on the wrong neighbour.
    Exact exact(24);
    std::mt19937 r(5);
    std::uniform_real_distribution<float> angles(-60, 60);
    int far = 0;
    for (int i = 0; i < 200000; ++i) {
        const float a = angles(r);
        const float sin = b2RotationSin(a), cos = b2RotationCos(a);
        const float wantSin = static_cast<float>(exact.one(mpfr_sin, a));
        const float wantCos = static_cast<float>(exact.one(mpfr_cos, a));
        if ((ulpsApart(sin, wantSin) > 1 || ulpsApart(cos, wantCos) > 1) && ++far <= 3)
            ADD_FAILURE() << "angle " << std::hexfloat << a << ": " << sin << ", " << cos << ", exactly " << wantSin
                          << ", " << wantCos;
    }
    EXPECT_EQ(far, 0);
    EXPECT_EQ(b2RotationSin(0), 0.0f);
    EXPECT_EQ(b2RotationCos(0), 1.0f);
}

} // namespace
