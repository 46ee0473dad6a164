// The replay file: what is written reads back the same, compressed or not,
// and whatever is malformed is refused with a message saying what.

#include "replay/daily_game.h"
#include "replay/replay_file.h"
#include "replay/rules_version.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// Exercises the replay codec with round trips and refusals, then the comparison of a replay with a
// day's game. sample() supplies one well-formed replay, valid() turns it into a JSON body, and
// with() swaps the value of one field in that body. json() puts the header line back in front,
// while zlibOf() packs text for the compressed cases. Both halves start from input that is
// accepted and change one thing, so a refusal can be traced to that change.
replay::Replay sample() {
    replay::Replay r;
    r.rules = replay::kRulesVersion;
    // This is 2^64 - 59. Doubles this large are 2048 apart, so a seed that passed through a double
    // would come back as 2^64 and fail the comparison.
    r.seed = 18446744073709551557ull; // needs all 64 bits
    r.scene = 2;
    r.frames = 9000;
    // The list has to begin at frame 1 and its frames have to increase, since the decoder refuses
    // anything else.
    r.display = {{1, 1280, 720}, {400, 800, 600}};
    r.sets = {{"G_Const", 0.1}};
    r.settings = "[config]\neasy = 1\n";
    r.highScores = std::nullopt;
    // Gives 664 lines, from "10 move 0 10 300.25" to frame 1999. Such repetitive text is what lets
    // the compression test expect a large saving.
    for (int f = 10; f < 2000; f += 3) r.input += std::to_string(f) + " move 0 " + std::to_string(f % 640) + " 300.25\n";
    r.score = 41.5;
    r.date = "2027-01-04";
    return r;
}

// The body is not checked, so broken JSON gets past the header and reaches the parser.
std::string json(const std::string& body) { return "whirligo-replay 1 json\n" + body; }

TEST(ReplayFile, ReadsBackWhatItWroteInEitherStorage) {
    const replay::Replay r = sample();
    for (auto storage : {replay::Storage::Json, replay::Storage::Zlib, replay::Storage::Smallest}) {
        const auto decoded = replay::decodeReplay(replay::encodeReplay(r, storage));
        // The message is fetched only when the assertion fails, which is when the variant holds
        // the error.
        ASSERT_TRUE(std::holds_alternative<replay::Replay>(decoded)) << std::get<replay::ReplayError>(decoded).message;
        EXPECT_EQ(std::get<replay::Replay>(decoded), r);
    }
}

TEST(ReplayFile, CompressesOnlyWhenThatIsSmaller) {
    const replay::Replay r = sample();
    const std::string smallest = replay::encodeReplay(r);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(smallest.rfind("whirligo-replay 1 zlib\n", 0), 0u);
    EXPECT_LT(smallest.size() * 4, replay::encodeReplay(r, replay::Storage::Json).size());
    replay::Replay tiny;
    tiny.rules = 1;
    // With almost no content either storage might win, so the default is only required to be no
    // larger than both.
    EXPECT_LE(replay::encodeReplay(tiny).size(), replay::encodeReplay(tiny, replay::Storage::Json).size());
    EXPECT_LE(replay::encodeReplay(tiny).size(), replay::encodeReplay(tiny, replay::Storage::Zlib).size());
}

struct Malformed {
    const char* what;
    std::string bytes;
    const char* message; // part of the refusal
};

// 23 is the length of "whirligo-replay 1 json" plus its newline, so a change to the header must
// change this number too.
std::string valid() { return replay::encodeReplay(sample(), replay::Storage::Json).substr(23); }

// The field must be present in the body, because the result of find is used unchecked. Only the
// first match is replaced, and the value goes in as raw JSON, so a text needs its own quotes.
std::string with(const std::string& field, const std::string& value) {
    std::string body = valid();
    const auto at = body.find("\"" + field + "\":");
    // Skips the name, its two quotes and the colon: for "frames" that is 6 + 3 = 9 characters.
    const auto start = at + field.size() + 3;
    auto end = start;
    int depth = 0;
    bool inText = false;
    for (; end < body.size(); ++end) {
        const char c = body[end];
        if (inText) {
            // Steps over the escaped character, so an escaped quote inside the settings or input
            // text does not end the string early.
            if (c == '\\') ++end;
            else if (c == '"') inText = false;
            continue;
        }
        if (c == '"') inText = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the enclosing object, so the value was its
            // last field.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) break;
    }
    return body.substr(0, start) + value + body.substr(end);
}

std::string zlibOf(const std::string& text) {
    // size goes in as the room available and comes back from compress2 as the bytes written, hence
    // the resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 9);
    out.resize(size);
    return out;
}

class ReplayFileRefuses : public ::testing::TestWithParam<Malformed> {};

TEST_P(ReplayFileRefuses, WithAClearMessage) {
    const auto decoded = replay::decodeReplay(GetParam().bytes);
    // Must stop the test here, since std::get below would throw on a variant that holds a replay.
    ASSERT_TRUE(std::holds_alternative<replay::ReplayError>(decoded)) << GetParam().what;
    const std::string& message = std::get<replay::ReplayError>(decoded).message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << GetParam().what << ": " << message;
}

// Some cases fix the order of the checks. The 17 MiB input has no header yet must be refused for
// its size, and {"rules":1} must name "seed" as the first missing field. The 70 MiB of spaces
// deflate to well under 1 MiB, so that case gets past the file size check and reaches the
// inflation limit. The "unknown field" case relies on the body ending in its closing brace.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileRefuses,
    ::testing::Values(
        Malformed{"empty", "", "not a replay file"},
        Malformed{"another file", "[config]\neasy = 1\n", "not a replay file"},
        Malformed{"a future version", "whirligo-replay 2 json\n{}", "format version 2"},
        Malformed{"unknown storage", "whirligo-replay 1 lzma\n{}", "unknown storage"},
        Malformed{"not JSON", json("{\"rules\":"), "not valid JSON"},
        Malformed{"not an object", json("[1,2]"), "not a JSON object"},
        Malformed{"damaged zlib", "whirligo-replay 1 zlib\nxyz", "damaged"},
        Malformed{"cut zlib", "whirligo-replay 1 zlib\n" + zlibOf(valid()).substr(0, 40), "damaged or cut short"},
        Malformed{"bytes after zlib", "whirligo-replay 1 zlib\n" + zlibOf(valid()) + "x", "after the end"},
        Malformed{"zlib bomb", "whirligo-replay 1 zlib\n" + zlibOf(std::string(70u << 20, ' ')), "inflates beyond"},
        Malformed{"too large", std::string(17u << 20, 'x'), "larger than"},
        Malformed{"missing field", json("{\"rules\":1}"), "missing field \"seed\""},
        Malformed{"unknown field", json(valid().substr(0, valid().size() - 1) + ",\"cheat\":1}"), "unknown field \"cheat\""},
        Malformed{"negative frames", json(with("frames", "-5")), "\"frames\" out of range"},
        Malformed{"fractional seed", json(with("seed", "1.5")), "\"seed\" is not a whole number"},
        Malformed{"scene 9", json(with("scene", "9")), "\"scene\" is not a scene"},
        Malformed{"no display", json(with("display", "[]")), "\"display\" is not a list"},
        Malformed{"display from frame 2", json(with("display", "[{\"frame\":2,\"width\":9,\"height\":9}]")),
                  "must start at frame 1"},
        Malformed{"display backwards",
                  json(with("display", "[{\"frame\":1,\"width\":9,\"height\":9},{\"frame\":1,\"width\":9,\"height\":9}]")),
                  "go forward"},
        Malformed{"huge display", json(with("display", "[{\"frame\":1,\"width\":99999,\"height\":9}]")),
                  "\"width\" out of range"},
        Malformed{"unknown global", json(with("sets", "[[\"nosuch\",1]]")), "no numeric global named nosuch"},
        Malformed{"bad set", json(with("sets", "[[\"G_Const\"]]")), "not [name, number]"},
        Malformed{"settings a number", json(with("settings", "5")), "\"settings\" is not a text"},
        Malformed{"bad input line", json(with("input", "\"3 poke 0 1 1\\n\"")), "unknown action 'poke'"},
        Malformed{"input null", json(with("input", "null")), "\"input\" is not a text"},
        Malformed{"score a text", json(with("score", "\"lots\"")), "\"score\" is not a number"},
        Malformed{"bad date", json(with("date", "\"2027-13-01\"")), "\"date\" is not YYYY-MM-DD"}));

TEST(DailyGame, TellsWhyAReplayIsNotTheDaysGame) {
    const replay::DailyGame daily{"2027-01-04", 99, replay::defaultDailySettings()};
    replay::Replay r;
    r.rules = replay::kRulesVersion;
    r.seed = 99;
    r.scene = replay::kDailyScene;
    r.settings = replay::dailySettingsText(daily);
    r.date = "2027-01-04";
    // The unchanged replay has to pass first, otherwise the refusals below would prove nothing.
    EXPECT_EQ(replay::notTheDailyGame(r, daily), std::nullopt);
    struct Case {
        const char* what;
        void (*change)(replay::Replay&);
        const char* reason;
    };
    // The settings case dereferences the optional, so the base replay must have settings. Stored
    // high scores are expected to give the same reason as changed settings.
    const Case cases[] = {
        {"rules", [](replay::Replay& x) { x.rules += 1; }, "rules version"},
        {"day", [](replay::Replay& x) { x.date = "2027-01-03"; }, "not today's game"},
        {"seed", [](replay::Replay& x) { x.seed = 98; }, "another seed"},
        {"scene", [](replay::Replay& x) { x.scene = 4; }, "scene"},
        {"settings", [](replay::Replay& x) { *x.settings += "hard = 1\n"; }, "other settings"},
        {"high scores", [](replay::Replay& x) { x.highScores = "[]"; }, "other settings"},
        {"sets", [](replay::Replay& x) { x.sets = {{"G_Const", 50}}; }, "globals set by hand"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from hiding the reason for the next.
        replay::Replay changed = r;
        c.change(changed);
        const auto why = replay::notTheDailyGame(changed, daily);
        // Ends the test before why is dereferenced if the changed replay was accepted.
        ASSERT_TRUE(why) << c.what;
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
    }
}

} // namespace
