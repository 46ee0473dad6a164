// The program with its data folder under faults: a folder or a FIFO in
// place of each file, a file it may not read, a folder it may not write, a
// full disk, and kill -9 in the middle of its saves. It never blocks, never
// loses what the player had, and says what it could not do.

#include "tests/support/headless_game.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::ProgramRun;
using test::runProgram;

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The menu's SOUND box tapped every other frame from frame 2: a save in
// every frame after.
fs::path writeToggles(const fs::path& folder, int taps) {
    const fs::path script = folder / "toggles.txt";
    std::ofstream out(script);
    for (int i = 0; i < taps; ++i) out << 2 + 2 * i << " press 0 235 270\n" << 3 + 2 * i << " release 0 235 270\n";
    return script;
}

// Scene 2 left by the home button: the score goes into the high-score table.
fs::path writeHomeTap(const fs::path& folder) {
    const fs::path script = folder / "home.txt";
    std::ofstream(script) << "5 press 0 32 32\n6 release 0 32 32\n";
    return script;
}

// A prefix under which file permissions bind the program even when the test
// runs as root, or nothing when that cannot be had.
std::optional<std::string> withPermissions() {
    if (::geteuid() != 0) return std::string();
    const std::string prefix = "setpriv --bounding-set -dac_override,-dac_read_search ";
    if (std::system((prefix + "true >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
    return prefix;
}

struct Fault {
    const char* name;
    const char* file;                              // in the data folder
    std::function<void(const fs::path&)> make;     // puts the fault at the file's path
    std::function<void(const fs::path&)> check;    // what must be true after the run
    bool needsPermissions = false;
    bool named = true; // the program's output names the file
};

void fifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }
void folder(const fs::path& p) { fs::create_directories(p / "inside"); }
void linkToDevNull(const fs::path& p) { fs::create_symlink("/dev/null", p); }
// The file a link in the data folder names, in a folder beside it.
fs::path syncedOf(const fs::path& p) { return p.parent_path().parent_path() / "synced" / p.filename(); }
void linkToSynced(const fs::path& p) {
    fs::create_directories(syncedOf(p).parent_path());
    if (p.filename() == "highscores.json")
        std::ofstream(syncedOf(p)) << R"({"scores":[{"name":"THEIRS","score":0.5}]})";
    else
        std::ofstream(syncedOf(p)) << "[config]\nsound_enable=0\n";
    fs::create_symlink(fs::path("..") / "synced" / p.filename(), p);
}
void unreadable(const fs::path& p) {
    std::ofstream(p) << "THEIRS";
    fs::permissions(p, fs::perms::none);
}

const Fault kFaults[] = {
    {"SettingsFifo", "GameSettings.ini", fifo, [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
    {"SettingsFolder", "GameSettings.ini", folder, [](const fs::path& p) { EXPECT_TRUE(fs::is_directory(p / "inside")); }},
    {"SettingsUnreadable", "GameSettings.ini", unreadable,
     [](const fs::path& p) {
         EXPECT_EQ(fs::status(p).permissions(), fs::perms::none);
         EXPECT_EQ(readText(p), "THEIRS");
     },
     true},
    {"HighScoresFifo", "highscores.json", fifo,
     [](const fs::path& p) {
         EXPECT_TRUE(fs::is_fifo(p));
         EXPECT_FALSE(fs::exists(p.string() + ".damaged-1"));
     }},
    // A link to /dev/null: were it replaced, only the link would be.
    {"HighScoresDevice", "highscores.json", linkToDevNull,
     [](const fs::path& p) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p)));
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"SettingsDevice", "GameSettings.ini", linkToDevNull,
     [](const fs::path& p) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p)));
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    // Files kept in a synced folder and linked in: the files they name get
    // the new settings and the new score, and nothing is said.
    {"HighScoresLink", "highscores.json", linkToSynced,
     [](const fs::path& p) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p)));
         EXPECT_NE(readText(syncedOf(p)).find("HIGH SCORE"), std::string::npos);
         EXPECT_NE(readText(syncedOf(p)).find("THEIRS"), std::string::npos);
     },
     false, false},
    {"SettingsLink", "GameSettings.ini", linkToSynced,
     [](const fs::path& p) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(p)));
         EXPECT_NE(readText(syncedOf(p)).find("sound_enable=0"), std::string::npos); // toggled 4 times from 0
         EXPECT_NE(readText(syncedOf(p)).find("easy=1"), std::string::npos);
     },
     false, false},
    {"HighScoresFolder", "highscores.json", folder,
     [](const fs::path& p) { EXPECT_TRUE(fs::is_directory(p / "inside")); }},
    {"HighScoresUnreadable", "highscores.json", unreadable,
     [](const fs::path& p) {
         EXPECT_EQ(readText(p.string() + ".damaged-1"), "THEIRS");
         EXPECT_NE(readText(p).find("HIGH SCORE"), std::string::npos);
     },
     true},
};

class DataFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(DataFaults, NeitherBlockNorLoseAndSaySo) {
    const Fault& fault = GetParam();
    std::string prefix;
    if (fault.needsPermissions) {
        const auto with = withPermissions();
        if (!with) GTEST_SKIP() << "SKIPPED: cannot run the program without root's right to pass file permissions";
        prefix = *with;
    }
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    fs::permissions(dir.path(), fs::perms::all); // for the program as another user
    fault.make(data / fault.file);
    const bool settings = std::string_view(fault.file) == "GameSettings.ini";
    const fs::path script = settings ? writeToggles(dir.path(), 4) : writeHomeTap(dir.path());
    const ProgramRun run = runProgram("--headless --frames 12 --seed 1 " + std::string(settings ? "" : "--scene 2 ") +
                                          "--data-dir " + quoted(data) + " --input " + quoted(script),
                                      prefix);
    EXPECT_EQ(run.status, 0) << run.output;
    if (fault.named) {
        EXPECT_NE(run.output.find((data / fault.file).string()), std::string::npos) << run.output;
    }
    fault.check(data / fault.file);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfEachFile, DataFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFaults, AReadOnlyDataFolderKeepsWhatIsInIt) {
    const auto prefix = withPermissions();
    if (!prefix) GTEST_SKIP() << "SKIPPED: cannot run the program without root's right to pass file permissions";
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "GameSettings.ini") << "[config]\nsound_enable=0\nsound=0\n";
    std::ofstream(data / "highscores.json") << R"({"scores":[{"name":"OLD","score":3}]})";
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    for (const auto& [args, file] :
         {std::pair{"--input " + quoted(writeToggles(dir.path(), 4)), std::string("GameSettings.ini")},
          std::pair{"--scene 2 --input " + quoted(writeHomeTap(dir.path())), std::string("highscores.json")}}) {
        const ProgramRun run = runProgram("--headless --frames 12 --seed 1 --data-dir " + quoted(data) + " " + args,
                                          *prefix);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("cannot save"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(file), std::string::npos) << run.output;
    }
    EXPECT_EQ(readText(data / "GameSettings.ini"), "[config]\nsound_enable=0\nsound=0\n");
    EXPECT_EQ(readText(data / "highscores.json"), R"({"scores":[{"name":"OLD","score":3}]})");
    fs::permissions(data, fs::perms::owner_all);
}

// A full disk, on a small tmpfs of its own (in a mount namespace of its own,
// so nothing outside sees it). Where the machine allows no such mount the
// test says so and skips.
TEST(DataFaults, AFullDiskKeepsTheOldFilesWholeAndSaysSo) {
    if (std::system("unshare -m --propagation private true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "SKIPPED: no mount namespace here (unshare -m needs root), so no small tmpfs to fill";
    test::TempDir dir;
    const fs::path data = dir.path() / "disk";
    fs::create_directories(data);
    const fs::path toggles = writeToggles(dir.path(), 4);
    const fs::path home = writeHomeTap(dir.path());
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    const std::string program = WHIRLIGO_BINARY;
    std::ofstream(dir.path() / "full.sh") << R"(set -u
disk="$1"; program="$2"; toggles="$3"; home="$4"; out="$5"
mount -t tmpfs -o size=256k tmpfs "$disk" 2>"$out/mount.txt" || exit 77
"$program" --headless --frames 2 --data-dir "$disk" >/dev/null 2>&1 || exit 3
"$program" --headless --frames 12 --scene 2 --data-dir "$disk" --input "$home" >/dev/null 2>&1 || exit 3
cp "$disk/GameSettings.ini" "$out/settings-before"; cp "$disk/highscores.json" "$out/scores-before"
dd if=/dev/zero of="$disk/filler" bs=4096 >/dev/null 2>&1
"$program" --headless --frames 12 --data-dir "$disk" --input "$toggles" >"$out/settings-run.txt" 2>&1; echo $? >"$out/settings-status"
"$program" --headless --frames 12 --scene 2 --data-dir "$disk" --input "$home" >"$out/scores-run.txt" 2>&1; echo $? >"$out/scores-status"
cp "$disk/GameSettings.ini" "$out/settings-after"; cp "$disk/highscores.json" "$out/scores-after"
ls -A "$disk" >"$out/left"
exit 0
)";
    const std::string command = "unshare -m --propagation private sh " + quoted(dir.path() / "full.sh") + " " +
                                quoted(data) + " " + quoted(fs::path(program)) + " " + quoted(toggles) + " " + quoted(home) +
                                " " + quoted(out);
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (status == 77) GTEST_SKIP() << "SKIPPED: cannot mount a small tmpfs here: " << readText(out / "mount.txt");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(readText(out / "settings-status"), "0\n");
    EXPECT_EQ(readText(out / "scores-status"), "0\n");
    EXPECT_NE(readText(out / "settings-run.txt").find("cannot save"), std::string::npos)
        << readText(out / "settings-run.txt");
    EXPECT_NE(readText(out / "scores-run.txt").find("cannot save high scores"), std::string::npos)
        << readText(out / "scores-run.txt");
    EXPECT_EQ(readText(out / "settings-after"), readText(out / "settings-before"));
    EXPECT_EQ(readText(out / "scores-after"), readText(out / "scores-before"));
    EXPECT_EQ(readText(out / "left"), "GameSettings.ini\nfiller\nhighscores.json\nhighscores.json.lock\n");
}

// kill -9 while the menu saves in every frame: each time the file is the old
// or the new one, whole; the next start leaves no temporary behind.
TEST(DataFaults, KilledMidSaveLeavesAWholeFileAndTheNextStartTidies) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path toggles = writeToggles(dir.path(), 5000);
    std::mt19937 random(3);
    std::set<std::string> seen; // the versions found, to show the saves went on
    for (int kill = 0; kill < 25; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(WHIRLIGO_BINARY, WHIRLIGO_BINARY, "--headless", "--frames", "10000", "--data-dir", data.c_str(),
                    "--input", toggles.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 150));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (!fs::exists(data / "GameSettings.ini")) continue; // killed before its first save
        const std::string text = readText(data / "GameSettings.ini");
        ASSERT_TRUE(text.starts_with("[config]\nred_idx=0\n") && text.ends_with("def_colour=0\naim=0\n")) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 2u); // the SOUND box on and off
    // Kills inside a write are rare with a file this small; one left by a run
    // that has ended is planted as well.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    std::ofstream(data / ("GameSettings.ini.tmp-whirligo-" + std::to_string(ended) + "-1a")) << "[config]\nea";
    const ProgramRun next = runProgram("--headless --frames 2 --data-dir " + quoted(data));
    EXPECT_EQ(next.status, 0) << next.output;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(data)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"GameSettings.ini"}) << next.output;
    EXPECT_NE(next.output.find("removed"), std::string::npos) << next.output;
}

// Two games on one data folder, both saving their settings every frame,
// killed together at random times: the file is always whole.
TEST(DataFaults, TwoGamesKilledMidSaveOnOneFolderLeaveAWholeFile) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path toggles = writeToggles(dir.path(), 5000);
    std::mt19937 random(4);
    for (int kill = 0; kill < 20; ++kill) {
        pid_t games[2];
        for (pid_t& game : games) {
            game = ::fork();
            ASSERT_GE(game, 0);
            if (game == 0) {
                ::execl(WHIRLIGO_BINARY, WHIRLIGO_BINARY, "--headless", "--frames", "10000", "--data-dir",
                        data.c_str(), "--input", toggles.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 150));
        for (const pid_t game : games) ::kill(game, SIGKILL);
        for (const pid_t game : games) ::waitpid(game, nullptr, 0);
        if (!fs::exists(data / "GameSettings.ini")) continue;
        const std::string text = readText(data / "GameSettings.ini");
        ASSERT_TRUE(text.starts_with("[config]\nred_idx=0\n") && text.ends_with("def_colour=0\naim=0\n")) << text;
    }
    const ProgramRun next = runProgram("--headless --frames 2 --data-dir " + quoted(data));
    EXPECT_EQ(next.status, 0) << next.output;
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Six games started together on one data folder, each leaving its arena
// with a score: the high-score table keeps all six.
TEST(DataFaults, SixGamesOnOneFolderKeepAllSixScores) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path home = writeHomeTap(dir.path());
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove(data / "highscores.json");
        std::vector<pid_t> games;
        for (int g = 0; g < 6; ++g) {
            const std::string score = "game_score=" + std::to_string(100 * (g + 1));
            const pid_t game = ::fork();
            ASSERT_GE(game, 0);
            if (game == 0) {
                ::execl(WHIRLIGO_BINARY, WHIRLIGO_BINARY, "--headless", "--frames", "12", "--scene", "2", "--seed",
                        "1", "--set", score.c_str(), "--data-dir", data.c_str(), "--input", home.c_str(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            games.push_back(game);
        }
        for (const pid_t game : games) {
            int status = 0;
            ::waitpid(game, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string text = readText(data / "highscores.json");
        for (int g = 1; g <= 6; ++g)
            EXPECT_NE(text.find("\"score\": " + std::to_string(100 * g)), std::string::npos) << text;
    }
}

} // namespace
