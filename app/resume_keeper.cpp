/*
 * Collects the game's input as text and decides when it becomes the resume point on disk. What is
 * written to journal() goes through the tee into events_; keep() puts all of that text, with the
 * current frame, into point_ and writes it. afterFrame() does so at intervals in game scenes and
 * clears the point on the menu.
 */
#include "app/resume_keeper.h"

#include <streambuf>

namespace app {
namespace {

// Every character to the journal's text and, when there is one, to the record.
class TeeBuffer final : public std::streambuf {
public:
    TeeBuffer(std::ostringstream& text, std::ostream* record) : text_(text), record_(record) {}

protected:
    int_type overflow(int_type c) override {
        // End-of-file means there is no character to write; anything but eof reports success.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        text_.put(ch);
        if (record_ != nullptr) record_->put(ch);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.write(s, n);
        if (record_ != nullptr) record_->write(s, n);
        return n;
    }
    int sync() override {
        if (record_ != nullptr) record_->flush();
        return 0;
    }

private:
    std::ostringstream& text_;
    std::ostream* record_;
};

} // namespace

bool isGameScene(core::SceneId scene) {
    switch (scene) {
    case core::SceneId::Areana01:
    case core::SceneId::Areana02:
    case core::SceneId::Areana03:
    case core::SceneId::Areana04: return true;
    default: return false;
    }
}

// The member order matters: events_ must exist before the tee that refers to it, and the tee
// before the stream built on it.
ResumeKeeper::ResumeKeeper(std::filesystem::path dataDir, ResumePoint start, std::ostream* record)
    : dataDir_(std::move(dataDir)), point_(std::move(start)), tee_(std::make_unique<TeeBuffer>(events_, record)),
      journal_(std::make_unique<std::ostream>(tee_.get())) {
    // A resumed game's replay passes through the window's input, which
    // journals it again from frame 1.
    point_.events.clear();
}

ResumeKeeper::~ResumeKeeper() = default;

void ResumeKeeper::afterFrame(const core::Game& game) {
    if (!isGameScene(game.scene())) {
        // Finished or left: nothing to come back to.
        if (kept_ && game.scene() == core::SceneId::MainMenu) {
            clearResume(dataDir_);
            kept_ = false;
        }
        return;
    }
    if (game.frame() - keptAt_ >= kEveryFrames) keep(game);
}

void ResumeKeeper::cameBack(long frame) {
    kept_ = true;
    keptAt_ = frame;
}

void ResumeKeeper::keep(const core::Game& game) {
    // Pausing and then closing on the same frame writes once, and frame 0 is not written at all.
    if (!isGameScene(game.scene()) || game.frame() == keptAt_) return;
    journal_->flush();
    point_.frame = game.frame();
    point_.events = events_.str();
    if (writeResume(dataDir_, point_)) kept_ = true;
    // Moves on even after a failed write, so the next periodic try comes a full interval later and
    // not on the next frame.
    keptAt_ = game.frame();
}

} // namespace app
