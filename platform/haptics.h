#pragma once
// The vibration seam: effects by number, and stopping the current one.

namespace platform {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(int effect) = 0;
    virtual void stop() = 0;
};

} // namespace platform
