#pragma once
// Where the game's art and manual are: found next to the program, so the
// built or installed game runs from any working directory.

#include <filesystem>

namespace app {

// The first of <program's folder>/assets and
// <program's folder>/../share/whirligo/assets that exists; the program's
// folder itself when neither does (reported on stderr).
std::filesystem::path assetsDirectory();

} // namespace app
