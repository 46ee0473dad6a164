/*
 * Builds a chunk for every sound at construction and later starts them on demand. The policy names
 * the channel for a request or turns it down. If the device does not open, open_ stays false, and
 * play and the destructor return at once.
 */
#include "platform/sdl/sdl_audio.h"

#include "platform/sdl/sound_synth.h"

#include <SDL2/SDL.h>

#include <iostream>

namespace platform::sdl {

SdlAudio::SdlAudio() {
    constexpr int kRate = 44100;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::cerr << "whirligo: no sound (" << Mix_GetError() << ")\n";
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const auto wave = waveFile(synthesise(static_cast<Sound>(i), kRate), kRate);
        // The stream only points into wave, so wave must live until the load returns; the 1 passed
        // to the loader makes it close the stream.
        SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
        // The mixer converts the wave to the device's format and keeps a copy.
        chunks_[i] = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (chunks_[i] == nullptr) std::cerr << "whirligo: sound " << kSoundNames[i] << " unavailable\n";
    }
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before the chunks are freed, and they go before the device closes.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

void SdlAudio::play(Sound sound, int priority) {
    if (!open_ || sound >= Sound::Count) return;
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(sound)];
    if (chunk == nullptr) return;
    const auto channel =
        policy_.choose(sound, priority, SDL_GetTicks(), [](int c) { return Mix_Playing(c) != 0; });
    if (!channel) return;
    Mix_HaltChannel(*channel);
    Mix_PlayChannel(*channel, chunk, 0);
}

} // namespace platform::sdl
