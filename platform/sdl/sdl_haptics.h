#pragma once
// Vibration on a rumble-capable game controller or haptic device, when one is
// plugged in; otherwise nothing happens.

#include "platform/haptics.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void play(int effect) override;
    void stop() override;
    // A device came or went: look for one again.
    void rescan();

private:
    void close();

    bool initialised_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_Haptic* haptic_ = nullptr;
};

} // namespace platform::sdl
