# Flags of every target of the game, the desktop and the browser build alike.
#
# The same results on every machine (replays, dumps compared between the
# desktop and the browser build, the gravity kernels' lanes): no multiply and
# add fused into one rounding anywhere, whatever the target has. The gravity
# kernels' own instruction-set flags are in sim/CMakeLists.txt.
add_compile_options(-ffp-contract=off)

# Warnings, per target (every layer and program calls it); WHIRLIGO_WERROR
# turns them into errors (CI sets it, through scripts/build).
option(WHIRLIGO_WERROR "Treat compiler warnings as errors (CI)" OFF)
function(whirligo_warnings target)
  # GCC 12 counts members left out of a designated initializer as "missing";
  # leaving them to their default member initialisers is the point of them.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                         $<$<BOOL:${WHIRLIGO_WERROR}>:-Werror>)
endfunction()

# The robustness build (scripts/test's second pass, in build-asan/): every
# target under AddressSanitizer and UBSan; any report fails.
option(WHIRLIGO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(WHIRLIGO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
