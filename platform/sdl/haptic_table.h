#pragma once
// What the game's haptic effect numbers feel like on a rumble device: a
// strength (0 to 1) and a length. The game names its effects by number only;
// the numbers it uses are given a feel of their own, others a light default.

#include <array>
#include <cstdint>

namespace platform::sdl {

struct HapticFeel {
    int effect;
    double strength;        // 0 to 1
    std::uint32_t lengthMs;
};

constexpr std::array<HapticFeel, 8> kHapticFeels{{
    {4, 0.25, 25},    // a tap on a button
    {25, 0.2, 18},    // a key of the name keypad
    {31, 0.6, 90},    // vibration switched on
    {47, 0.45, 90},   // a small body breaks
    {74, 0.7, 160},   // a large or heavy body breaks
    {79, 0.8, 250},   // a menu effect of weight
    {82, 1.0, 450},   // a star bursts
    {104, 0.3, 1500}, // drawing a barrier: a buzz until the finger lifts
}};

constexpr HapticFeel kDefaultFeel{0, 0.3, 40};

constexpr HapticFeel hapticFeel(int effect) {
    for (const HapticFeel& feel : kHapticFeels)
        if (feel.effect == effect) return feel;
    return {effect, kDefaultFeel.strength, kDefaultFeel.lengthMs};
}

} // namespace platform::sdl
