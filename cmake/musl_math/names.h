/* Put in front of each of musl's maths sources (cmake/musl_math.cmake).
 *
 * The C library's own headers are read first, as they are; then every name
 * those sources define or call inside musl gets the whirligo_musl_ prefix, so
 * the game's copy sits beside the C library's functions without replacing
 * them, and the internal helpers cannot meet the C library's namesakes
 * (glibc's <math.h> declares a __sin and a __tan of other types). */
#define _GNU_SOURCE 1 /* M_PI_2 and friends */
#include <endian.h>
#include <float.h>
#include <math.h>
#include <stdint.h>

#define hidden __attribute__((__visibility__("hidden")))

/* The functions the game calls (core/game_math.h). */
#define sin whirligo_musl_sin
#define cos whirligo_musl_cos
#define atan2 whirligo_musl_atan2
#define pow whirligo_musl_pow
/* Box2D's rotations (box2d_rotation.c). */
#define sinf whirligo_musl_sinf
#define cosf whirligo_musl_cosf
/* What they call inside musl, and what libm.h declares beside them. */
#define atan whirligo_musl_atan
#define __sin whirligo_musl_ksin
#define __cos whirligo_musl_kcos
#define __tan whirligo_musl_ktan
#define __sinl whirligo_musl_ksinl
#define __cosl whirligo_musl_kcosl
#define __tanl whirligo_musl_ktanl
#define __lgamma_r whirligo_musl_lgamma_r
#define __lgammaf_r whirligo_musl_lgammaf_r
#define __rem_pio2 whirligo_musl_rem_pio2
#define __rem_pio2_large whirligo_musl_rem_pio2_large
#define __rem_pio2f whirligo_musl_rem_pio2f
#define __sindf whirligo_musl_ksindf
#define __cosdf whirligo_musl_kcosdf
#define __pow_log_data whirligo_musl_pow_log_data
#define __exp_data whirligo_musl_exp_data
#define __math_oflow whirligo_musl_math_oflow
#define __math_uflow whirligo_musl_math_uflow
#define __math_xflow whirligo_musl_math_xflow
#define __math_invalid whirligo_musl_math_invalid
#define __math_divzero whirligo_musl_math_divzero

/* Declared again under the new names: a call without a prototype would
 * return an int in C. */
double sin(double);
double cos(double);
double atan(double);
double atan2(double, double);
double pow(double, double);
float sinf(float);
float cosf(float);
