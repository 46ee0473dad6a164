#pragma once
// The game's six sounds, made at start-up from noise and tone envelopes: no
// sound files ship with the game. Samples are mono, -1 to 1.

#include "platform/audio.h"

#include <cstdint>
#include <vector>

namespace platform::sdl {

std::vector<float> synthesise(Sound sound, int sampleRate);

// A RIFF WAVE file (16-bit mono PCM) holding the samples, for the mixer to
// load and convert to whatever format the device opened with.
std::vector<std::uint8_t> waveFile(const std::vector<float>& samples, int sampleRate);

} // namespace platform::sdl
