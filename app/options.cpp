#include "app/options.h"

#include "core/game_globals.h"

#include <algorithm>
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
    "  --set NAME=VALUE    set a global right after scene K's set-up (repeatable)\n"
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
    "  --help              this text\n";

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

bool isGlobalName(const std::string& name) {
    for (const auto& n : core::globalNumbers())
        if (n.name == name) return true;
    return false;
}

} // namespace

std::variant<Options, OptionsError> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* /*what*/) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        auto missing = [&]() { return OptionsError{arg + " needs a value"}; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            auto v = value("N");
            long n = 0;
            if (!v) return missing();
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
            if (!parseNumber(*v, s)) return OptionsError{"--seed: not a whole number: " + *v};
            o.seed = s;
        } else if (arg == "--input") {
            auto v = value("FILE");
            if (!v) return missing();
            o.input = *v;
        } else if (arg == "--display") {
            auto v = value("WxH");
            if (!v) return missing();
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
            if (eq == std::string::npos || !parseNumber(v->substr(eq + 1), number) || !std::isfinite(number))
                return OptionsError{"--set: expected NAME=NUMBER, got " + *v};
            const std::string name = v->substr(0, eq);
            if (!isGlobalName(name)) return OptionsError{"--set: no numeric global named " + name};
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
            auto v = value("VALUE");
            if (!v) return missing();
            if (arg == "--replay") o.replay = *v;
            else if (arg == "--daily") o.daily = *v;
            else if (arg == "--submit") o.submit = *v;
            else if (arg == "--board") o.board = *v;
            else o.name = *v;
        } else if (arg == "--screenshot") {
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
    if (o.submit) {
        if (!o.board || !o.name) return OptionsError{"--submit needs --board URL and --name NAME"};
        return o;
    }
    if (o.name && !o.daily) return OptionsError{"--name is for --submit or --daily"};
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
        if (o.seed || o.scene || !o.sets.empty())
            return OptionsError{"--daily takes no --seed, --scene or --set: the server chooses the game"};
    }
    if (o.headless && !o.frames) return OptionsError{"--headless needs --frames N"};
    if (o.headless && o.screenshot)
        return OptionsError{"--screenshot is for the window: a headless run draws no picture (use --dump)"};
    return o;
}

std::string exactNumber(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace app
