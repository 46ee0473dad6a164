#pragma once
// The elementary functions of the game's rules. Every build computes them
// with the same code, compiled into the game, never with the C library it
// runs on: glibc and the browser's libc differ in the last bit of sin, cos,
// atan2, pow and hypot for a few percent of arguments, and a game played in
// one build is checked by replaying it in another. sin, cos, atan2 and pow
// are musl's (cmake/musl_math.cmake), each within one unit in the last place
// of the exact value; hypot is correctly rounded (game_math.cpp). (sqrt,
// floor, fmod and the like are exact by IEEE 754 and need no copy.)

extern "C" {
double whirligo_musl_sin(double x) noexcept;
double whirligo_musl_cos(double x) noexcept;
double whirligo_musl_atan2(double y, double x) noexcept;
double whirligo_musl_pow(double x, double y) noexcept;
}

namespace core {

// Radians.
inline double sin(double x) { return whirligo_musl_sin(x); }
inline double cos(double x) { return whirligo_musl_cos(x); }
// The angle of (x, y) in radians, in [-pi, pi].
inline double atan2(double y, double x) { return whirligo_musl_atan2(y, x); }
inline double pow(double x, double y) { return whirligo_musl_pow(x, y); }
// sqrt(x * x + y * y), correctly rounded, without overflow or underflow on
// the way.
double hypot(double x, double y);

} // namespace core
