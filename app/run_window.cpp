// The game in a window: the SDL platform, the live input merged with a script,
// and a loop that runs one iteration per call, at 30 game frames per second
// whatever the display's refresh. On the desktop the loop owns the thread and
// sleeps between iterations; in a browser (emscripten) the page calls one
// iteration per animation frame and nothing here blocks.

#include "app/assets_dir.h"
#include "app/board_address.h"
#include "app/board_screen.h"
#include "app/daily_board.h"
#include "app/replay_load.h"
#include "app/session.h"
#include "app/window_games.h"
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

core::Platform servicesOf(platform::sdl::SdlPlatform& p, platform::InputSource& input, const Options& options,
                          platform::BoardLink* board) {
    return {.renderer = p.renderer(),
            .input = input,
            .audio = p.audio(),
            .haptics = p.haptics(),
            .system = p.system(),
            .effects = p.effects(),
            .dataDir = dataFolder(options),
            .assetsDir = assetsDirectory(),
            .board = board};
}

// The daily board of this window, when an address is set (else none).
std::unique_ptr<DailyBoard> openBoard(const Options& options) {
    const std::filesystem::path data = dataFolder(options);
    const std::string url = boardAddress(options, data);
    if (url.empty()) return nullptr;
    return std::make_unique<DailyBoard>(url, openNetwork(url), data);
}

// One game in a window, from the window's opening to the files written at
// its end: everything the loop needs between two of its iterations.
class WindowSession {
public:
    WindowSession(const Options& options, platform::InputScript script, std::optional<std::uint64_t> seed,
                  std::unique_ptr<std::ostringstream> record, std::unique_ptr<platform::sdl::SdlPlatform> window,
                  std::optional<replay::Replay> watch)
        : options_(options), seed_(seed), record_(std::move(record)), platform_(std::move(window)),
          display_(platform_->system().displaySize()), screenScript_(script),
          input_(platform_->pointers(), std::move(script), record_.get()), board_(openBoard(options_)),
          game_(servicesOf(*platform_, input_, options_, board_.get()), scenes::sceneTable(), seed_),
          replayMode_(watch.has_value()) {
        if (watch) watching_ = std::make_unique<ReplayWatch>(*platform_, assetsDirectory(), std::move(*watch));
        if (record_) {
            // The replay starts from the data folder as the game finds it.
            const replay::DataTexts texts = replay::readDataTexts(dataFolder(options_));
            replay_.rules = replay::kRulesVersion;
            replay_.seed = *seed_;
            replay_.scene = options_.scene;
            replay_.sets = options_.sets;
            replay_.display = {{1, display_.width, display_.height}};
            replay_.settings = texts.settings;
            replay_.highScores = texts.highScores;
        }
        startGame(game_, options_);
    }

    // One iteration: the events, then a game frame if one is due. Returns
    // how long the caller may sleep before the next iteration (it may also
    // call sooner), or nothing when the window is to close.
    std::optional<double> step() {
        if (!platform_->pumpEvents()) return std::nullopt;
        const double now = platform_->now();
        if (board_) pollBoard(now);
        if (platform_->paused()) {
            clock_.pause();
            return 0.1;
        }
        clock_.resume(now);
        if (!clock_.due(now)) return clock_.untilNext(now);
        bool goOn = true;
        if (watching_) {
            goOn = watchFrame();
        } else if (boardShown_) {
            goOn = boardFrame();
        } else if (daily_) {
            goOn = dailyFrame();
        } else {
            noteDisplayChange();
            game_.runFrame();
            end_.afterFrame(game_);
            goOn = shown() && !game_.ended();
        }
        if (!goOn) return std::nullopt;
        return clock_.untilNext(platform_->now());
    }

    void sleep(double seconds) { platform_->waitForEvents(seconds); }

    // After the last iteration: the record's closing lines, the dump, and
    // whether the asked-for screenshot was taken. Returns the exit status.
    int finish() {
        int status = 0;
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
        if (options_.dump && !writeDump(frontGame(), *options_.dump)) status = 1;
        return status;
    }

private:
    // The game the window shows (the dump's).
    core::Game& frontGame() {
        if (watching_) return watching_->game();
        if (daily_) return daily_->game();
        return game_;
    }

    // What the board's screens see in the next window frame: the live input,
    // and the script's lines for that frame.
    std::vector<platform::ScriptEvent> screenEvents() {
        std::vector<platform::ScriptEvent> events = platform_->pointers().takeFrame();
        const auto [first, last] = screenScript_.equal_range(shown_ + 1);
        for (auto it = first; it != last; ++it) events.push_back(it->second);
        return events;
    }

    // A frame has been drawn, of whichever game or screen: the screenshot
    // asked for, then shown. False once --frames of them have been shown.
    bool shown() {
        ++shown_;
        if (options_.screenshot && shown_ == options_.screenshot->first) saveScreenshot();
        platform_->present();
        return !(options_.frames && shown_ >= *options_.frames);
    }

    // The board's answers: a daily game to start, the top ten to show, a
    // replay to watch.
    void pollBoard(double now) {
        board_->poll(now);
        if (auto start = board_->takeDailyStart()) {
            try {
                if (!daily_ && !watching_) daily_ = std::make_unique<DailyPlay>(*platform_, assetsDirectory(), *start);
            } catch (const std::exception& e) { // no temporary data folder for it
                std::cerr << "whirligo: the daily game cannot start: " << e.what() << "\n";
            }
        }
        if (board_->takeBoardWanted()) {
            boardShown_ = true;
            board_->fetchTopTen();
        }
        if (auto bytes = board_->takeReplay()) {
            // The board's replay is outside input: one that does not read is named, never played.
            auto decoded = replay::decodeReplay(*bytes);
            try {
                if (auto* r = std::get_if<replay::Replay>(&decoded)) {
                    controls_ = {};
                    still_ = kept_ = false;
                    watching_ = std::make_unique<ReplayWatch>(*platform_, assetsDirectory(), std::move(*r));
                } else {
                    std::cerr << "whirligo: the board's replay: " << std::get<replay::ReplayError>(decoded).message << "\n";
                }
            } catch (const std::exception& e) {
                std::cerr << "whirligo: the board's replay: " << e.what() << "\n";
            }
        }
    }

    bool dailyFrame() {
        daily_->runFrame();
        const bool goOn = shown();
        if (!daily_->over()) return goOn;
        if (const auto& end = daily_->end()) {
            std::string name = daily_->name();
            if (name.empty()) name = "ANON";
            board_->sendDaily(daily_->token(), name, daily_->replayFile(), end->score);
            game_.highScores().add(name, end->score); // the local table shows it at once
        } else {
            board_->dailyLeft();
        }
        daily_.reset();
        return goOn;
    }

    bool boardFrame() {
        const platform::DisplaySize display = platform_->system().displaySize();
        for (const platform::Vec2 at : tapsOf(screenEvents())) {
            const BoardScreen::Choice choice = screen_.tap(at, display, board_->topTen());
            if (choice.back) boardShown_ = false;
            if (!choice.watch.empty()) board_->fetchReplay(choice.watch);
        }
        screen_.draw(platform_->renderer(), display, board_->topTen(), board_->replayStatus());
        return shown();
    }

    // A frame of the replay being watched (or several, faster); false when
    // the program is to end (a replay from the command line with --dump).
    bool watchFrame() {
        core::Game& game = watching_->game();
        const platform::Vec2 overlay{game.overlayWidth(), game.overlayHeight()};
        for (const platform::Vec2 at : tapsOf(screenEvents()))
            if (controls_.tap(at, platform_->system().displaySize(), overlay) == ReplayControls::Choice::Menu) {
                watching_.reset();
                return true;
            }
        // Paused or at its end, the replay's last picture stays, under the controls.
        const bool still = controls_.paused() || watching_->finished();
        if (still && still_) {
            if (kept_) platform_->showKeptPicture();
        } else {
            // The first still frame still runs one frame of the game: its picture is the one kept.
            const int frames = controls_.paused() ? 1 : controls_.speed();
            for (int i = 0; i < frames && !watching_->finished(); ++i) watching_->runFrame();
            still_ = controls_.paused() || watching_->finished();
            kept_ = still_ && platform_->keepPicture();
        }
        const bool ended = watching_->finished();
        controls_.draw(platform_->renderer(), {game.overlayWidth(), game.overlayHeight()}, ended, watching_->score());
        // A replay from the command line with --dump ends the program at its end.
        return shown() && !(ended && replayMode_ && options_.dump);
    }

    void saveScreenshot() {
        const auto& file = options_.screenshot->second;
        screenshotTaken_ = platform_->saveScreenshot(file);
        if (!screenshotTaken_) std::cerr << "whirligo: cannot save the screenshot " << file.string() << "\n";
    }

    // The record keeps the window's size from each frame it changed.
    void noteDisplayChange() {
        const platform::DisplaySize now = platform_->system().displaySize();
        if (now.width == display_.width && now.height == display_.height) return;
        display_ = now;
        if (record_) replay_.display.push_back({game_.frame() + 1, now.width, now.height});
    }

    Options options_;
    std::optional<std::uint64_t> seed_;
    std::unique_ptr<std::ostringstream> record_; // the input played; null without --record
    replay::Replay replay_;                      // the rest of the record
    replay::GameEndWatch end_;
    std::unique_ptr<platform::sdl::SdlPlatform> platform_;
    platform::DisplaySize display_;
    platform::InputScript screenScript_; // --input, for the board's screens (by window frame)
    platform::sdl::WindowInput input_;
    std::unique_ptr<DailyBoard> board_; // null without a board address
    core::Game game_;
    platform::sdl::FrameClock clock_{core::Game::kFramesPerSecond};
    bool screenshotTaken_ = false;
    std::unique_ptr<DailyPlay> daily_;      // the day's game while it is played
    std::unique_ptr<ReplayWatch> watching_; // a replay while it is watched
    bool boardShown_ = false;
    BoardScreen screen_;
    ReplayControls controls_;
    const bool replayMode_; // --replay FILE: the window opened to watch it
    long shown_ = 0;        // frames shown, of any game or screen
    bool still_ = false;    // the replay stands still (paused or ended) since a frame
    bool kept_ = false;     // and its picture is kept
};

// The session, or the exit status when it cannot start (the message is on
// stderr).
std::variant<std::unique_ptr<WindowSession>, int> openSession(const Options& options) {
    auto script = readInputScript(options);
    if (!script) return 2;
    std::optional<replay::Replay> watch;
    Options opened = options;
    if (options.replay) {
        watch = loadReplayFile(*options.replay);
        if (!watch) return 2;
        // The window opens at the size the replay was played at.
        opened.displayWidth = watch->display.front().width;
        opened.displayHeight = watch->display.front().height;
    }

    // A recorded game must replay with the same random numbers: without a
    // seed of its own it gets one from the clock, written into the record.
    std::optional<std::uint64_t> seed = options.seed;
    if (options.record && !seed)
        seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;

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
            platform::sdl::WindowConfig{.width = opened.displayWidth,
                                        .height = opened.displayHeight,
                                        .spritesDir = assetsDirectory() / "sprites"});
    } catch (const std::exception& e) {
        std::cerr << "whirligo: " << e.what() << "\n";
        return 1;
    }
    return std::make_unique<WindowSession>(options, std::move(*script), seed, std::move(record), std::move(window),
                                           std::move(watch));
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
