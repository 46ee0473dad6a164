// The game in a window: the SDL platform, the live input merged with a script,
// and a loop that runs one iteration per call, at 30 game frames per second
// whatever the display's refresh. On the desktop the loop owns the thread and
// sleeps between iterations; in a browser (emscripten) the page calls one
// iteration per animation frame and nothing here blocks: the offer to
// continue a killed game and its replay are states of an iteration too, so
// both builds come back to a game the same way.

#include "app/assets_dir.h"
#include "app/board_address.h"
#include "app/board_screen.h"
#include "app/browser_page.h"
#include "app/daily_board.h"
#include "app/replay_load.h"
#include "app/replayed_display.h"
#include "app/resume_keeper.h"
#include "app/resume_screens.h"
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

core::Platform servicesOf(platform::sdl::SdlPlatform& p, platform::System& system, platform::InputSource& input,
                          platform::Audio& audio, platform::Haptics& haptics, const Options& options,
                          platform::BoardLink* board) {
    return {.renderer = p.renderer(),
            .input = input,
            .audio = audio,
            .haptics = haptics,
            .system = system,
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

// The parts of one game from its first frame on, made once its start is
// decided: at once, or when the player has answered the offer to continue.
struct Play {
    Play(const Options& options, platform::sdl::SdlPlatform& window, platform::InputScript script,
         std::optional<std::uint64_t> seed, ResumePoint start, std::ostream* record,
         std::optional<platform::DisplaySize> replayedOn, platform::BoardLink* board)
        : display(window.system(), replayedOn, script), keeper(dataFolder(options), std::move(start), record),
          input(window.pointers(), display, std::move(script), &keeper.journal()), audio(window.audio()),
          haptics(window.haptics()), game(servicesOf(window, display, input, audio, haptics, options, board),
                                          scenes::sceneTable(), seed) {}

    ReplayedDisplay display;
    ResumeKeeper keeper;
    platform::sdl::WindowInput input;
    MutableAudio audio;
    MutableHaptics haptics;
    core::Game game;
};

// One game in a window, from the window's opening to the files written at
// its end: everything the loop needs between two of its iterations. Its
// states, each drawn one iteration at a time: the offer to continue a game
// left by the last run (when there is one), the replay of that game, the
// pause after it until a tap, and play.
class WindowSession {
public:
    // `offer`: the game the last run left, offered to the player before
    // anything else; without it the game starts at once. `watch`: a replay
    // to watch (--replay), in front of the game.
    WindowSession(const Options& options, platform::InputScript script, std::optional<std::uint64_t> seed,
                  std::unique_ptr<std::ostringstream> record, std::unique_ptr<platform::sdl::SdlPlatform> window,
                  std::optional<ResumePoint> offer, std::optional<replay::Replay> watch)
        : options_(options), script_(std::move(script)), seed_(seed), record_(std::move(record)),
          platform_(std::move(window)), offer_(std::move(offer)), screenScript_(script_),
          board_(openBoard(options_)), replayMode_(watch.has_value()) {
        if (watch) watching_ = std::make_unique<ReplayWatch>(*platform_, assetsDirectory(), std::move(*watch));
        if (offer_)
            std::cerr << "whirligo: a game was left at frame " << offer_->frame
                      << ": continue it or start a new one\n";
        else
            begin(nullptr);
    }

    // One iteration: the events, then what the state draws or plays. Returns
    // how long the caller may sleep before the next iteration (it may also
    // call sooner), or nothing when the window is to close.
    std::optional<double> step() {
        if (!platform_->pumpEvents() || status_ != 0) return std::nullopt;
        if (!play_) return answerOffer();
        core::Game& game = play_->game;
        if (game.frame() < replayUntil_) return replaySome();
        if (awaitingTap_) {
            if (!tappedToGoOn(*platform_)) {
                showPausedNotice(*platform_);
                return 0.05;
            }
            awaitingTap_ = false;
        }
        const double now = platform_->now();
        if (board_) pollBoard(now);
        if (platform_->paused()) {
            pause();
            return 0.1;
        }
        if (clock_.paused()) say("resumed");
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
            game.runFrame();
            sayInputTaken();
            say("frame " + std::to_string(game.frame()));
            play_->keeper.afterFrame(game);
            end_.afterFrame(game);
            noteMenuShown();
            goOn = shown() && !game.ended();
        }
        if (!goOn) return std::nullopt;
        return clock_.untilNext(platform_->now());
    }

    void sleep(double seconds) { platform_->waitForEvents(seconds); }

    // After the last iteration: the record (the replay file), the dump, and
    // whether the asked-for screenshot was taken. Returns the exit status.
    // A window closed on the offer has played nothing and writes nothing.
    int finish() {
        if (!play_) return status_;
        core::Game& game = play_->game;
        int status = status_;
        play_->keeper.closing(game);
        if (options_.record) {
            replay_.frames = game.frame();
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
    // The offer to continue, drawn until the player answers it.
    double answerOffer() {
        const std::optional<ResumeChoice> choice = offerToResume(*platform_, *offer_);
        if (!choice) return 0.05;
        ResumePoint point = std::move(*offer_);
        offer_.reset();
        begin(*choice == ResumeChoice::Continue ? &point : nullptr);
        if (replayUntil_ == 0 && status_ == 0) clearResume(dataFolder(options_));
        return 0;
    }

    // The game starts: afresh, or (`resume`) replayed from frame 1 to where
    // the last run left it, with the seed, scene, display and settings it
    // was played with. A point whose input cannot be read starts afresh.
    void begin(const ResumePoint* resume) {
        const std::filesystem::path data = dataFolder(options_);
        platform::InputScript script = std::move(script_);
        std::optional<platform::DisplaySize> played;
        if (resume) {
            auto events = platform::parseInputScript(resume->events, resumePath(data).string());
            if (auto* parsed = std::get_if<platform::InputScript>(&events)) {
                if (!restoreSettings(data, resume->settings)) {
                    status_ = 1;
                    return;
                }
                script = std::move(*parsed);
                seed_ = resume->seed;
                options_.scene = resume->scene;
                played = platform::DisplaySize{resume->displayWidth, resume->displayHeight};
                replayUntil_ = resume->frame;
            } else {
                std::cerr << "whirligo: " << std::get<platform::ScriptError>(events).message
                          << "; the game left for later cannot come back\n";
            }
        }
        const platform::DisplaySize shown = played ? *played : platform_->system().displaySize();
        if (options_.record) {
            // The replay starts from the data folder as the game finds it;
            // the window's resizes come in its input, as resize lines.
            const replay::DataTexts texts = replay::readDataTexts(data);
            replay_.rules = replay::kRulesVersion;
            replay_.seed = *seed_;
            replay_.scene = options_.scene;
            replay_.sets = options_.sets;
            replay_.display = {{1, shown.width, shown.height}};
            replay_.settings = texts.settings;
            replay_.highScores = texts.highScores;
        }
        ResumePoint start{.seed = *seed_,
                          .displayWidth = shown.width,
                          .displayHeight = shown.height,
                          .scene = options_.scene,
                          .settings = settingsText(data)};
        play_ = std::make_unique<Play>(options_, *platform_, std::move(script), seed_, std::move(start), record_.get(),
                                       played, board_.get());
        if (played) play_->keeper.cameBack(replayUntil_);
        assembly::startGame(play_->game, gameStart(options_));
    }

    // A line of --progress, out at once for whoever waits for it.
    void say(const std::string& line) const {
        if (options_.progress) std::cout << line << std::endl;
    }

    // With --progress, each input line the game took this frame (as the
    // record has it: a resize, a live tap), "input LINE".
    void sayInputTaken() {
        if (!options_.progress || !record_) return;
        const std::string taken = record_->str();
        std::size_t at = inputSaid_;
        for (std::size_t end; (end = taken.find('\n', at)) != std::string::npos; at = end + 1)
            std::cout << "input " << taken.substr(at, end - at) << '\n';
        inputSaid_ = at;
        std::cout.flush();
    }

    // The game the window shows (the dump's).
    core::Game& frontGame() {
        if (watching_) return watching_->game();
        if (daily_) return daily_->game();
        return play_->game;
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
            play_->game.highScores().add(name, end->score); // the local table shows it at once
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

    // A share of the replay of a game come back after a kill: as many frames
    // as a twentieth of a second holds, no sound, no vibration, the live
    // input dropped; then the bar. At the last frame the game waits for a tap.
    double replaySome() {
        Play& play = *play_;
        play.audio.muted = play.haptics.muted = true;
        const double start = platform_->now();
        while (play.game.frame() < replayUntil_ && !play.game.ended() && platform_->now() - start < 0.05) {
            platform_->pointers().takeFrame();
            play.display.beforeFrame(play.game.frame() + 1);
            play.game.runFrame();
            ++shown_; // shown in the run that was killed: --frames counts them
        }
        showReplayProgress(*platform_, play.game.frame(), replayUntil_);
        if (play.game.frame() >= replayUntil_ || play.game.ended()) {
            replayUntil_ = 0;
            play.display.replayEnds();
            play.audio.muted = play.haptics.muted = false;
            std::cerr << "whirligo: the game is back at frame " << play.game.frame() << ", paused; a tap goes on\n";
            awaitingTap_ = true;
            clock_.pause();
            noteMenuShown();
        }
        return 0;
    }

    // The window paused (hidden, minimised, no focus) or the page hidden:
    // no frame runs, and a game played keeps its resume point. Not while it
    // is replayed, whose point in the folder is further on.
    void pause() {
        if (!play_ || play_->game.frame() < replayUntil_) return;
        if (!clock_.paused()) {
            play_->keeper.paused(play_->game);
            say("paused at frame " + std::to_string(play_->game.frame()));
        }
        clock_.pause();
    }

    // The page keeps a history entry while the menu is not shown.
    void noteMenuShown() {
        const bool menu = play_->game.scene() == core::SceneId::MainMenu;
        if (menuShown_ && *menuShown_ == menu) return;
        menuShown_ = menu;
        tellPageMenuShown(menu);
    }

    Options options_;                 // the run's: a game come back has its scene
    platform::InputScript script_;    // --input's, until the game starts
    std::optional<std::uint64_t> seed_;
    std::unique_ptr<std::ostringstream> record_; // the input played; null without --record or --progress
    std::size_t inputSaid_ = 0;                  // how much of it --progress has said
    replay::Replay replay_;                      // the rest of the record
    replay::GameEndWatch end_;
    std::unique_ptr<platform::sdl::SdlPlatform> platform_;
    std::optional<ResumePoint> offer_; // while the player is asked
    std::unique_ptr<Play> play_;       // from the game's start
    long replayUntil_ = 0;
    bool awaitingTap_ = false;
    int status_ = 0; // 1: the game could not start
    platform::sdl::FrameClock clock_{core::Game::kFramesPerSecond};
    bool screenshotTaken_ = false;
    std::optional<bool> menuShown_; // as last told to the page
    PageHiddenWatch hiddenWatch_{[this] { pause(); }};
    platform::InputScript screenScript_; // --input, for the board's screens (by window frame)
    std::unique_ptr<DailyBoard> board_;  // null without a board address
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
    if (options.replay) {
        watch = loadReplayFile(*options.replay);
        if (!watch) return 2;
    }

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
    const bool plainStart = options.sets.empty() && !options.scene && !options.input && !options.replay;
    std::optional<ResumePoint> resume = plainStart ? readResume(dataFolder(options)) : std::nullopt;
    if (resume) {
        run.displayWidth = resume->displayWidth;
        run.displayHeight = resume->displayHeight;
    }
    if (watch) { // the window opens at the size the replay was played at
        run.displayWidth = watch->display.front().width;
        run.displayHeight = watch->display.front().height;
    }

    // The record is the replay file, written when the window closes; a
    // place where it cannot be written is found out now.
    std::unique_ptr<std::ostringstream> record;
    if (options.record) {
        if (!std::ofstream(*options.record, std::ios::app)) {
            std::cerr << "whirligo: cannot write the record " << options.record->string() << "\n";
            return 1;
        }
    }
    if (options.record || options.progress) record = std::make_unique<std::ostringstream>();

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
    return std::make_unique<WindowSession>(run, std::move(*script), seed, std::move(record), std::move(window),
                                           std::move(resume), std::move(watch));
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
