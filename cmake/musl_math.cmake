# whirligo_musl_math: the elementary functions the game's rules call (sin,
# cos, atan2 and pow; core/game_math.h) and the sinf and cosf of Box2D's
# rotations (box2d_rotation.c), compiled from Debian's musl
# source package into the game itself, under names of their own, on the
# desktop and in the browser alike. The C libraries underneath differ in the
# last bit of these functions (glibc on the desktop, emscripten's musl in the
# browser), and a replay must come out the same on both: so neither is used.
#
# The source is unpacked once into the user's cache (scripts/musl-math-source)
# and pinned below by the SHA-256 of the files compiled: a musl whose maths
# differs fails the configure instead of building a game whose replays
# another build cannot check. Both builds include this file.
include(${CMAKE_CURRENT_LIST_DIR}/cache_dir.cmake)
set(WHIRLIGO_MUSL_VERSION 1.2.3)
set(WHIRLIGO_MUSL_MATH_SHA256 cbf5a4d7b62693651d9d97e74db35984d89ba70431fdeaefa30959813a568f92)
set(WHIRLIGO_MUSL_MATH_DIR ${WHIRLIGO_CACHE_DIR}/musl-${WHIRLIGO_MUSL_VERSION}-math)

if(NOT EXISTS ${WHIRLIGO_MUSL_MATH_DIR}/.complete)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/musl-math-source ${WHIRLIGO_MUSL_MATH_DIR}
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "scripts/musl-math-source could not unpack musl's maths into "
                        "${WHIRLIGO_MUSL_MATH_DIR} (it needs apt-get source musl once)")
  endif()
endif()
file(READ ${WHIRLIGO_MUSL_MATH_DIR}/VERSION musl_version)
string(STRIP "${musl_version}" musl_version)
if(NOT musl_version STREQUAL WHIRLIGO_MUSL_VERSION)
  message(FATAL_ERROR "${WHIRLIGO_MUSL_MATH_DIR} holds musl ${musl_version}, not ${WHIRLIGO_MUSL_VERSION}")
endif()

# Each function with what it calls inside musl; the headers are pinned too.
set(musl_math_sources
  sin.c cos.c __sin.c __cos.c __rem_pio2.c __rem_pio2_large.c
  atan.c atan2.c
  pow.c pow_data.c exp_data.c __math_oflow.c __math_uflow.c __math_xflow.c __math_invalid.c __math_divzero.c
  sinf.c cosf.c __sindf.c __cosdf.c __rem_pio2f.c)
set(musl_math_pinned "")
set(musl_math_paths "")
foreach(f ${musl_math_sources} pow_data.h exp_data.h)
  list(APPEND musl_math_pinned src/math/${f})
endforeach()
list(APPEND musl_math_pinned src/internal/libm.h arch/generic/fp_arch.h)
# As `sha256sum FILES... | sha256sum` in that folder would print it.
set(musl_math_sums "")
foreach(f ${musl_math_pinned})
  file(SHA256 ${WHIRLIGO_MUSL_MATH_DIR}/${f} sum)
  string(APPEND musl_math_sums "${sum}  ${f}\n")
endforeach()
string(SHA256 musl_math_sha256 "${musl_math_sums}")
if(NOT musl_math_sha256 STREQUAL WHIRLIGO_MUSL_MATH_SHA256)
  message(FATAL_ERROR "the maths in ${WHIRLIGO_MUSL_MATH_DIR} is not the pinned one "
                      "(SHA-256 ${musl_math_sha256}); both builds must compile the same code")
endif()
foreach(f ${musl_math_sources})
  list(APPEND musl_math_paths ${WHIRLIGO_MUSL_MATH_DIR}/src/math/${f})
endforeach()

add_library(whirligo_musl_math STATIC ${musl_math_paths} ${CMAKE_CURRENT_LIST_DIR}/musl_math/box2d_rotation.c)
# names.h comes first in every file: the C library's <math.h> as is, then
# musl's names turned into whirligo_musl_*. libm.h and fp_arch.h are reached
# through their own folders only (musl's other headers would shadow the C
# library's).
target_compile_options(whirligo_musl_math PRIVATE
  -include ${CMAKE_CURRENT_LIST_DIR}/musl_math/names.h -std=c99 -ffp-contract=off -w)
target_include_directories(whirligo_musl_math PRIVATE
  ${WHIRLIGO_MUSL_MATH_DIR}/src/internal ${WHIRLIGO_MUSL_MATH_DIR}/arch/generic)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/musl_math/names.h)
# The game's Box2D asks the program for its rotations' sine and cosine
# (scripts/box2d/rotation-trig.patch): whatever links Box2D links these.
if(TARGET box2d::box2d)
  set_property(TARGET box2d::box2d APPEND PROPERTY INTERFACE_LINK_LIBRARIES whirligo_musl_math)
endif()
