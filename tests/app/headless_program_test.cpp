// The program run as a simulator: options, input scripts, dumps, determinism.

#include "replay/replay_file.h"
#include "replay/rules_version.h"
#include "tests/support/headless_game.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using test::ProgramRun;
using test::runProgram;

// The parser throws on an empty or broken stream, and a file that did not open reads as empty.
// Callers therefore assert the exit status of the run first, so that a failed run shows the
// program's output and not a parse error.
nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Returns the whole file for exact comparison, or an empty string when the file cannot be opened,
// so nothing here signals a missing dump. The exit status checked after each run has to do that.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HeadlessProgram, RunsAnArenaAndDumpsItsState) {
    test::TempDir dir;
    const auto dump = dir.path() / "s.json";
    const ProgramRun run = runProgram("--headless --scene 2 --frames 60 --seed 1 --data-dir " + dir.path().string() +
                               " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto state = readJson(dump);
    // The dump is taken after the last frame asked for, so the frame counter equals the --frames
    // value.
    EXPECT_EQ(state["frame"], 60);
    EXPECT_EQ(state["scene"]["number"], 2);
    EXPECT_EQ(state["scene"]["name"], "Areana02");
    EXPECT_EQ(state["globals"]["room_select"], 2);
    EXPECT_DOUBLE_EQ(state["globals"]["G_Const"].get<double>(), 0.06673);
    EXPECT_TRUE(state["globals"]["planetList"].is_array());
    EXPECT_DOUBLE_EQ(state["view"]["width"].get<double>(), 2 * state["world"]["width"].get<double>());
    EXPECT_TRUE(state["instances"].is_array());
}

// A resize line in the script: from its frame on the display has the new
// size, and the scene is laid out for it (the whole world seen at 20:9).
TEST(HeadlessProgram, TakesResizesFromTheScript) {
    test::TempDir dir;
    const auto script = dir.path() / "in.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program opens it. The resize comes at frame 30 of 40, leaving frames for
    // the new layout to take effect before the dump.
    std::ofstream(script) << "# a phone turned to 20:9\n30 resize 1600 720\n";
    const auto dump = dir.path() / "s.json";
    const ProgramRun run = runProgram("--headless --scene 2 --frames 40 --seed 1 --data-dir " + dir.path().string() +
                                      " --input " + script.string() + " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto state = readJson(dump);
    // The ratio is height over width: 720 / 1600 = 0.45.
    EXPECT_DOUBLE_EQ(state["globals"]["screen_ratio"].get<double>(), 0.45);
    const auto& view = state["view"];
    const double w = state["world"]["width"].get<double>();
    EXPECT_NEAR(view["height"].get<double>() / view["width"].get<double>(), 0.45, 1e-12);
    // The view's top and bottom must enclose the world, whose height is taken to equal its width
    // w. At this ratio a view 2w wide would be only 0.9w high, so to pass it has to be at least w
    // / 0.45, about 2.22w, wide.
    EXPECT_LE(view["y"].get<double>(), 0);
    EXPECT_GE(view["y"].get<double>() + view["height"].get<double>(), w);
    EXPECT_NEAR(state["overlay"]["height"].get<double>() / state["overlay"]["width"].get<double>(), 0.45, 1e-12);
    // A size no display has is refused with its line.
    std::ofstream(script) << "3 resize 1600 0\n";
    const ProgramRun bad = runProgram("--headless --frames 5 --seed 1 --data-dir " + dir.path().string() + " --input " +
                                      script.string());
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find(":1: bad arguments for resize"), std::string::npos) << bad.output;
}

TEST(HeadlessProgram, SameSeedAndInputGiveIdenticalDumps) {
    test::TempDir dir;
    std::ofstream(dir.path() / "input.txt") << "# a drag\n5 press 0 600 300\n6 move 0 640 300\n9 release 0 650 300\n"
                                               "20 doubletap 100 100\n30 key 8\n";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets a data folder of its own, so the second cannot start from anything the
        // first one saved. The test does not create these folders; the program is handed paths
        // that do not exist yet.
        const auto data = dir.path() / ("data" + std::to_string(i));
        const auto dump = dir.path() / ("d" + std::to_string(i) + ".json");
        const ProgramRun run = runProgram("--headless --scene 1 --frames 40 --seed 7 --input " +
                                   (dir.path() / "input.txt").string() + " --data-dir " + data.string() + " --dump " +
                                   dump.string());
        ASSERT_EQ(run.status, 0) << run.output;
        dumps[i] = readText(dump);
    }
    // The texts are compared byte for byte, so the dump must hold nothing that differs between
    // runs, such as a clock time or the data folder's path.
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(HeadlessProgram, SetChangesAGlobalAfterTheSceneSetUp) {
    test::TempDir dir;
    const auto dump = dir.path() / "s.json";
    const ProgramRun run = runProgram("--headless --scene 1 --frames 2 --seed 1 --set selected=9 --set game_score=5 "
                               "--data-dir " + dir.path().string() + " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto state = readJson(dump);
    // This global must still hold exactly what was set, while the score below is only given a
    // lower bound, so points gained during the two frames do not fail the test.
    EXPECT_EQ(state["globals"]["selected"], 9);
    EXPECT_GE(state["globals"]["game_score"].get<double>(), 5);
}

struct BadRun {
    const char* args;
    const char* message; // part of what stderr must say
};

// Each row of the list below becomes one test. No name generator is given, so the tests are named
// by index, and a row inserted in the middle renumbers those after it.
class HeadlessProgramRejects : public ::testing::TestWithParam<BadRun> {};

TEST_P(HeadlessProgramRejects, WithAClearMessage) {
    const ProgramRun run = runProgram(GetParam().args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

// Messages are matched as substrings of the output, so a row needs only the telling part. Rows
// about conflicting or missing options may name a replay or a server that does not exist, because
// the text they expect concerns the options and not a failure to reach those.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, HeadlessProgramRejects,
    ::testing::Values(BadRun{"--bogus", "unknown option --bogus"},
                      BadRun{"--headless", "--headless needs --frames"},
                      BadRun{"--headless --frames ten", "not a frame count"},
                      BadRun{"--headless --frames 3 --scene 9", "--scene: expected 0 to 4"},
                      BadRun{"--headless --frames 3 --display 800", "--display: expected WIDTHxHEIGHT"},
                      BadRun{"--headless --frames 3 --set nosuch=1", "no numeric global named nosuch"},
                      BadRun{"--headless --frames 3 --set selected=abc", "expected NAME=NUMBER"},
                      BadRun{"--headless --frames 3 --input /nonexistent/input.txt", "cannot read input script"},
                      BadRun{"--headless --frames 3 --input /tmp", "cannot read input script /tmp: it is a folder"},
                      BadRun{"--headless --frames 3 --input /dev/zero", "/dev/zero: it is a device, not a file"},
                      BadRun{"--headless --replay /nonexistent.wrp", "cannot read replay /nonexistent.wrp"},
                      BadRun{"--replay /dev/null --seed 3", "--replay takes no --seed"},
                      BadRun{"--headless --frames 3 --daily http://127.0.0.1:1 --seed 2", "--daily takes no --seed"},
                      BadRun{"--submit /tmp/r.wrp --name AB", "--submit needs --board URL and --name NAME"},
                      BadRun{"--headless --frames 3 --screenshot 2 /tmp/s.png", "--screenshot is for the window"}));

// A game recorded headless (settings and high scores in its data folder, a
// display of its own, a --set) replays from its file alone to the same dump.
TEST(HeadlessProgram, ARecordedGameReplaysToTheSameDump) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "GameSettings.ini") << "[config]\nhard = 1\neasy = 0\nmedium = 1\nsmall = 0\n";
    std::ofstream(data / "highscores.json") << "[{\"name\":\"ABC\",\"score\":12}]\n";
    std::ofstream(dir.path() / "input.txt") << "30 press 0 600 300\n34 move 0 700 320\n38 release 0 720 330\n"
                                               "90 doubletap 640 360\n";
    const auto live = dir.path() / "live.json";
    const auto file = dir.path() / "game.wrp";
    // No --seed is passed, so the recording has to carry the seed the run used. The scene, display
    // size, changed global and input are likewise given only here; the replay command below
    // repeats none of them.
    const ProgramRun run = runProgram("--headless --scene 2 --frames 400 --display 1000x700 --set G_Const=0.2 --input " +
                                      (dir.path() / "input.txt").string() + " --data-dir " + data.string() +
                                      " --record " + file.string() + " --dump " + live.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::filesystem::remove_all(data); // the replay needs nothing but its file
    const auto again = dir.path() / "again.json";
    const ProgramRun replayed = runProgram("--headless --replay " + file.string() + " --dump " + again.string());
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(readText(again), readText(live));
    // The replay command has no --frames, so 400 shows that the length came from the recording.
    EXPECT_EQ(readJson(again)["frame"], 400);
}

// A window resized during play: the replay takes each size from the frame
// it changed, so the pointer lands where the player saw it (a drag after
// the change in a quarter-size window), every time alike.
TEST(HeadlessProgram, AReplayTakesTheDisplaySizeFromEachFrameItChanged) {
    test::TempDir dir;
    replay::Replay r;
    // Taken from the constant and not written as a number, so the replay built here follows the
    // build's own rules version when that changes.
    r.rules = replay::kRulesVersion;
    r.seed = 11;
    r.scene = 1;
    r.frames = 90;
    // The whole drag falls after frame 40, where the second replay changes size, and ends well
    // before frame 90, so its effects can show in the dump.
    r.input = "60 press 0 300 200\n64 move 0 340 220\n68 release 0 360 230\n";
    // Writes the replay under the given name, plays it and returns the dump's text; distinct names
    // keep the files of the three runs apart. The status check inside is an EXPECT because a fatal
    // ASSERT returns without a value, which does not compile in a lambda that returns a string.
    auto play = [&](const replay::Replay& which, const std::string& name) {
        const auto file = dir.path() / (name + ".wrp");
        std::ofstream(file, std::ios::binary) << replay::encodeReplay(which);
        const auto dump = dir.path() / (name + ".json");
        const ProgramRun run = runProgram("--headless --replay " + file.string() + " --dump " + dump.string());
        EXPECT_EQ(run.status, 0) << run.output;
        return readText(dump);
    };
    const std::string kept = play(r, "kept");
    // Each entry is a first frame, a width and a height. From frame 40 both sides are halved, so a
    // press at (300, 200) lies at the same relative place as (600, 400) would at 1280x720.
    r.display = {{1, 1280, 720}, {40, 640, 360}};
    const std::string resized = play(r, "resized");
    EXPECT_NE(resized, kept);
    // The same replay under another file name must give the same text, so neither chance nor the
    // name may reach the game's state.
    EXPECT_EQ(play(r, "again"), resized);
}

TEST(HeadlessProgram, AMalformedReplayIsRefusedByName) {
    test::TempDir dir;
    const auto file = dir.path() / "bad.wrp";
    // The header line is well formed and the JSON parses, so the refusal comes from the check of
    // required fields and not from the format.
    std::ofstream(file) << "whirligo-replay 1 json\n{\"rules\":1}";
    const ProgramRun run = runProgram("--headless --replay " + file.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("bad.wrp: replay: missing field \"seed\""), std::string::npos) << run.output;
}

TEST(HeadlessProgram, MalformedInputLineIsNamed) {
    test::TempDir dir;
    const auto input = dir.path() / "bad.txt";
    // The expected 3 is the line's place in the file with the blank line counted; the 3 that
    // begins the line itself is its frame.
    std::ofstream(input) << "1 press 0 10 10\n\n3 poke 0 1 1\n";
    const ProgramRun run = runProgram("--headless --frames 3 --input " + input.string());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("bad.txt:3: unknown action 'poke'"), std::string::npos) << run.output;
}

// The farthest positions a pointer can take, in every scene, by every kind
// of event: the game's state stays finite (a NaN or an infinity would be
// written as null in the dump).
TEST(HeadlessProgram, PointersAtTheEdgeOfReachLeaveEveryValueFinite) {
    test::TempDir dir;
    std::ofstream(dir.path() / "far.txt") << "2 press 0 1000000 1000000\n3 release 0 1000000 1000000\n"
                                             "5 wheel 1000000 -1000000 50\n7 doubletap -1000000 1000000\n"
                                             "9 press 0 640 360\n10 release 0 -1000000 -1000000\n"
                                             "12 doublepress 1000000 1000000\n14 move 0 -1000000 1000000\n"
                                             "16 release 0 1000000 -1000000\n20 press 1 1000000 1000000\n"
                                             "21 move 0 -1000000 -1000000\n23 release 1 -1000000 1000000\n"
                                             "24 release 0 1000000 1000000\n30 wheel -1000000 1000000 -1000\n"
                                             "40 press 0 -1000000 -1000000\n41 release 0 -1000000 -1000000\n";
    for (int scene = 1; scene <= 4; ++scene) {
        SCOPED_TRACE(scene);
        const auto dump = dir.path() / ("s" + std::to_string(scene) + ".json");
        // The last scripted event is at frame 41, so a bad value has the rest of the 120 frames to
        // spread through the state before the dump. The four runs share one data folder.
        const ProgramRun run = runProgram("--headless --scene " + std::to_string(scene) +
                                          " --frames 120 --seed 3 --input " + (dir.path() / "far.txt").string() +
                                          " --data-dir " + dir.path().string() + " --dump " + dump.string());
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string text = readText(dump);
        // The search covers the whole text, so it holds only while a healthy dump has no null of
        // its own. On failure just the first 2000 characters are printed.
        EXPECT_EQ(text.find("null"), std::string::npos) << text.substr(0, 2000);
        // The scene must still be the one started, so none of these far events may have led the
        // game into another.
        EXPECT_EQ(readJson(dump)["scene"]["number"], scene);
    }
}

TEST(HeadlessProgram, AFarPointerInTheScriptIsRefusedWithItsLine) {
    test::TempDir dir;
    const auto input = dir.path() / "far.txt";
    // The value 1e300 is a finite double and parses as a number, so it is its size that gets it
    // refused. The valid first line shows that the error names the offending line and not simply
    // the first.
    std::ofstream(input) << "1 press 0 10 10\n2 release 0 1e300 1e300\n";
    const ProgramRun run = runProgram("--headless --scene 1 --frames 3 --input " + input.string() +
                                      " --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("far.txt:2: position too far to be a pointer's"), std::string::npos) << run.output;
}

} // namespace
