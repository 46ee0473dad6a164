# WHIRLIGO_CACHE_DIR: the folder of the user's cache where the libraries built
# from Debian's source packages are kept for every build of every work tree,
# chosen as scripts/box2d-build chooses it.
if(NOT "$ENV{WHIRLIGO_CACHE}" STREQUAL "")
  set(WHIRLIGO_CACHE_DIR $ENV{WHIRLIGO_CACHE})
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(WHIRLIGO_CACHE_DIR $ENV{XDG_CACHE_HOME}/whirligo)
elseif(NOT "$ENV{HOME}" STREQUAL "")
  set(WHIRLIGO_CACHE_DIR $ENV{HOME}/.cache/whirligo)
else()
  set(WHIRLIGO_CACHE_DIR ${PROJECT_SOURCE_DIR}/build/third_party)
endif()
