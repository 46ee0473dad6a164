#pragma once
// The display as a game brought back after a kill sees it. While its input
// is replayed, the sizes the display had when the game was played: the
// resume point's at the start, then each recorded resize from its frame on,
// so that every recorded touch lands where it landed (a page reloaded on a
// phone is seldom the size it was, full screen or not). Then the window's
// own size, which the game takes as a resize, as if the window had changed
// at that frame. Everything else is the window's system.

#include "platform/input_script.h"
#include "platform/system.h"

#include <map>
#include <optional>

namespace app {

class ReplayedDisplay final : public platform::System {
public:
    // `playedOn`: the replay of `script` is about to start, played on a
    // display of that size; none: no replay, the window's size throughout.
    ReplayedDisplay(platform::System& window, std::optional<platform::DisplaySize> playedOn,
                    const platform::InputScript& script)
        : window_(window), shown_(playedOn) {
        if (!shown_) return;
        for (const auto& [frame, event] : script)
            if (event.action == platform::ScriptEvent::Action::Resize) resizes_[frame] = event.size;
    }
    // Before the replay runs `frame`: the size the game saw at that frame.
    void beforeFrame(long frame) {
        if (!shown_) return;
        const auto after = resizes_.upper_bound(frame);
        if (after != resizes_.begin()) shown_ = std::prev(after)->second;
    }
    void replayEnds() { shown_.reset(); }

    platform::DisplaySize displaySize() const override { return shown_ ? *shown_ : window_.displaySize(); }
    bool isIOS() const override { return window_.isIOS(); }
    void disablePowerSaving() override { window_.disablePowerSaving(); }
    void openUrl(const std::string& url) override { window_.openUrl(url); }
    std::string dateTimeText(double days) const override { return window_.dateTimeText(days); }

private:
    platform::System& window_;
    std::optional<platform::DisplaySize> shown_; // while replaying
    std::map<long, platform::DisplaySize> resizes_;
};

} // namespace app
