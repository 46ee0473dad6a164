/*
 * Chooses a channel in one pass over what each was last given, asking the caller which of them
 * still sound. A granted request is written back at once, so later calls judge by it. Nobody has
 * to report the end of a sound: a stale record is skipped as soon as playing() answers no.
 */
#include "platform/sdl/channel_policy.h"

namespace platform::sdl {
namespace {

// Indexed by Sound. The swipe is asked for in every frame a finger is down.
constexpr std::array<int, static_cast<std::size_t>(Sound::Count)> kVoices{
    3, // Pop_snd
    2, // Swipe2_snd
    3, // tiny_explosion
    3, // small_explosion
    3, // medium_explosion
    2, // large_explosion
};

} // namespace

ChannelPolicy::ChannelPolicy(int channels) : channels_(static_cast<std::size_t>(channels > 0 ? channels : 0)) {}

int ChannelPolicy::voices(Sound sound) { return kVoices[static_cast<std::size_t>(sound)]; }

std::optional<int> ChannelPolicy::choose(Sound sound, int priority, std::uint32_t nowMs,
                                         const std::function<bool(int)>& playing) {
    if (sound == Sound::Count || channels_.empty()) return std::nullopt;
    auto& last = lastStart_[static_cast<std::size_t>(sound)];
    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 20
    // is 26 ms, still too soon. A refused request does not restart the gap.
    if (last && nowMs - *last < kMinGapMs) return std::nullopt;

    int same = 0;
    std::optional<int> free;
    std::optional<int> weakest;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        const Channel& channel = channels_[c];
        if (!playing(c)) {
            if (!free) free = c;
            continue;
        }
        if (channel.sound == sound) ++same;
        if (!weakest || channel.priority < channels_[*weakest].priority ||
            (channel.priority == channels_[*weakest].priority && channel.startedMs < channels_[*weakest].startedMs))
            weakest = c;
    }
    // The limit holds even when a channel is free.
    if (same >= voices(sound)) return std::nullopt;
    std::optional<int> chosen = free;
    // Equal priority is enough to take over a channel.
    if (!chosen && weakest && channels_[*weakest].priority <= priority) chosen = weakest;
    if (!chosen) return std::nullopt;
    channels_[*chosen] = {sound, priority, nowMs};
    last = nowMs;
    return chosen;
}

} // namespace platform::sdl
