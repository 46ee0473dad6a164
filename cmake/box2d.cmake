# The Box2D every build of the game links: Debian's 2.4.1 source package with
# the patches of scripts/box2d/, built by scripts/box2d-build into a prefix
# of the user's cache named after that script and its patches (the script
# says which). When the prefix is missing, configuring builds it; when that
# cannot be done here (apt has no source package to give without root), the
# configure fails with the command that does it. The game never falls back to
# the packaged libbox2d: its results would differ.
#
# The packaged library is imported on its own as whirligo_box2d_stock, for the
# benchmark's side-by-side bare step and nothing else.
set(WHIRLIGO_BOX2D_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/box2d-build)
file(GLOB WHIRLIGO_BOX2D_PATCHES ${PROJECT_SOURCE_DIR}/scripts/box2d/*.patch)
# A changed script or patch is another prefix: configure again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WHIRLIGO_BOX2D_SCRIPT} ${WHIRLIGO_BOX2D_PATCHES})
execute_process(COMMAND bash ${WHIRLIGO_BOX2D_SCRIPT} --prefix
  OUTPUT_VARIABLE WHIRLIGO_BOX2D_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS ${WHIRLIGO_BOX2D_PREFIX}/.complete)
  message(STATUS "Box2D: building the game's Box2D into ${WHIRLIGO_BOX2D_PREFIX}")
  execute_process(COMMAND bash ${WHIRLIGO_BOX2D_SCRIPT} --no-apt-setup
    RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT built EQUAL 0 OR NOT EXISTS ${WHIRLIGO_BOX2D_PREFIX}/.complete)
    message(FATAL_ERROR "The game's Box2D is not built (${WHIRLIGO_BOX2D_PREFIX}), and cannot be built "
                        "here:\n${log}\nBuild it with:\n  ${WHIRLIGO_BOX2D_SCRIPT}\n"
                        "(or ${PROJECT_SOURCE_DIR}/scripts/setup), then configure again.")
  endif()
endif()
# box2d_DIR is cached: let every configure choose afresh.
unset(box2d_DIR CACHE)
find_package(box2d 2.4.1 EXACT CONFIG REQUIRED PATHS ${WHIRLIGO_BOX2D_PREFIX} NO_DEFAULT_PATH)
message(STATUS "Box2D: ${WHIRLIGO_BOX2D_PREFIX}")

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
