// The game in a window: the SDL platform, the live input merged with a script,
// and a loop that runs one iteration per call, at 30 game frames per second
// whatever the display's refresh.

#include "app/assets_dir.h"
#include "app/session.h"
#include "platform/input_script.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_input.h"
#include "scenes/scene_table.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>

namespace app {
namespace {

// Keeps references to what it is given, so the options, platform, game and record stream have to
// outlive it. It owns the frame clock and remembers the last display size and whether the
// screenshot was saved.
class WindowLoop {
public:
    WindowLoop(const Options& options, platform::sdl::SdlPlatform& platform, core::Game& game, std::ostream* record)
        : options_(options), platform_(platform), game_(game), record_(record),
          display_(platform.system().displaySize()) {}

    // One iteration: the events, then a game frame if one is due, else a
    // short sleep. False when the window is to close.
    bool step() {
        if (!platform_.pumpEvents()) return false;
        const double now = platform_.now();
        // While paused no game frame runs; the clock is paused too, and the wait keeps the loop
        // from spinning.
        if (platform_.paused()) {
            clock_.pause();
            platform_.waitForEvents(0.1);
            return true;
        }
        // This runs on each unpaused pass, not just the first after a pause, so resume() has to
        // accept a clock that is already running.
        clock_.resume(now);
        if (!clock_.due(now)) {
            platform_.waitForEvents(clock_.untilNext(now));
            return true;
        }
        noteDisplayChange();
        game_.runFrame();
        // The picture is saved after the frame is drawn and before present(). The tests for the
        // end come last, so the final frame is shown as well.
        if (options_.screenshot && game_.frame() == options_.screenshot->first) saveScreenshot();
        platform_.present();
        if (game_.ended()) return false;
        return !(options_.frames && game_.frame() >= *options_.frames);
    }

    bool screenshotTaken() const { return screenshotTaken_; }

private:
    void saveScreenshot() {
        const auto& file = options_.screenshot->second;
        screenshotTaken_ = platform_.saveScreenshot(file);
        if (!screenshotTaken_) std::cerr << "whirligo: cannot save the screenshot " << file.string() << "\n";
    }

    // A replay runs at one display size; say in the record where it changed.
    void noteDisplayChange() {
        // Runs ahead of runFrame, so frame() + 1 is the frame about to start: after 99 frames the
        // note says 100. Remembering the new size gives one note for each change, not one for each
        // frame.
        const platform::DisplaySize now = platform_.system().displaySize();
        if (now.width == display_.width && now.height == display_.height) return;
        display_ = now;
        if (record_ != nullptr)
            *record_ << "# from frame " << game_.frame() + 1 << " the window is " << now.width << 'x' << now.height
                     << " (a replay keeps the first size)\n";
    }

    const Options& options_;
    platform::sdl::SdlPlatform& platform_;
    core::Game& game_;
    std::ostream* record_;
    platform::DisplaySize display_;
    platform::sdl::FrameClock clock_{core::Game::kFramesPerSecond};
    bool screenshotTaken_ = false;
};

} // namespace

int runWindowed(const Options& options) {
    // The script is read before the record is opened with trunc, which empties the file; the other
    // order would lose the script if both options named one file.
    auto script = readInputScript(options);
    if (!script) return 2;

    // A recorded game must replay with the same random numbers: without a
    // seed of its own it gets one from the clock, written into the record.
    std::optional<std::uint64_t> seed = options.seed;
    // The remainder keeps the seed between 0 and 1000000006. Without --record an absent seed stays
    // absent and is left to Game.
    if (options.record && !seed)
        seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;

    // Opened before the window, so an unwritable path ends the run before a window appears.
    // Declared this early, it also outlives the input and the loop that hold a pointer to it.
    std::ofstream record;
    if (options.record) {
        record.open(*options.record, std::ios::trunc);
        if (!record) {
            std::cerr << "whirligo: cannot write the record " << options.record->string() << "\n";
            return 1;
        }
    }
    std::ostream* recordStream = options.record ? &record : nullptr;

    // The optional lets the constructor run inside the try while the platform lives until the
    // function returns.
    std::optional<platform::sdl::SdlPlatform> window;
    try {
        window.emplace(platform::sdl::WindowConfig{.width = options.displayWidth,
                                                   .height = options.displayHeight,
                                                   .spritesDir = assetsDirectory() / "sprites"});
    } catch (const std::exception& e) {
        std::cerr << "whirligo: " << e.what() << "\n";
        return 1;
    }
    platform::sdl::SdlPlatform& platform = *window;
    // The size the platform reports, not the one asked for, goes into the replay command; it is
    // read before play, so later resizing does not change it.
    const platform::DisplaySize firstDisplay = platform.system().displaySize();
    if (recordStream != nullptr)
        record << "# The input of a game played in the window, one event a line; the last lines say\n"
               << "# how to replay it (with the settings file as it was when the game started).\n";

    platform::sdl::WindowInput input(platform.pointers(), std::move(*script), recordStream);
    core::Game game({.renderer = platform.renderer(),
                     .input = input,
                     .audio = platform.audio(),
                     .haptics = platform.haptics(),
                     .system = platform.system(),
                     .effects = platform.effects(),
                     .dataDir = dataFolder(options),
                     .assetsDir = assetsDirectory()},
                    scenes::sceneTable(), seed);
    startGame(game, options);
    WindowLoop loop(options, platform, game, recordStream);
    while (loop.step()) {
    }

    int status = 0;
    // A record stream implies --record, and with --record a seed was filled in above, so *seed
    // holds a value here.
    if (recordStream != nullptr) {
        record << "# " << game.frame() << " frames played; replay:\n#   "
               << replayCommand(options, {.frames = game.frame(),
                                          .seed = *seed,
                                          .displayWidth = firstDisplay.width,
                                          .displayHeight = firstDisplay.height})
               << "\n";
        // Buffered text may fail to reach the disk as late as close(), so the stream is tested
        // after it.
        record.close();
        if (!record) {
            std::cerr << "whirligo: cannot write the record " << options.record->string() << "\n";
            status = 1;
        }
    }
    // Also reached when the run ended too soon, as with --frames 10 and --screenshot 20.
    if (options.screenshot && !loop.screenshotTaken()) {
        std::cerr << "whirligo: no screenshot: frame " << options.screenshot->first << " was not shown\n";
        status = 1;
    }
    // Earlier failures do not stop the dump; they just keep the status at 1.
    if (options.dump && !writeDump(game, *options.dump)) status = 1;
    return status;
}

} // namespace app
