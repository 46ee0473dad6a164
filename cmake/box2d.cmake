# Box2D for the desktop build, and the packaged one for the benchmark.
# The game links the Box2D that scripts/box2d-build makes from Debian's 2.4.1
# source package with its profiling timers compiled out. It lives in a prefix
# of the user's cache named after that script and its patches; the same key is
# computed here. Without it (scripts/setup not run) the packaged libbox2d is
# used, which is slower. The packaged library is also imported on its own as
# whirligo_box2d_stock, for the benchmark's side-by-side bare step.
file(GLOB WHIRLIGO_BOX2D_PATCHES ${CMAKE_SOURCE_DIR}/scripts/box2d/*.patch)
list(SORT WHIRLIGO_BOX2D_PATCHES)
set(WHIRLIGO_BOX2D_KEY_TEXT "")
foreach(f ${CMAKE_SOURCE_DIR}/scripts/box2d-build ${WHIRLIGO_BOX2D_PATCHES})
  file(READ ${f} text)
  string(APPEND WHIRLIGO_BOX2D_KEY_TEXT "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
endforeach()
string(SHA256 WHIRLIGO_BOX2D_KEY "${WHIRLIGO_BOX2D_KEY_TEXT}")
string(SUBSTRING ${WHIRLIGO_BOX2D_KEY} 0 12 WHIRLIGO_BOX2D_KEY)
include(${CMAKE_CURRENT_LIST_DIR}/cache_dir.cmake)
set(WHIRLIGO_BOX2D_PREFIX ${WHIRLIGO_CACHE_DIR}/box2d-2.4.1-${WHIRLIGO_BOX2D_KEY})
# box2d_DIR is cached: let every configure choose afresh.
unset(box2d_DIR CACHE)
if(EXISTS ${WHIRLIGO_BOX2D_PREFIX}/.complete)
  find_package(box2d 2.4.1 EXACT CONFIG REQUIRED PATHS ${WHIRLIGO_BOX2D_PREFIX} NO_DEFAULT_PATH)
  set(WHIRLIGO_BOX2D_TIMERLESS ON)
  message(STATUS "Box2D: ${WHIRLIGO_BOX2D_PREFIX} (timers compiled out)")
else()
  find_package(box2d REQUIRED)
  set(WHIRLIGO_BOX2D_TIMERLESS OFF)
  message(WARNING "Box2D without its timers is not built (no ${WHIRLIGO_BOX2D_PREFIX}); "
                  "using the packaged libbox2d, which is slower. Run scripts/setup to build it.")
endif()
find_library(WHIRLIGO_BOX2D_STOCK_LIBRARY NAMES libbox2d.so.2 box2d
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib NO_DEFAULT_PATH)
find_path(WHIRLIGO_BOX2D_STOCK_INCLUDE box2d/box2d.h PATHS /usr/include NO_DEFAULT_PATH)
if(WHIRLIGO_BOX2D_STOCK_LIBRARY AND WHIRLIGO_BOX2D_STOCK_INCLUDE)
  add_library(whirligo_box2d_stock SHARED IMPORTED)
  set_target_properties(whirligo_box2d_stock PROPERTIES
    IMPORTED_LOCATION ${WHIRLIGO_BOX2D_STOCK_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${WHIRLIGO_BOX2D_STOCK_INCLUDE}
    INTERFACE_COMPILE_DEFINITIONS B2_SHARED)
endif()
# The same results on every machine (replays, scores checked elsewhere): no
# multiply and add fused into one rounding anywhere in the game, whatever the
# target has (the gravity kernels' own flags are in sim/CMakeLists.txt).
add_compile_options(-ffp-contract=off)
find_package(Threads REQUIRED)
