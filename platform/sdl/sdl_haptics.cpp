/*
 * Turns an effect number into a rumble of some strength and length and sends it to one device.
 * rescan picks that device, trying rumble-capable controllers first and plain haptic devices
 * second, so at most one of controller_ and haptic_ is set. With neither, a browser build asks the
 * page to vibrate and other builds do nothing.
 */
#include "platform/sdl/sdl_haptics.h"

#include "platform/sdl/haptic_table.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::sdl {

SdlHaptics::SdlHaptics() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    rescan();
}

SdlHaptics::~SdlHaptics() {
    close();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::close() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    if (haptic_ != nullptr) SDL_HapticClose(haptic_);
    controller_ = nullptr;
    haptic_ = nullptr;
}

void SdlHaptics::rescan() {
    if (!initialised_) return;
    // A controller that is still attached is kept. Otherwise close() drops whatever was open and
    // the search starts afresh, so a controller plugged in later takes over from a haptic device.
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_)) return;
    close();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c != nullptr && SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            return;
        }
        if (c != nullptr) SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h != nullptr && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            return;
        }
        if (h != nullptr) SDL_HapticClose(h);
    }
}

void SdlHaptics::play(int effect) {
    const HapticFeel feel = hapticFeel(effect);
    const double strength = std::clamp(feel.strength, 0.0, 1.0);
    if (controller_ != nullptr) {
        // Strength 0.5 gives 32767 for the low motor and 19660 for the high one; the clamp above
        // keeps both within 16 bits.
        const auto low = static_cast<Uint16>(strength * 0xFFFF);
        const auto high = static_cast<Uint16>(strength * 0.6 * 0xFFFF);
        SDL_GameControllerRumble(controller_, low, high, feel.lengthMs);
    } else if (haptic_ != nullptr) {
        SDL_HapticRumblePlay(haptic_, static_cast<float>(strength), feel.lengthMs);
    } else {
#ifdef __EMSCRIPTEN__
        // A phone's browser vibrates for a length, at one strength.
        EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, feel.lengthMs);
#endif
    }
}

void SdlHaptics::stop() {
    if (controller_ != nullptr) SDL_GameControllerRumble(controller_, 0, 0, 0);
    if (haptic_ != nullptr) SDL_HapticRumbleStop(haptic_);
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (navigator.vibrate) navigator.vibrate(0); });
#endif
}

} // namespace platform::sdl
