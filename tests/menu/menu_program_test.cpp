// The program entered with --scene goes through the menu as a tap would: the
// settings file in --data-dir decides the arena's world size and difficulty.

#include "tests/support/headless_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

// Runs the real program as a separate process and checks the state it dumps as JSON. Each test
// makes a temporary data directory, fills it with a settings file if it needs one, and passes the
// program's arguments to the helper, which waits for the exit, expects status 0 and parses the
// dump. The program's own output is discarded, so a failure shows the command instead.
nlohmann::json runToDump(const test::TempDir& dir, const std::string& args) {
    const auto dump = dir.path() / "s.json";
    const std::string command = std::string(WHIRLIGO_BINARY) + " --headless " + args + " --data-dir " +
                                dir.path().string() + " --dump " + dump.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    return nlohmann::json::parse(in);
}

TEST(MenuProgram, TheSettingsFileChoosesTheArena) {
    test::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the program starts.
    std::ofstream(dir.path() / "GameSettings.ini") << "[config]\nsmall=0\nlarge=1\neasy=0\nVhard=1\n";
    const auto state = runToDump(dir, "--scene 2 --frames 60 --seed 1");
    EXPECT_EQ(state["scene"]["number"], 2);
    EXPECT_EQ(state["world"]["width"], 61440);
    EXPECT_EQ(state["world"]["height"], 61440);
    EXPECT_EQ(state["view"]["port_width"], 7680);
    EXPECT_EQ(state["view"]["port_height"], 4320);
    const auto& g = state["globals"];
    EXPECT_EQ(g["massive_world"], 1);
    EXPECT_EQ(g["small_world"], 0);
    EXPECT_EQ(g["usert_room_width"], 61440);
    EXPECT_EQ(g["max_asteroids"], 8000);
    EXPECT_EQ(g["num_asteroids"], 30); // MASSIVE over CRAZY
    EXPECT_EQ(g["room_select"], 2);
    std::vector<std::pair<double, double>> stars;
    for (const auto& instance : state["instances"])
        if (instance["kind"] == "planet01_O") stars.emplace_back(instance["x"], instance["y"]);
    // The places scale with the world: 61440 / 6 = 10240, half is 30720 and five sixths are 51200.
    EXPECT_EQ(stars, (std::vector<std::pair<double, double>>{
                         {10240, 10240}, {51200, 10240}, {30720, 30720}, {10240, 51200}, {51200, 51200}}));
    // The menu wrote its state once before it left.
    std::ifstream in(dir.path() / "GameSettings.ini");
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file written above has no such key, so finding it shows that the program rewrote the
    // file.
    EXPECT_NE(text.find("c_deflector"), std::string::npos);
}

TEST(MenuProgram, SceneZeroStaysOnTheMenu) {
    test::TempDir dir;
    const auto state = runToDump(dir, "--scene 0 --frames 5 --seed 1");
    EXPECT_EQ(state["scene"]["number"], 0);
    std::size_t boxes = 0;
    // Having an "enabled" field is what marks an instance as a box in the dump.
    for (const auto& instance : state["instances"])
        if (instance["fields"].contains("enabled")) ++boxes;
    EXPECT_EQ(boxes, 15u);
}

} // namespace
