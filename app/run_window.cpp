// The game in a window: the SDL platform, the live input merged with a script,
// and a loop that runs one iteration per call, at 30 game frames per second
// whatever the display's refresh. On the desktop the loop owns the thread and
// sleeps between iterations; in a browser (emscripten) the page calls one
// iteration per animation frame and nothing here blocks.

#include "app/assets_dir.h"
#include "app/browser_page.h"
#include "app/resume_keeper.h"
#include "app/resume_screens.h"
#include "app/session.h"
#include "platform/atomic_write.h"
#include "platform/input_script.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_input.h"
#include "replay/data_files.h"
#include "replay/play_replay.h"
#include "replay/replay_file.h"
#include "replay/rules_version.h"
#include "scenes/scene_table.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <variant>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

core::Platform servicesOf(platform::sdl::SdlPlatform& p, platform::InputSource& input, platform::Audio& audio,
                          platform::Haptics& haptics, const Options& options) {
    return {.renderer = p.renderer(),
            .input = input,
            .audio = audio,
            .haptics = haptics,
            .system = p.system(),
            .effects = p.effects(),
            .dataDir = dataFolder(options),
            .assetsDir = assetsDirectory()};
}

// One game in a window, from the window's opening to the files written at
// its end: everything the loop needs between two of its iterations.
class WindowSession {
public:
    // `replayUntil`: a game come back after a kill, whose input `script`
    // holds up to that frame; it is replayed before the player goes on.
    WindowSession(const Options& options, platform::InputScript script, std::optional<std::uint64_t> seed,
                  std::unique_ptr<std::ostringstream> record, std::unique_ptr<platform::sdl::SdlPlatform> window,
                  ResumePoint resumeStart, long replayUntil)
        : options_(options), seed_(seed), record_(std::move(record)), platform_(std::move(window)),
          firstDisplay_(platform_->system().displaySize()),
          keeper_(dataFolder(options_), std::move(resumeStart), record_.get()),
          input_(platform_->pointers(), platform_->system(), std::move(script), &keeper_.journal()),
          audio_(platform_->audio()), haptics_(platform_->haptics()),
          game_(servicesOf(*platform_, input_, audio_, haptics_, options_), scenes::sceneTable(), seed_),
          replayUntil_(replayUntil) {
        if (record_) {
            // The replay starts from the data folder as the game finds it;
            // the window's resizes come in its input, as resize lines.
            const replay::DataTexts texts = replay::readDataTexts(dataFolder(options_));
            replay_.rules = replay::kRulesVersion;
            replay_.seed = *seed_;
            replay_.scene = options_.scene;
            replay_.sets = options_.sets;
            replay_.display = {{1, firstDisplay_.width, firstDisplay_.height}};
            replay_.settings = texts.settings;
            replay_.highScores = texts.highScores;
        }
        assembly::startGame(game_, gameStart(options_));
    }

    // One iteration: the events, then a game frame if one is due. Returns
    // how long the caller may sleep before the next iteration (it may also
    // call sooner), or nothing when the window is to close.
    std::optional<double> step() {
        if (!platform_->pumpEvents()) return std::nullopt;
        if (game_.frame() < replayUntil_) return replaySome();
        if (awaitingTap_) {
            if (!tappedToGoOn(*platform_)) {
                showPausedNotice(*platform_);
                return 0.05;
            }
            awaitingTap_ = false;
        }
        const double now = platform_->now();
        if (platform_->paused()) {
            if (!clock_.paused()) keeper_.paused(game_);
            clock_.pause();
            return 0.1;
        }
        clock_.resume(now);
        if (!clock_.due(now)) return clock_.untilNext(now);
        game_.runFrame();
        keeper_.afterFrame(game_);
        end_.afterFrame(game_);
        noteMenuShown();
        if (options_.screenshot && game_.frame() == options_.screenshot->first) saveScreenshot();
        platform_->present();
        if (game_.ended()) return std::nullopt;
        if (options_.frames && game_.frame() >= *options_.frames) return std::nullopt;
        return clock_.untilNext(platform_->now());
    }

    void sleep(double seconds) { platform_->waitForEvents(seconds); }

    // After the last iteration: the record's closing lines, the dump, and
    // whether the asked-for screenshot was taken. Returns the exit status.
    int finish() {
        int status = 0;
        keeper_.closing(game_);
        if (record_) {
            replay_.frames = game_.frame();
            replay_.input = record_->str();
            if (end_.end()) replay_.score = end_.end()->score;
            if (!platform::writeFileAtomically(*options_.record, replay::encodeReplay(replay_))) {
                std::cerr << "whirligo: cannot write the record " << options_.record->string() << "\n";
                status = 1;
            }
        }
        if (options_.screenshot && !screenshotTaken_) {
            std::cerr << "whirligo: no screenshot: frame " << options_.screenshot->first << " was not shown\n";
            status = 1;
        }
        if (options_.dump && !writeDump(game_, *options_.dump)) status = 1;
        return status;
    }

private:
    void saveScreenshot() {
        const auto& file = options_.screenshot->second;
        screenshotTaken_ = platform_->saveScreenshot(file);
        if (!screenshotTaken_) std::cerr << "whirligo: cannot save the screenshot " << file.string() << "\n";
    }

    // A share of the replay of a game come back after a kill: as many frames
    // as a twentieth of a second holds, no sound, no vibration, the live
    // input dropped; then the bar. At the last frame the game waits for a tap.
    double replaySome() {
        audio_.muted = haptics_.muted = true;
        const double start = platform_->now();
        while (game_.frame() < replayUntil_ && !game_.ended() && platform_->now() - start < 0.05) {
            platform_->pointers().takeFrame();
            game_.runFrame();
        }
        showReplayProgress(*platform_, game_.frame(), replayUntil_);
        if (game_.frame() >= replayUntil_ || game_.ended()) {
            replayUntil_ = 0;
            audio_.muted = haptics_.muted = false;
            std::cerr << "whirligo: the game is back at frame " << game_.frame() << ", paused; a tap goes on\n";
            awaitingTap_ = true;
            clock_.pause();
            noteMenuShown();
        }
        return 0;
    }

    // The page keeps a history entry while the menu is not shown.
    void noteMenuShown() {
        const bool menu = game_.scene() == core::SceneId::MainMenu;
        if (menuShown_ && *menuShown_ == menu) return;
        menuShown_ = menu;
        tellPageMenuShown(menu);
    }

    Options options_;
    std::optional<std::uint64_t> seed_;
    std::unique_ptr<std::ostringstream> record_; // the input played; null without --record
    replay::Replay replay_;                      // the rest of the record
    replay::GameEndWatch end_;
    std::unique_ptr<platform::sdl::SdlPlatform> platform_;
    platform::DisplaySize firstDisplay_; // the replay's --display; the record has every resize after it
    ResumeKeeper keeper_;
    platform::sdl::WindowInput input_;
    MutableAudio audio_;
    MutableHaptics haptics_;
    core::Game game_;
    long replayUntil_ = 0;
    bool awaitingTap_ = false;
    platform::sdl::FrameClock clock_{core::Game::kFramesPerSecond};
    bool screenshotTaken_ = false;
    std::optional<bool> menuShown_; // as last told to the page
};

// The session, or the exit status when it cannot start (the message is on
// stderr).
std::variant<std::unique_ptr<WindowSession>, int> openSession(const Options& options) {
    auto script = readInputScript(options);
    if (!script) return 2;

    // A recorded game must replay with the same random numbers, and so must
    // a game come back after a kill: without a seed of its own it gets one
    // from the clock, written into the record and the resume point.
    std::optional<std::uint64_t> seed = options.seed;
    if (!seed)
        seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;

    // A game left in the middle by the last run, offered only to a plain
    // start: one that asks for a scene or brings its own input goes where it
    // is told, and --set values are not kept in a resume point. The point
    // stays for the next plain start.
    Options run = options;
    const std::filesystem::path data = dataFolder(options);
#ifdef __EMSCRIPTEN__
    // The offer waits in a loop of its own, which a page cannot: the browser
    // build does not come back to a game yet.
    std::optional<ResumePoint> resume;
#else
    const bool plainStart = options.sets.empty() && !options.scene && !options.input;
    std::optional<ResumePoint> resume = plainStart ? readResume(data) : std::nullopt;
#endif
    if (resume) {
        run.displayWidth = resume->displayWidth;
        run.displayHeight = resume->displayHeight;
    }

    // The record is the replay file, written when the window closes; a
    // place where it cannot be written is found out now.
    std::unique_ptr<std::ostringstream> record;
    if (options.record) {
        if (!std::ofstream(*options.record, std::ios::app)) {
            std::cerr << "whirligo: cannot write the record " << options.record->string() << "\n";
            return 1;
        }
        record = std::make_unique<std::ostringstream>();
    }

    std::unique_ptr<platform::sdl::SdlPlatform> window;
    try {
        window = std::make_unique<platform::sdl::SdlPlatform>(
            platform::sdl::WindowConfig{.width = run.displayWidth,
                                        .height = run.displayHeight,
                                        .spritesDir = assetsDirectory() / "sprites"});
    } catch (const std::exception& e) {
        std::cerr << "whirligo: " << e.what() << "\n";
        return 1;
    }
    long replayUntil = 0;
    if (resume) {
        const ResumeChoice choice = offerToResume(*window, *resume);
        if (choice == ResumeChoice::Closed) return 0;
        if (choice == ResumeChoice::Continue) {
            auto events = platform::parseInputScript(resume->events, resumePath(data).string());
            if (auto* parsed = std::get_if<platform::InputScript>(&events)) {
                if (!restoreSettings(data, resume->settings)) return 1;
                *script = std::move(*parsed);
                seed = resume->seed;
                run.scene = resume->scene;
                replayUntil = resume->frame;
            } else {
                std::cerr << "whirligo: " << std::get<platform::ScriptError>(events).message
                          << "; the game left for later cannot come back\n";
            }
        }
        if (replayUntil == 0) clearResume(data);
    }
    ResumePoint start{.seed = *seed,
                      .displayWidth = window->system().displaySize().width,
                      .displayHeight = window->system().displaySize().height,
                      .scene = run.scene,
                      .settings = settingsText(data)};
    return std::make_unique<WindowSession>(run, std::move(*script), seed, std::move(record), std::move(window),
                                           std::move(start), replayUntil);
}

#ifdef __EMSCRIPTEN__
// The page's animation-frame callback: one iteration of the session it owns.
// The session lives on the heap from the first frame to the last, as main
// has returned by then.
void browserFrame(void* arg) {
    auto* session = static_cast<WindowSession*>(arg);
    int status = 0;
    try {
        if (session->step()) return;
        status = session->finish();
    } catch (const std::exception& e) {
        std::cerr << "whirligo: " << e.what() << "\n";
        status = 1;
    }
    emscripten_cancel_main_loop();
    delete session;
    // The page shows that the game has stopped.
    EM_ASM({ if (Module.onGameStopped) Module.onGameStopped($0); }, status);
}
#endif

} // namespace

int runWindowed(const Options& options) {
    auto opened = openSession(options);
    if (const int* status = std::get_if<int>(&opened)) return *status;
    std::unique_ptr<WindowSession> session = std::move(std::get<std::unique_ptr<WindowSession>>(opened));
#ifdef __EMSCRIPTEN__
    // The browser calls browserFrame once per animation frame from now on;
    // main returns and the runtime stays.
    emscripten_set_main_loop_arg(browserFrame, session.release(), 0, false);
    return 0;
#else
    while (const std::optional<double> wait = session->step()) session->sleep(*wait);
    return session->finish();
#endif
}

} // namespace app
