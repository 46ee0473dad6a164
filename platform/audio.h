#pragma once
// The sound seam: the game's six sounds, played once with a priority (a higher
// number wins a channel when channels run out).

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

enum class Sound : std::uint8_t {
    Pop_snd,
    Swipe2_snd,
    tiny_explosion,
    small_explosion,
    medium_explosion,
    large_explosion,
    Count
};

constexpr std::array<std::string_view, static_cast<std::size_t>(Sound::Count)> kSoundNames{
    "Pop_snd", "Swipe2_snd", "tiny_explosion", "small_explosion", "medium_explosion", "large_explosion"};

class Audio {
public:
    virtual ~Audio() = default;
    virtual void play(Sound sound, int priority) = 0;
};

} // namespace platform
