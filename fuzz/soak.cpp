// The soak: 108 000 frames (an hour at 30 frames a second) of scripted play,
// in the first game and in the sandbox's heaviest state, printing the
// process's memory and what the game's rules let grow, at the start, every
// tenth of the way and at the end. Not a test: scripts/soak runs it and a
// person reads it. Memory should stay flat apart from what the rules keep:
// entries of destroyed bodies in the registries, and the `sectors` lists
// that grow with every new orbit centre.
//
//   whirligo_soak [FRAMES]

#include "bench/bench_game.h"
#include "bench/heavy_state.h"
#include "core/game.h"
#include "platform/input_script.h"
#include "sim/has_gravity.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

// Resident memory of this process, in kilobytes.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A player's hands, over and over: swipes (barriers in the first game),
// launch drags, taps, double taps, a pinch, the wheel, and the keypad's keys
// (a name and "enter" when a game ends).
platform::InputScript playScript(long frames, unsigned seed) {
    using A = platform::ScriptEvent::Action;
    std::mt19937 random(seed);
    auto at = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    platform::InputScript script;
    auto add = [&](long frame, A action, int pointer, double x, double y, double notches = 0, int code = 0) {
        script.emplace(frame, platform::ScriptEvent{
                                  .action = action, .pointer = pointer, .at = {x, y}, .code = code, .notches = notches});
    };
    for (long f = 1; f + 300 < frames; f += 300) {
        const double x = at(300, 1000), y = at(150, 600);
        add(f + 10, A::Press, 0, x, y); // a swipe
        for (int i = 1; i <= 4; ++i) add(f + 10 + i, A::Move, 0, x + 25 * i, y + 8 * i);
        add(f + 15, A::Release, 0, x + 100, y + 32);
        add(f + 60, A::Press, 0, 640, 360); // a double tap
        add(f + 61, A::Release, 0, 640, 360);
        add(f + 64, A::DoubleTap, 0, 640, 360);
        add(f + 120, A::Press, 0, 560, 360); // a pinch
        add(f + 121, A::Press, 1, 720, 360);
        for (int i = 1; i <= 5; ++i) {
            add(f + 121 + i, A::Move, 0, 560 - 10 * i, 360);
            add(f + 121 + i, A::Move, 1, 720 + 10 * i, 360);
        }
        add(f + 128, A::Release, 1, 770, 360);
        add(f + 129, A::Release, 0, 510, 360);
        add(f + 200, A::Wheel, 0, at(0, 1280), at(0, 720), 1);
        add(f + 230, A::Wheel, 0, at(0, 1280), at(0, 720), -1);
        const double lx = at(200, 1100), ly = at(150, 600); // a launch held for a while
        add(f + 250, A::Press, 0, lx, ly);
        add(f + 252, A::Move, 0, lx + at(-20, 20), ly + at(-20, 20));
        add(f + 270, A::Release, 0, lx + at(-20, 20), ly + at(-20, 20));
        add(f + 285, A::Key, 0, 0, 0, 0, 97 + static_cast<int>(random() % 9));
        add(f + 290, A::Key, 0, 0, 0, 0, 13);
    }
    return script;
}

void report(const char* what, core::Game& game, long frame) {
    std::size_t registered = 0;
    for (const core::GlobalList& list : core::globalLists()) registered += (game.globals().*list.member).size();
    std::size_t sectors = 0;
    game.world().forEach<sim::HasGravity_PO>([&](sim::HasGravity_PO& body) { sectors += body.sectors.size(); });
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%-10s %-9s frame %7ld  resident %7ld kB  heap in use %8zu kB  instances %6zu  "
                "list entries %6zu  sectors %8zu\n",
                what, std::string(game.sceneInfo().name).c_str(), frame, residentKilobytes(), (heap.uordblks + heap.hblkhd) / 1024, game.world().liveCount(),
                registered, sectors);
    std::fflush(stdout);
}

void soak(const char* name, core::Game& game, long frames, bool backToTheGame) {
    report(name, game, game.frame());
    for (long f = 1; f <= frames && !game.ended(); ++f) {
        // A game that ended went back to the menu: start the next, as its button would.
        if (backToTheGame && game.scene() == core::SceneId::MainMenu) game.globals().room_select = 2;
        game.runFrame();
        if (f % (frames / 10 > 0 ? frames / 10 : 1) == 0) report(name, game, game.frame());
    }
    if (game.ended()) std::printf("%s: the program ended at frame %ld\n", name, game.frame());
}

} // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 108000;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: whirligo_soak [FRAMES]\n");
        return 2;
    }
    const auto data = std::filesystem::temp_directory_path() / ("whirligo-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);

    {
        bench::BenchGame first(data / "first", playScript(frames, 11), WHIRLIGO_ASSETS_DIR);
        std::filesystem::create_directories(data / "first");
        first.game.start();
        first.game.globals().room_select = 2; // the menu's first early update enters the first game
        soak("first game", first.game, frames, true);
    }
    {
        bench::BenchGame sandbox(data / "sandbox", playScript(frames, 11), WHIRLIGO_ASSETS_DIR);
        std::filesystem::create_directories(data / "sandbox");
        bench::buildHeavyState(sandbox.game, {});
        soak("sandbox", sandbox.game, frames, false);
    }
    std::filesystem::remove_all(data);
    return 0;
}
