#pragma once
// The games the window runs besides the player's own: the day's game (played
// live, its input written down as it is played, so that its replay is the
// game the board will play again) and a replay being watched (the replay's
// input only, at the replay's display sizes, whatever the player does).
// Each is a core::Game of its own in a temporary data folder, exactly as the
// headless program and the board's check build it.

#include "app/daily_board.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_input.h"
#include "replay/data_files.h"
#include "replay/play_replay.h"
#include "replay/replay_file.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace core {
class Game;
}

namespace app {

// The status line's note for a game that is not the player's own; it offers
// no daily game (its menu must be the board's, without the DAILY card).
class LabelLink final : public platform::BoardLink {
public:
    explicit LabelLink(std::string label) : label_(std::move(label)) {}
    bool offersDaily() const override { return false; }
    void playDaily() override {}
    void showBoard() override {}
    std::string statusText() const override { return {}; }
    std::string gameLabel() const override { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    std::string label_;
};

// The window's system with the display a replay was played at.
class FixedDisplaySystem final : public platform::System {
public:
    FixedDisplaySystem(platform::System& real, platform::DisplaySize size) : real_(real), size_(size) {}
    platform::DisplaySize displaySize() const override { return size_; }
    void setDisplaySize(platform::DisplaySize size) { size_ = size; }
    bool isIOS() const override { return real_.isIOS(); }
    void disablePowerSaving() override { real_.disablePowerSaving(); }
    void openUrl(const std::string&) override {} // a replay opens nothing

private:
    platform::System& real_;
    platform::DisplaySize size_;
};

class DailyPlay {
public:
    DailyPlay(platform::sdl::SdlPlatform& window, const std::filesystem::path& assetsDir, DailyStart start);
    ~DailyPlay();
    core::Game& game() { return *game_; }
    void runFrame();
    // The game is back at its menu: signed after its end, or left.
    bool over() const;
    const std::optional<replay::GameEnd>& end() const { return watch_.end(); }
    // The name typed on the keypad ("" when none).
    std::string name() const;
    // The replay of the game as played, up to its end.
    std::string replayFile() const;
    const std::string& token() const { return start_.token; }

private:
    platform::sdl::SdlPlatform& window_;
    DailyStart start_;
    replay::TemporaryDataFolder folder_;
    std::ostringstream played_;
    platform::sdl::WindowInput input_;
    LabelLink link_;
    std::unique_ptr<core::Game> game_;
    std::vector<replay::DisplayChange> display_;
    replay::GameEndWatch watch_;
    bool started_ = false; // the daily scene has been entered
};

class ReplayWatch {
public:
    // Throws std::runtime_error when the replay's input does not parse.
    ReplayWatch(platform::sdl::SdlPlatform& window, const std::filesystem::path& assetsDir, replay::Replay replay);
    ~ReplayWatch();
    core::Game& game() { return *game_; }
    // One frame of the replay, until its last.
    void runFrame();
    bool finished() const;
    const replay::Replay& replay() const { return replay_; }
    double score() const;

private:
    replay::Replay replay_;
    replay::TemporaryDataFolder folder_;
    platform::ScriptInput input_;
    FixedDisplaySystem system_;
    LabelLink link_;
    std::unique_ptr<core::Game> game_;
    std::size_t nextDisplay_ = 1;
};

} // namespace app
