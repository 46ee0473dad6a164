#pragma once
// Sound through SDL_mixer: the six sounds synthesised at start-up, started on
// the channel the policy picks. With no audio device the game runs silent.

#include "platform/audio.h"
#include "platform/sdl/channel_policy.h"

#include <SDL2/SDL_mixer.h>

#include <array>

namespace platform::sdl {

class SdlAudio final : public Audio {
public:
    static constexpr int kChannels = 16;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(Sound sound, int priority) override;
    bool open() const { return open_; }

private:
    bool open_ = false;
    std::array<Mix_Chunk*, static_cast<std::size_t>(Sound::Count)> chunks_{};
    ChannelPolicy policy_{kChannels};
};

} // namespace platform::sdl
