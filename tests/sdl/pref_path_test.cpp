// The user's data folder as SDL gives it: on Linux the same folder as the
// XDG rule that the data folder falls back to, so a run finds its settings
// whichever of the two chose the folder.

#include "platform/data_folder.h"
#include "platform/sdl/pref_path.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(UserDataFolder, IsTheXdgFolderOnLinux) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const auto sdl = platform::sdl::userDataFolder();
    const auto xdg = platform::xdgDataFolder();
    if (old != nullptr)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(sdl.has_value());
    EXPECT_EQ(*sdl, dir.path() / "whirligo");
    EXPECT_EQ(xdg, sdl);
    EXPECT_TRUE(std::filesystem::is_directory(*sdl));
}

} // namespace
