#pragma once
// Which mixer channel a sound starts on. When every channel is busy, a new
// sound takes the channel of the lowest-priority sound playing (the oldest
// among equals) if that priority is not above its own, and is dropped
// otherwise. A sound asked for every frame does not pile up into noise: it
// starts at most once per kMinGapMs and plays on at most a few channels at
// once (its row of kVoices).

#include "platform/audio.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::sdl {

class ChannelPolicy {
public:
    static constexpr std::uint32_t kMinGapMs = 60;

    explicit ChannelPolicy(int channels);

    // The channel to start `sound` on at `nowMs`, or nothing to stay silent.
    // `playing(channel)` says whether a channel still sounds. The choice is
    // remembered as started.
    std::optional<int> choose(Sound sound, int priority, std::uint32_t nowMs, const std::function<bool(int)>& playing);

    // How many channels one sound may hold at once.
    static int voices(Sound sound);

private:
    struct Channel {
        Sound sound = Sound::Count;
        int priority = 0;
        std::uint32_t startedMs = 0;
    };
    std::vector<Channel> channels_;
    std::array<std::optional<std::uint32_t>, static_cast<std::size_t>(Sound::Count)> lastStart_{};
};

} // namespace platform::sdl
