/*
 * Runs two kinds of game inside the window beside the main one: a daily game that records itself
 * as it is played, and a replay fed from its own recorded input. Each has its own data folder,
 * input and board link, while drawing, sound and haptics go to the window's. The caller runs one
 * frame at a time, then asks over() or finished() whether to stop; a daily game's replay file is
 * built from what its frames collected.
 */
#include "app/window_games.h"

#include "core/game.h"
#include "assembly/game_start.h"
#include "replay/rules_version.h"
#include "scenes/scene_table.h"

#include <stdexcept>

namespace app {
namespace {

// Throws when the text does not parse, so the ReplayWatch constructor fails before a game is made.
platform::InputScript parsedInput(const replay::Replay& replay) {
    auto parsed = platform::parseInputScript(replay.input, "replay input");
    if (auto* error = std::get_if<platform::ScriptError>(&parsed)) throw std::runtime_error(error->message);
    return std::get<platform::InputScript>(std::move(parsed));
}

} // namespace

DailyPlay::DailyPlay(platform::sdl::SdlPlatform& window, const std::filesystem::path& assetsDir, DailyStart start)
    : window_(window), start_(std::move(start)), folder_(replay::dailySettingsText(start_.daily), std::nullopt),
      input_(window.pointers(), window.system(), {}, &played_), link_("DAILY " + start_.daily.date) {
    const platform::DisplaySize size = window.system().displaySize();
    // The first entry holds the size for frame 1. runFrame compares against the last entry, so the
    // list must never be empty.
    display_.push_back({1, size.width, size.height});
    game_ = std::make_unique<core::Game>(core::Platform{.renderer = window.renderer(),
                                                        .input = input_,
                                                        .audio = window.audio(),
                                                        .haptics = window.haptics(),
                                                        .system = window.system(),
                                                        .effects = window.effects(),
                                                        .dataDir = folder_.path(),
                                                        .assetsDir = assetsDir,
                                                        .board = &link_},
                                         scenes::sceneTable(), start_.daily.seed);
    assembly::startGame(*game_, {.scene = replay::kDailyScene});
}

DailyPlay::~DailyPlay() = default;

void DailyPlay::runFrame() {
    // The board plays it again at the sizes it was played at.
    const platform::DisplaySize size = window_.system().displaySize();
    const replay::DisplayChange& last = display_.back();
    // A resize is stamped with the frame about to run: seen when frame() is 99, it is stored for
    // frame 100, where ReplayWatch applies it before running that frame. Once the end is known no
    // more are added.
    if (!watch_.end() && (size.width != last.width || size.height != last.height))
        display_.push_back({game_->frame() + 1, size.width, size.height});
    game_->runFrame();
    watch_.afterFrame(*game_);
    // Stays true once set. Without it over() would take a main menu shown before the daily scene
    // for the end of the game.
    if (game_->scene() == game_->scenes().byNumber(replay::kDailyScene)) started_ = true;
}

bool DailyPlay::over() const { return game_->ended() || (started_ && game_->scene() == core::SceneId::MainMenu); }

// Empty when the table has no rows; the window then sends ANON.
std::string DailyPlay::name() const {
    const auto& rows = game_->highScores().rows();
    return rows.empty() ? std::string() : rows.front().name;
}

std::string DailyPlay::replayFile() const {
    replay::Replay r;
    r.rules = replay::kRulesVersion;
    r.seed = start_.daily.seed;
    r.scene = replay::kDailyScene;
    // The game may run on after its end, until the menu. With the end at frame 900 and the menu at
    // 1000, the file says 900 frames. Without an end it says the current frame and no score is
    // set.
    r.frames = watch_.end() ? watch_.end()->frame : game_->frame();
    r.display = display_;
    r.settings = replay::dailySettingsText(start_.daily);
    r.input = played_.str();
    if (watch_.end()) r.score = watch_.end()->score;
    r.date = start_.daily.date;
    return replay::encodeReplay(r);
}

// The other members read replay_, since r has been moved from, so replay_ must stay declared
// before them. The replay needs at least one display entry: the first gives the starting size.
ReplayWatch::ReplayWatch(platform::sdl::SdlPlatform& window, const std::filesystem::path& assetsDir, replay::Replay r)
    : replay_(std::move(r)), folder_(replay_.settings, replay_.highScores), input_(parsedInput(replay_)),
      system_(window.system(), {replay_.display.front().width, replay_.display.front().height}),
      link_("REPLAY") {
    game_ = std::make_unique<core::Game>(core::Platform{.renderer = window.renderer(),
                                                        .input = input_,
                                                        .audio = window.audio(),
                                                        .haptics = window.haptics(),
                                                        .system = system_,
                                                        .effects = window.effects(),
                                                        .dataDir = folder_.path(),
                                                        .assetsDir = assetsDir,
                                                        .board = &link_},
                                         scenes::sceneTable(), replay_.seed);
    assembly::startGame(*game_, {.scene = replay_.scene, .sets = replay_.sets});
}

ReplayWatch::~ReplayWatch() = default;

void ReplayWatch::runFrame() {
    if (finished()) return;
    // Only an exact frame match moves on to the next entry, at most one per call, so entries must
    // be in rising frame order.
    if (nextDisplay_ < replay_.display.size() && replay_.display[nextDisplay_].frame == game_->frame() + 1) {
        system_.setDisplaySize({replay_.display[nextDisplay_].width, replay_.display[nextDisplay_].height});
        ++nextDisplay_;
    }
    game_->runFrame();
}

// A replay of 0 frames is finished at once, and a game that ends early finishes before its
// recorded count.
bool ReplayWatch::finished() const { return game_->frame() >= replay_.frames || game_->ended(); }

// Read from the running game, so it changes during the replay; it is not the score stored in the
// file.
double ReplayWatch::score() const { return game_->globals().game_score; }

} // namespace app
