#include "core/game_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

namespace core {
namespace {

// Error-free transformations: each gives a result and its rounding error, so
// that hi + lo is exactly the sum or product of the arguments. Only +, - and
// * are used, each rounded to nearest as IEEE 754 demands on every machine;
// no fused multiply-add, whose presence differs between machines.
struct Exact {
    double hi;
    double lo;
};

Exact twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's product: exact while nothing overflows or underflows, which the
// scaling in hypot() sees to.
Exact twoProduct(double a, double b) {
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ca = kSplit * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = kSplit * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// The sign (-1, 0 or 1) of the exact sum of the terms: they are gathered
// into a nonoverlapping expansion, smallest part first (Shewchuk's
// grow-expansion, zeros dropped), whose largest part has the sum's sign.
int exactSign(std::initializer_list<double> terms) {
    double parts[16];
    int count = 0;
    for (const double term : terms) {
        double q = term;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Exact s = twoSum(q, parts[i]);
            if (s.lo != 0) parts[kept++] = s.lo;
            q = s.hi;
        }
        if (q != 0) parts[kept++] = q;
        count = kept;
    }
    if (count == 0) return 0;
    return parts[count - 1] > 0 ? 1 : -1;
}

// (The browser build's library has no std::bit_cast.)
std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
double fromBits(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

bool oddLastBit(double r) { return (bitsOf(r) & 1) != 0; }

// The neighbours of a positive finite double (the one above DBL_MAX is +inf).
double nextUp(double r) { return fromBits(bitsOf(r) + 1); }
double nextDown(double r) { return fromBits(bitsOf(r) - 1); }

int exponentOf(double a) {
    const int biased = static_cast<int>((bitsOf(a) >> 52) & 0x7ff);
    return biased != 0 ? biased - 1023 : std::ilogb(a);
}

// x * 2^k rounded once, as scalbn(): a plain product where 2^k is a double.
double timesPow2(double x, int k) {
    if (k < -1022 || k > 1023) return std::scalbn(x, k);
    return x * fromBits(static_cast<std::uint64_t>(k + 1023) << 52);
}

} // namespace

// Correctly rounded: the double nearest to the exact sqrt(x^2 + y^2), ties to
// even. A first guess from sqrt() is within two units in the last place; it
// moves one place at a time while the exact value lies beyond the midpoint
// to a neighbour, which is decided exactly: with m the midpoint,
// x^2 + y^2 - m^2 is a sum of products split into exact parts.
double hypot(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<double>::infinity();
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (a < b) std::swap(a, b);
    if (b == 0) return a;
    const int e = exponentOf(a);
    // b below a * 2^-60: the exact value exceeds a by under 2^-121 a, far
    // less than half a unit in a's last place.
    if (e - exponentOf(b) > 60) return a;
    // Scaled by a power of two (exactly): a in [1, 2), b in [2^-61, 2).
    const double as = timesPow2(a, -e);
    const double bs = timesPow2(b, -e);
    const Exact aa = twoProduct(as, as);
    const Exact bb = twoProduct(bs, bs);
    // The guess, rounded once more where the result is subnormal or too
    // large: the steps below correct that rounding too.
    double r = timesPow2(std::sqrt(as * as + bs * bs), e);
    if (std::isinf(r)) r = std::numeric_limits<double>::max();
    for (int step = 0; step < 8; ++step) {
        const double rs = timesPow2(r, -e);
        const Exact r2 = twoProduct(rs, rs);
        // Up: the midpoint rs + h, h half the gap to the next double.
        const double up = nextUp(r);
        const double gapUp = std::isinf(up) ? 0x1p971 : up - r;
        const double hu = timesPow2(gapUp, -e) / 2;
        const double down = nextDown(r);
        const double hd = timesPow2(r - down, -e) / 2;
        // Most often the exact value is well inside the midpoints: d, the
        // residual x^2 + y^2 - rs^2, is computed to within 2^-97 + |d| 2^-53
        // (its parts are all below 2^-48 but the first, itself the exact sum
        // of the large parts; the last addition rounds), and the bounds
        // (rs + hu)^2 - rs^2 and (rs - hd)^2 - rs^2 to within their own
        // 2^-53: a margin of 2^-80 + |d| 2^-50 covers both.
        const Exact s1 = twoSum(aa.hi, -r2.hi);
        const Exact s2 = twoSum(s1.hi, bb.hi);
        const double d = s2.hi + ((((s1.lo + s2.lo) + aa.lo) + bb.lo) - r2.lo);
        const double margin = 0x1p-80 + std::fabs(d) * 0x1p-50;
        if (d < 2 * rs * hu + hu * hu - margin && d > -(2 * rs * hd - hd * hd) + margin) break;
        const int aboveUp = exactSign({aa.lo, bb.lo, -r2.lo, -hu * hu, aa.hi, bb.hi, -r2.hi, -2 * rs * hu});
        if (aboveUp > 0 || (aboveUp == 0 && oddLastBit(r))) {
            r = up;
            if (std::isinf(r)) return r;
            continue;
        }
        // Down: the midpoint rs - h.
        const int aboveDown = exactSign({aa.lo, bb.lo, -r2.lo, -hd * hd, aa.hi, bb.hi, -r2.hi, 2 * rs * hd});
        if (aboveDown < 0 || (aboveDown == 0 && oddLastBit(r))) {
            r = down;
            continue;
        }
        break;
    }
    return r;
}

} // namespace core
