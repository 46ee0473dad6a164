#pragma once
// The window's side of coming back after a kill: it keeps the journal of
// the game's input (every event the game sees, as --record writes them) and
// writes the resume point to the data folder while a game is shown: every
// 10 seconds of play, when the window pauses (hidden, minimised, no focus)
// and when it closes. Back on the menu (the game finished or was left) the
// point is removed.

#include "app/resume_point.h"
#include "core/game.h"
#include "platform/audio.h"
#include "platform/haptics.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace app {

class ResumeKeeper {
public:
    // `record` (may be null) is --record's file, which receives the journal too.
    ResumeKeeper(std::filesystem::path dataDir, ResumePoint start, std::ostream* record);
    ~ResumeKeeper();
    ResumeKeeper(const ResumeKeeper&) = delete;
    ResumeKeeper& operator=(const ResumeKeeper&) = delete;

    // Where the window's input writes its lines.
    std::ostream& journal() { return *journal_; }

    void afterFrame(const core::Game& game);
    // The game was replayed to `frame` from the point in the folder, which
    // is this run's from now on: the menu removes it, and the next is kept
    // 10 seconds of play later.
    void cameBack(long frame);
    void paused(const core::Game& game) { keep(game); }
    void closing(const core::Game& game) { keep(game); }

    static constexpr long kEveryFrames = 10 * core::Game::kFramesPerSecond;

private:
    void keep(const core::Game& game);

    std::filesystem::path dataDir_;
    ResumePoint point_;
    std::ostringstream events_;
    std::unique_ptr<std::streambuf> tee_;
    std::unique_ptr<std::ostream> journal_;
    long keptAt_ = 0;   // frame of the last point written
    bool kept_ = false; // a point of this run is in the folder
};

// Whether a game is what the scene shows (not the menu, the manual or a
// description page): the scenes worth coming back to.
bool isGameScene(core::SceneId scene);

// Sounds and vibration that can be held back while a game is replayed.
class MutableAudio final : public platform::Audio {
public:
    explicit MutableAudio(platform::Audio& real) : real_(real) {}
    void play(platform::Sound sound, int priority) override {
        if (!muted) real_.play(sound, priority);
    }
    bool muted = false;

private:
    platform::Audio& real_;
};

class MutableHaptics final : public platform::Haptics {
public:
    explicit MutableHaptics(platform::Haptics& real) : real_(real) {}
    void play(int effect) override {
        if (!muted) real_.play(effect);
    }
    void stop() override {
        if (!muted) real_.stop();
    }
    bool muted = false;

private:
    platform::Haptics& real_;
};

} // namespace app
