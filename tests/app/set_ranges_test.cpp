// What --set takes: every numeric global has a range, the game's own values
// lie inside it, a value outside is refused naming the range, and values at
// the ends of the ranges, all together, leave the state finite and the run
// short.

#include "app/options.h"
#include "core/game_globals.h"
#include "tests/support/headless_game.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using test::ProgramRun;
using test::runProgram;

const app::SetRange* rangeNamed(std::string_view name) {
    for (const app::SetRange& r : app::setRanges())
        if (r.name == name) return &r;
    return nullptr;
}

TEST(SetRanges, EveryGlobalHasOneRangeHoldingItsStartValue) {
    std::size_t named = 0;
    for (const core::GlobalNumber& global : core::globalNumbers()) {
        SCOPED_TRACE(std::string(global.name));
        const app::SetRange* range = rangeNamed(global.name);
        ASSERT_NE(range, nullptr);
        EXPECT_LE(range->low, range->high);
        // The scene width and the display ratio are set at start-up.
        const bool setAtStartUp = global.reset == core::Reset::SceneWidth ||
                                  global.reset == core::Reset::Display || global.name == "screen_ratio";
        if (!setAtStartUp) {
            EXPECT_TRUE(global.start >= range->low && global.start <= range->high) << global.start;
        }
        ++named;
    }
    EXPECT_EQ(app::setRanges().size(), named) << "a range for a global that does not exist";
}

TEST(SetRanges, HoldTheValuesTheGameItselfGives) {
    struct Value {
        const char* name;
        double value;
    };
    // The difficulty and world-size boxes, the sandbox's credits, a 4:3 and
    // a 9:16 display, the largest world's view, the test's strong gravity.
    const Value values[] = {
        {"num_asteroids", 100},      {"num_asteroids", 30},     {"max_asteroids", 8000},
        {"usert_room_width", 61440}, {"usert_room_height", 7680}, {"asteroid_mult", 4},
        {"max_credits", 1000},       {"max_credits", 80},       {"screen_ratio", 0.75},
        {"screen_ratio", 16.0 / 9},  {"view_wmax", 122880},     {"G_Const", 50},
        {"usert_spawn_delay", 45},   {"p04_mass", 466636},      {"c_colour1", 16777215},
    };
    for (const Value& v : values) {
        const app::SetRange* range = rangeNamed(v.name);
        ASSERT_NE(range, nullptr) << v.name;
        EXPECT_TRUE(v.value >= range->low && v.value <= range->high) << v.name << "=" << v.value;
    }
}

TEST(SetRanges, AValueOutsideIsRefusedNamingTheRange) {
    struct Case {
        const char* set;
        const char* said;
    };
    // Each of these once ran out of memory, or left a NaN in the state.
    const Case cases[] = {
        {"num_orbitors=1e9", "num_orbitors takes 0 to 4096"},
        {"num_asteroids=2147483648", "num_asteroids takes 0 to 200"},
        {"screen_ratio=1e308", "screen_ratio takes 0.01 to 100"},
        {"view_wmax=1e308", "view_wmax takes 1 to 1e+06"},
        {"G_Const=1e300", "G_Const takes 0 to 1000"},
        {"uset_asteroid_shower_time=1e308", "uset_asteroid_shower_time takes 0 to 86400"},
        {"uset_asteroid_shower_time=-1", "uset_asteroid_shower_time takes 0 to 86400"},
        {"sound=2", "sound takes 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const ProgramRun run = runProgram(std::string("--headless --frames 3 --set ") + c.set);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(std::string("--set ") + c.set + ": " + c.said), std::string::npos) << run.output;
    }
}

// Every global at the low end of its range, at the high end, and mixes of
// the two ends and points between, in every scene with a few gestures: the
// dump has no null (a NaN or an infinity) and the run ends within its minute.
TEST(SetRanges, ValuesAtTheEndsTogetherLeaveTheStateFinite) {
    test::TempDir dir;
    const auto input = dir.path() / "play.txt";
    std::ofstream(input) << "5 press 0 640 300\n12 move 0 700 330\n20 release 0 760 360\n40 press 0 400 500\n"
                            "45 release 0 380 520\n60 doubletap 640 360\n80 wheel 640 360 3\n100 press 0 900 200\n"
                            "110 release 0 950 250\n150 press 0 640 360\n151 release 0 640 360\n";
    std::mt19937 random(5);
    for (const char* mix : {"low", "high", "mixed", "mixed-again"}) {
        std::string sets;
        for (const app::SetRange& r : app::setRanges()) {
            double v = std::string_view(mix) == "low" ? r.low : r.high;
            if (std::string_view(mix).starts_with("mixed")) {
                const int pick = static_cast<int>(random() % 3);
                v = pick == 0 ? r.low : pick == 1 ? r.high : std::uniform_real_distribution<double>(r.low, r.high)(random);
            }
            sets += " --set " + std::string(r.name) + "=" + app::exactNumber(v);
        }
        for (int scene = 0; scene <= 4; ++scene) {
            SCOPED_TRACE(std::string(mix) + ", scene " + std::to_string(scene));
            const auto data = dir.path() / (std::string(mix) + std::to_string(scene));
            const auto dump = data / "state.json";
            std::filesystem::create_directories(data);
            const ProgramRun run = runProgram("--headless --frames 300 --seed 2 --scene " + std::to_string(scene) +
                                              " --input " + input.string() + " --data-dir " + data.string() + sets +
                                              " --dump " + dump.string());
            ASSERT_EQ(run.status, 0) << run.output;
            std::ifstream in(dump);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str().find("null"), std::string::npos) << text.str().substr(0, 2000);
        }
    }
}

} // namespace
