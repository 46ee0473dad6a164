/*
 * Turns the command line into an Options, or into an OptionsError with one message for the user.
 * parseOptions() walks the words once from left to right, checks values as they come and stops at
 * the first bad one. Rules about which options go together wait until the words are all read, so
 * they do not depend on the order given. A --set is checked against two lists: its name against
 * core::globalNumbers(), then its number against kSetRanges, which setRanges() also hands out.
 */
#include "app/options.h"

#include "core/game_globals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

const char* const kUsage =
    "usage: whirligo [options]\n"
    "  (no options)        play in a window\n"
    "  --headless          run without a window (needs --frames)\n"
    "  --frames N          run N frames, then stop\n"
    "  --scene K           enter scene K from the main menu as the menu would\n"
    "  --seed S            fixed random seed (otherwise from the clock)\n"
    "  --input FILE        scripted input, one event a line: FRAME ACTION ARGS\n"
    "  --display WxH       display size in pixels (default 1280x720)\n"
    "  --data-dir DIR      where settings and high scores are kept\n"
    "  --set NAME=VALUE    set a global right after scene K's set-up (repeatable;\n"
    "                      each global takes values within its range)\n"
    "  --dump FILE         after the last frame write the state as JSON\n"
    "  --record FILE       write the game's replay file (headless or in the window)\n"
    "  --replay FILE       watch a replay file in the window (with --headless: play it\n"
    "                      without one; with --dump: its last state, then stop)\n"
    "  --board URL         the daily board (http://HOST:PORT): the menu's DAILY and BOARD\n"
    "  --daily URL         (headless) play that score server's daily game; with --name NAME\n"
    "                      send it there (or to --board URL) and print its rank\n"
    "  --submit FILE --board URL --name NAME\n"
    "                      send a replay of a daily game to a score server\n"
    "  --screenshot F FILE (window) save frame F as a PNG\n"
    "  --progress          (window) say each frame, each pause and each input line taken, on stdout\n"
    "  --help              this text\n";

namespace {

// Flags hold 0 or 1; positions and lengths are world pixels; a world is at
// most 61440 pixels wide (the MASSIVE box), a view twice that.
constexpr double kFar = 1e7;         // a position or a distance, pixels
constexpr double kColour = 16777215; // a packed 24-bit colour

constexpr SetRange flag(std::string_view name) { return {name, 0, 1}; }
// Symmetric around 0, since positions and differences may be negative.
constexpr SetRange place(std::string_view name) { return {name, -kFar, kFar}; }

// The array's size is deduced from the rows, so a new row needs no count changed. Names must match
// those in core::globalNumbers() exactly: a global without a row here is refused by --set, and a
// row without a global is never reached by it.
constexpr std::array kSetRanges{
    SetRange{"room_select", 0, 4},
    SetRange{"selected", 0, 14},
    flag("world_config"),
    flag("finished"),
    flag("endgame"),
    flag("bkg_disable"),
    flag("hs_done"),
    SetRange{"usert_room_width", 512, 122880},
    SetRange{"usert_room_height", 512, 122880},
    flag("small_world"),
    flag("large_world"),
    flag("massive_world"),
    // Bodies made at once: the field's belts, a shower, a top-up.
    SetRange{"num_asteroids", 0, 200},
    SetRange{"max_asteroids", 0, 8000},
    SetRange{"asteroid_mult", 0, 4},
    SetRange{"uset_asteroid_shower_time", 0, 86400}, // seconds: a day
    SetRange{"usert_spawn_delay", 0, 3600},          // frames: two minutes
    SetRange{"G_Const", 0, 1000},
    SetRange{"p01_mass", 1, 1e9},
    SetRange{"p02_mass", 1, 1e9},
    SetRange{"p03_mass", 1, 1e9},
    SetRange{"p04_mass", 1, 1e9},
    SetRange{"p05_mass", 1, 1e9},
    SetRange{"p08_mass", 1, 1e9},
    // Every body keeps four flags per orbit centre.
    SetRange{"num_orbitors", 0, 4096},
    SetRange{"xv", -1e5, 1e5}, // pixels per second
    SetRange{"yv", -1e5, 1e5},
    SetRange{"ixmax", 0, 1000}, // debris asteroids of one body
    SetRange{"game_score", -1e9, 1e9},
    SetRange{"max_credits", 0, 1000},
    SetRange{"credits_used", 0, 1e6},
    SetRange{"cycles", 0, 1e6},
    SetRange{"cycle_last", 0, 1e6},
    SetRange{"credits_last", 0, 1e6},
    SetRange{"view_", 0, 7},
    SetRange{"view_wmax", 1, 1e6},
    SetRange{"view_wmin", 1, 1e6},
    SetRange{"screen_ratio", 0.01, 100},
    SetRange{"view_hmax", 0, 1e8},
    SetRange{"view_hmin", 0, 1e8},
    SetRange{"gui_width", 1, 1e6},
    SetRange{"gui_height", 1, 1e6},
    place("x_0"),
    place("y_0"),
    place("x_1"),
    place("y_1"),
    place("x_2"),
    place("y_2"),
    SetRange{"samples", 0, 1e6}, // frames a launch was dragged
    flag("ticker2"),
    flag("d_tap"),
    SetRange{"dtap_num", 0, 2},
    place("init_dist_m1m2"),
    place("delta_dist_m1m2"),
    place("gmx3"),
    place("gmy3"),
    place("deltay"),
    place("rate"),
    flag("bk_colour1"),
    SetRange{"c_colour1", 0, kColour},
    flag("obj_colour"),
    SetRange{"c_objects", 0, kColour},
    flag("obj_colour2"),
    SetRange{"c_objects2", 0, kColour},
    flag("def_colour"),
    SetRange{"c_deflector", 0, kColour},
    SetRange{"gred_idx", 0, 255},
    SetRange{"ggreen_idx", 0, 255},
    SetRange{"gblue_idx", 0, 255},
    flag("set_red"),
    flag("set_green"),
    flag("set_blue"),
    flag("sound"),
    flag("vibrate"),
    flag("aim_preview"),
    place("gmo_posx"),
    place("gmo_posy"),
    SetRange{"gmo_step", 0, kFar},
    SetRange{"gmo_dir", -360, 360}, // degrees
    SetRange{"v_keyscale", 0.1, 10},
};

// Returns a pointer into the static table, so it stays valid, or null when the name has no row. If
// a name stood there twice, the first row would win.
const SetRange* rangeOf(std::string_view name) {
    for (const SetRange& r : kSetRanges)
        if (r.name == name) return &r;
    return nullptr;
}

// Succeeds only if the whole text is one number that fits T. "12x" fails because the end is not
// reached, and "", " 5" and "+5" fail at the first character. A number too large for T fails
// through `ec`. For a double, from_chars also reads "inf" and "nan", so callers that need a finite
// number must test for it.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// Asks the core's own list, not kSetRanges, so that --set can tell an unknown name from a global
// that has no range.
bool isGlobalName(const std::string& name) {
    for (const auto& n : core::globalNumbers())
        if (n.name == name) return true;
    return false;
}

} // namespace

// The span views a constant table, so callers may keep it for as long as the program runs.
std::span<const SetRange> setRanges() { return kSetRanges; }

std::variant<Options, OptionsError> parseOptions(const std::vector<std::string>& args) {
    Options o;
    // The index also moves inside the loop, in value() and for --screenshot, to step over the
    // words an option uses up.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word whatever it looks like: "--dump --headless" names a dump file
        // "--headless". It gives nothing when the option is the last word, and then leaves the
        // index alone.
        auto value = [&](const char* /*what*/) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // `arg` still refers to the option itself after value() has moved the index, so the
        // message names the right word.
        auto missing = [&]() { return OptionsError{arg + " needs a value"}; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--progress") {
            o.progress = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            auto v = value("N");
            long n = 0;
            if (!v) return missing();
            // Zero frames is allowed; only negative counts are refused.
            if (!parseNumber(*v, n) || n < 0) return OptionsError{"--frames: not a frame count: " + *v};
            o.frames = n;
        } else if (arg == "--scene") {
            auto v = value("K");
            int k = 0;
            if (!v) return missing();
            if (!parseNumber(*v, k) || k < 0 || k > 4) return OptionsError{"--scene: expected 0 to 4, got " + *v};
            o.scene = k;
        } else if (arg == "--seed") {
            auto v = value("S");
            std::uint64_t s = 0;
            if (!v) return missing();
            // Parsed as unsigned, so the full 64-bit range is accepted and "-1" is refused, not
            // wrapped round.
            if (!parseNumber(*v, s)) return OptionsError{"--seed: not a whole number: " + *v};
            o.seed = s;
        } else if (arg == "--input") {
            auto v = value("FILE");
            if (!v) return missing();
            o.input = *v;
        } else if (arg == "--display") {
            auto v = value("WxH");
            if (!v) return missing();
            // Splits at the first small "x": "1280x720" gives 1280 and 720. "1280x720x2" fails
            // because "720x2" is not a number as a whole, and "1280X720" because no "x" is found.
            const auto x = v->find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(v->substr(0, x), w) || !parseNumber(v->substr(x + 1), h) ||
                w <= 0 || h <= 0)
                return OptionsError{"--display: expected WIDTHxHEIGHT, got " + *v};
            o.displayWidth = w;
            o.displayHeight = h;
        } else if (arg == "--data-dir") {
            auto v = value("DIR");
            if (!v) return missing();
            o.dataDir = *v;
        } else if (arg == "--set") {
            auto v = value("NAME=VALUE");
            if (!v) return missing();
            const auto eq = v->find('=');
            double number = 0;
            // The finite test catches "inf" and "nan", which parseNumber() accepts for a double.
            if (eq == std::string::npos || !parseNumber(v->substr(eq + 1), number) || !std::isfinite(number))
                return OptionsError{"--set: expected NAME=NUMBER, got " + *v};
            const std::string name = v->substr(0, eq);
            if (!isGlobalName(name)) return OptionsError{"--set: no numeric global named " + name};
            const SetRange* range = rangeOf(name);
            // Both ends of the range are allowed. For "sound=2" the row is 0 to 1, so the message
            // reads "--set sound=2: sound takes 0 to 1".
            if (range == nullptr || !(number >= range->low && number <= range->high))
                return OptionsError{"--set " + *v + ": " + name + " takes " +
                                    (range ? exactNumber(range->low) + " to " + exactNumber(range->high)
                                           : std::string("no value from the command line"))};
            // Kept in the order given, repeats included, unlike the single-valued options, where a
            // later one replaces an earlier one.
            o.sets.emplace_back(name, number);
        } else if (arg == "--dump") {
            auto v = value("FILE");
            if (!v) return missing();
            o.dump = *v;
        } else if (arg == "--record") {
            auto v = value("FILE");
            if (!v) return missing();
            o.record = *v;
        } else if (arg == "--replay" || arg == "--daily" || arg == "--submit" || arg == "--board" ||
                   arg == "--name") {
            // These five only store their text here; whether they fit together is decided after
            // the loop, when the others are known.
            auto v = value("VALUE");
            if (!v) return missing();
            if (arg == "--replay") o.replay = *v;
            else if (arg == "--daily") o.daily = *v;
            else if (arg == "--submit") o.submit = *v;
            else if (arg == "--board") o.board = *v;
            else o.name = *v;
        } else if (arg == "--screenshot") {
            // Needs two words, so value() does not serve. With the option at index 3, the frame is
            // word 4 and the file word 5; adding 2 makes the index 5, and the loop goes on at 6.
            // Frames count from 1 here.
            if (i + 2 >= args.size()) return OptionsError{"--screenshot needs FRAME and FILE"};
            long frame = 0;
            if (!parseNumber(args[i + 1], frame) || frame < 1)
                return OptionsError{"--screenshot: not a frame number: " + args[i + 1]};
            o.screenshot = std::make_pair(frame, std::filesystem::path(args[i + 2]));
            i += 2;
        } else {
            return OptionsError{"unknown option " + arg};
        }
    }
    // Comes first and returns at once, because the rule below would otherwise refuse its --name
    // for lack of a --daily.
    if (o.submit) {
        if (!o.board || !o.name) return OptionsError{"--submit needs --board URL and --name NAME"};
        return o;
    }
    if (o.name && !o.daily) return OptionsError{"--name is for --submit or --daily"};
    // Returns before the --frames rule, so a headless replay may be started without a frame count.
    if (o.replay) {
        // A replay carries its own seed, scene, settings, display and input.
        // (In the window --data-dir is the menu's after the replay, and
        // --input taps the replay's controls.)
        if (o.seed || o.scene || !o.sets.empty() || (o.input && o.headless) || o.daily || o.record)
            return OptionsError{"--replay takes no --seed, --scene, --set, --input (headless), --daily or --record: "
                                "the replay file holds them"};
        return o;
    }
    if (o.daily) {
        if (!o.headless) return OptionsError{"--daily is for --headless"};
        // --frames is not among the refused options: a headless daily game still has to pass the
        // rule below.
        if (o.seed || o.scene || !o.sets.empty())
            return OptionsError{"--daily takes no --seed, --scene or --set: the server chooses the game"};
    }
    if (o.headless && !o.frames) return OptionsError{"--headless needs --frames N"};
    if (o.headless && o.screenshot)
        return OptionsError{"--screenshot is for the window: a headless run draws no picture (use --dump)"};
    return o;
}

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double: 0.5 gives "0.5" and 1e7 gives "1e+07". The longest such text for a double has 24
// characters, so 32 are enough and the error code need not be looked at. to_chars writes no
// terminating null, hence the string is built from the two pointers.
std::string exactNumber(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace app
