#pragma once
// The operating-system seam: the display, and the few services the game asks
// of the device.

#include <string>

namespace platform {

struct DisplaySize {
    int width = 1280;
    int height = 720;

    friend constexpr bool operator==(DisplaySize, DisplaySize) = default;
};

class System {
public:
    virtual ~System() = default;
    virtual DisplaySize displaySize() const = 0;
    virtual bool isIOS() const { return false; }
    // Keeps the display awake while the game runs.
    virtual void disablePowerSaving() {}
    // Opens a web page in the system browser. The address comes from a setting
    // and is handed to the system as one argument, never through a shell.
    virtual void openUrl(const std::string& url) = 0;
    // The device's usual date-and-time text of a date value (days after
    // 30 December 1899, local time).
    virtual std::string dateTimeText(double days) const;
};

} // namespace platform
