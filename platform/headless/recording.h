#pragma once
// The headless backends: no window, no sound device. They record what would have
// been drawn, played and vibrated, so tests can look at it.

#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/haptics.h"
#include "platform/renderer.h"
#include "platform/system.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::headless {

// What a recorder keeps of what it was asked: the newest requests, so that a
// run of millions of frames stays within a few hundred kilobytes. When it
// holds kKept, the older half is let go; total() still counts everything.
template <class T>
class RecentLog {
public:
    static constexpr std::size_t kKept = 4096;

    void add(T item) {
        if (items_.size() >= kKept) items_.erase(items_.begin(), items_.begin() + kKept / 2);
        items_.push_back(std::move(item));
        ++total_;
    }
    const std::vector<T>& items() const { return items_; }
    std::size_t total() const { return total_; }
    void clear() { items_.clear(); }

private:
    std::vector<T> items_;
    std::size_t total_ = 0;
};

// One drawing command as recorded: its kind, space, place and the details a
// test may ask about.
struct DrawnItem {
    enum class Type { Sprite, SpriteStretched, Text, Rectangle, Circle, Line, Arrow, HighScores };
    Type type = Type::Sprite;
    Space space = Space::World;
    SpriteId sprite = SpriteId::None;
    int frame = 0;
    Vec2 position;     // sprite origin, text position, rectangle/line start, circle centre
    Vec2 end;          // rectangle/line/arrow end; stretched size
    double xscale = 1; // also a circle's radius or a line's width
    double yscale = 1;
    double angleDeg = 0;
    Colour colour = kWhite; // text, outline and first corner colour; sprite tint
    Colour colour2 = kWhite;
    bool outline = false;
    std::string text;
};

class RecordingRenderer final : public Renderer {
public:
    void beginFrame(const FrameSetup& setup) override;
    void endFrame() override {}
    void sprite(Space space, const SpriteDraw& draw) override;
    void spriteStretched(Space space, const SpriteStretchedDraw& draw) override;
    void text(Space space, const TextDraw& draw) override;
    void rectangle(Space space, Rect rect, const std::array<Colour, 4>& corners, bool outline) override;
    void circle(Space space, Vec2 centre, double radius, Colour colour, bool outline) override;
    void line(Space space, Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo) override;
    void arrow(Space space, Vec2 from, Vec2 to, double tipSize, Colour colour) override;
    void highScores(Space space, Rect rect, const std::vector<HighScoreRow>& rows, Colour colour) override;

    // What the last frame drew, in order, and how it was set up.
    const std::vector<DrawnItem>& items() const { return items_; }
    const FrameSetup& setup() const { return setup_; }
    // The recorded texts of the last frame, for quick checks.
    std::vector<std::string> texts() const;

private:
    FrameSetup setup_;
    std::vector<DrawnItem> items_;
};

class RecordingAudio final : public Audio {
public:
    struct Played {
        Sound sound;
        int priority;
    };
    void play(Sound sound, int priority) override { played_.add({sound, priority}); }
    // The newest sounds played (see RecentLog), oldest first.
    const std::vector<Played>& played() const { return played_.items(); }
    void clear() { played_.clear(); }

private:
    RecentLog<Played> played_;
};

class RecordingHaptics final : public Haptics {
public:
    void play(int effect) override { effects_.add(effect); }
    void stop() override { ++stops_; }
    // The newest effects played (see RecentLog), oldest first.
    const std::vector<int>& effects() const { return effects_.items(); }
    int stops() const { return stops_; }
    void clear() {
        effects_.clear();
        stops_ = 0;
    }

private:
    RecentLog<int> effects_;
    int stops_ = 0;
};

class RecordingEffects final : public Effects {
public:
    void create(const EffectRequest& request) override { created_.add(request); }
    void step() override {}
    void clear() override {}
    // The newest requests (see RecentLog), oldest first.
    const std::vector<EffectRequest>& created() const { return created_.items(); }
    std::size_t createdInAll() const { return created_.total(); }
    void forget() { created_.clear(); }

private:
    RecentLog<EffectRequest> created_;
};

class HeadlessSystem final : public System {
public:
    explicit HeadlessSystem(DisplaySize display = {}) : display_(display) {}
    DisplaySize displaySize() const override { return display_; }
    void setDisplaySize(DisplaySize display) { display_ = display; }
    void openUrl(const std::string& url) override { opened_.add(url); }
    const std::vector<std::string>& opened() const { return opened_.items(); }

private:
    DisplaySize display_;
    RecentLog<std::string> opened_;
};

} // namespace platform::headless
