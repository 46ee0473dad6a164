#pragma once
// The operating system as the window sees it: the display is the window, in
// the units of the pointer positions (points on a HiDPI screen).

#include "platform/system.h"

namespace platform::sdl {

class SdlSystem final : public System {
public:
    DisplaySize displaySize() const override { return display_; }
    // The window loop keeps this current, between two frames.
    void setDisplaySize(DisplaySize display) { display_ = display; }
    void disablePowerSaving() override;
    void openUrl(const std::string& url) override;

private:
    DisplaySize display_;
};

// Whether `url` is a plain web address: http or https, nothing that a
// desktop's opener would take for a file or a program.
bool isWebAddress(const std::string& url);

} // namespace platform::sdl
