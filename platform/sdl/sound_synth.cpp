#include "platform/sdl/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform::sdl {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// A small, fixed noise source: the same sounds every start.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass filter; `cutoff` in hertz may change sample by sample.
class LowPass {
public:
    double run(double in, double cutoff, int rate) {
        const double a = 1 - std::exp(-kTau * cutoff / rate);
        out_ += a * (in - out_);
        return out_;
    }

private:
    double out_ = 0;
};

// The shape of one explosion: a noise body whose brightness falls with time,
// and a low thump under it.
struct Blast {
    double seconds;   // length
    double decay;     // seconds for the body to fall to a third
    double cutoffHi;  // low-pass cut-off at the start, Hz
    double cutoffLo;  // ... and at the end
    double thumpHz;   // frequency of the thump at its start (it sags by half)
    double thumpGain;
    double crackle;   // share of sparse clicks in the body
    std::uint32_t seed;
};

std::vector<float> blast(const Blast& b, int rate) {
    const int n = static_cast<int>(b.seconds * rate);
    std::vector<float> out(n);
    Noise noise(b.seed);
    LowPass body;
    LowPass body2;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-t / b.decay);
        const double tail = 1 - t / b.seconds; // ends at silence, never a click
        const double cutoff = b.cutoffLo + (b.cutoffHi - b.cutoffLo) * std::exp(-t / (b.decay * 0.6));
        double v = body2.run(body.run(noise.next(), cutoff, rate), cutoff, rate) * 2.2;
        const double click = noise.next();
        if (std::abs(click) > 1 - b.crackle * 0.02) v += click * 0.6 * std::exp(-t / (b.decay * 2));
        phase += kTau * b.thumpHz * (1 - 0.5 * std::min(1.0, t / b.seconds)) / rate;
        const double thump = std::sin(phase) * b.thumpGain * std::exp(-t / (b.decay * 0.8));
        out[i] = static_cast<float>((v * env + thump * attack) * tail);
    }
    return out;
}

// A soft "pop": a sine that drops in pitch, with a breath of noise on its
// front.
std::vector<float> pop(int rate) {
    const int n = static_cast<int>(0.11 * rate);
    std::vector<float> out(n);
    Noise noise(7);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double freq = 380 + 520 * std::exp(-t / 0.02);
        phase += kTau * freq / rate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.03) * (1 - t / 0.11);
        out[i] = static_cast<float>(0.75 * env * std::sin(phase) + 0.15 * env * noise.next() * std::exp(-t / 0.005));
    }
    return out;
}

// A short airy whoosh: band-limited noise that swells and brightens.
std::vector<float> swipe(int rate) {
    const int n = static_cast<int>(0.16 * rate);
    std::vector<float> out(n);
    Noise noise(11);
    LowPass low;
    LowPass high;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = t / 0.16;
        const double env = std::sin(std::numbers::pi * u) * std::sin(std::numbers::pi * u);
        const double cutoff = 900 + 3200 * u;
        const double x = noise.next();
        const double band = low.run(x, cutoff, rate) - high.run(x, cutoff * 0.35, rate);
        out[i] = static_cast<float>(0.9 * env * band * 2.5);
    }
    return out;
}

void normalise(std::vector<float>& samples, float peak) {
    float most = 0;
    for (float s : samples) most = std::max(most, std::abs(s));
    if (most <= 0) return;
    for (float& s : samples) s *= peak / most;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<float> synthesise(Sound sound, int rate) {
    std::vector<float> samples;
    // Loudness follows weight: a pebble ticks, a star bursting booms.
    float peak = 0.8f;
    switch (sound) {
    case Sound::Pop_snd:
        samples = pop(rate);
        peak = 0.6f;
        break;
    case Sound::Swipe2_snd:
        samples = swipe(rate);
        peak = 0.35f;
        break;
    case Sound::tiny_explosion:
        samples = blast({0.14, 0.03, 6000, 1500, 180, 0.25, 0.5, 21}, rate);
        peak = 0.4f;
        break;
    case Sound::small_explosion:
        samples = blast({0.35, 0.07, 4200, 700, 110, 0.5, 1, 22}, rate);
        peak = 0.6f;
        break;
    case Sound::medium_explosion:
        samples = blast({0.7, 0.15, 3000, 350, 75, 0.7, 1.5, 23}, rate);
        peak = 0.75f;
        break;
    case Sound::large_explosion:
        samples = blast({1.5, 0.4, 2200, 160, 52, 0.9, 2.5, 24}, rate);
        peak = 0.9f;
        break;
    case Sound::Count: break;
    }
    normalise(samples, peak);
    return samples;
}

std::vector<std::uint8_t> waveFile(const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);  // bytes per frame
    put16(out, 16); // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

} // namespace platform::sdl
