#pragma once
// The program's own screens of the daily board, drawn straight through the
// platform's renderer while no game frame runs under them: today's top ten
// (a tap on an entry watches its replay), and the controls over a replay
// being watched (pause, 1x / 2x / 4x, back to the menu; its score at the
// end). Taps reach these screens, never a game.

#include "app/daily_board.h"
#include "platform/input_script.h"
#include "platform/renderer.h"
#include "platform/system.h"

#include <string>
#include <vector>

namespace app {

// A tap of this pass: where pointer 0 was released, in window units.
std::vector<platform::Vec2> tapsOf(const std::vector<platform::ScriptEvent>& events);

class BoardScreen {
public:
    struct Choice {
        bool back = false;
        std::string watch; // the submission id of the entry tapped
    };
    Choice tap(platform::Vec2 at, platform::DisplaySize display, const TopTen& top) const;
    // A whole frame of its own (1280 x 720 units, or more of one side on a
    // screen of another shape); `at` in window units.
    void draw(platform::Renderer& renderer, platform::DisplaySize display, const TopTen& top,
              const std::string& note) const;
};

class ReplayControls {
public:
    enum class Choice { None, Menu };
    // `overlay`: the replay's overlay size, over the window's `display`.
    Choice tap(platform::Vec2 at, platform::DisplaySize display, platform::Vec2 overlay);
    // Drawn over the replay's frame just drawn (its overlay space).
    void draw(platform::Renderer& renderer, platform::Vec2 overlay, bool ended, double score) const;
    bool paused() const { return paused_; }
    int speed() const { return speed_; }

private:
    bool paused_ = false;
    int speed_ = 1;
};

} // namespace app
