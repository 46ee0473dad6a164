// The synthesised sounds and the choice of mixer channels.

#include "platform/sdl/channel_policy.h"
#include "platform/sdl/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using platform::Sound;
using platform::sdl::ChannelPolicy;

constexpr int kRate = 44100;

double peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double most = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) most = std::max(most, std::abs(static_cast<double>(s[i])));
    return most;
}

TEST(SynthesisedSounds, AreAudibleWithinRangeAndEndInSilence) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Sound::Count); ++i) {
        const auto sound = static_cast<Sound>(i);
        const auto samples = platform::sdl::synthesise(sound, kRate);
        ASSERT_GT(samples.size(), static_cast<std::size_t>(kRate / 20)) << platform::kSoundNames[i];
        EXPECT_LE(samples.size(), static_cast<std::size_t>(kRate * 2)) << platform::kSoundNames[i];
        EXPECT_GT(peak(samples, 0, samples.size()), 0.2) << platform::kSoundNames[i];
        EXPECT_LE(peak(samples, 0, samples.size()), 1.0) << platform::kSoundNames[i];
        // The last hundredth of a second is nearly silent: no click at the end.
        EXPECT_LT(peak(samples, samples.size() - kRate / 100, samples.size()), 0.05) << platform::kSoundNames[i];
        EXPECT_EQ(samples, platform::sdl::synthesise(sound, kRate)) << "the same every start";
    }
}

TEST(SynthesisedSounds, HeavierExplosionsLastLonger) {
    const Sound order[] = {Sound::tiny_explosion, Sound::small_explosion, Sound::medium_explosion,
                           Sound::large_explosion};
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(platform::sdl::synthesise(order[i - 1], kRate).size(),
                  platform::sdl::synthesise(order[i], kRate).size());
}

TEST(SynthesisedSounds, WaveFileHoldsEverySample) {
    const std::vector<float> samples{0, 0.5f, -1, 1, 2};
    const auto wave = platform::sdl::waveFile(samples, 22050);
    ASSERT_EQ(wave.size(), 44 + samples.size() * 2);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 12), "WAVE");
    auto sample = [&wave](std::size_t i) { return static_cast<std::int16_t>(wave[44 + 2 * i] | (wave[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(4), 32767); // held to full scale
}

// Channels that play until the test says they stopped.
struct Mixer {
    explicit Mixer(int n) : policy(n), playing(n, false) {}
    std::optional<int> play(Sound s, int priority, std::uint32_t ms) {
        auto c = policy.choose(s, priority, ms, [this](int i) { return static_cast<bool>(playing[i]); });
        if (c) playing[*c] = true;
        return c;
    }
    ChannelPolicy policy;
    std::vector<char> playing;
};

TEST(ChannelPolicy, ASoundAskedForEveryFrameDoesNotPileUp) {
    Mixer mixer(16);
    int started = 0;
    for (std::uint32_t ms = 0; ms < 3000; ms += 33) started += mixer.play(Sound::Swipe2_snd, 2, ms) ? 1 : 0;
    // Never more voices than its row allows, however long the finger is down.
    EXPECT_EQ(started, ChannelPolicy::voices(Sound::Swipe2_snd));
    // Once its voices end it plays again, but not twice within the gap.
    std::fill(mixer.playing.begin(), mixer.playing.end(), false);
    EXPECT_TRUE(mixer.play(Sound::Swipe2_snd, 2, 5000));
    EXPECT_FALSE(mixer.play(Sound::Swipe2_snd, 2, 5000 + ChannelPolicy::kMinGapMs - 1));
    EXPECT_TRUE(mixer.play(Sound::Swipe2_snd, 2, 5000 + ChannelPolicy::kMinGapMs));
}

TEST(ChannelPolicy, WhenChannelsRunOutTheLowestPriorityGivesWay) {
    Mixer mixer(3);
    const auto a = mixer.play(Sound::Pop_snd, 1, 0);
    const auto b = mixer.play(Sound::tiny_explosion, 3, 100);
    const auto c = mixer.play(Sound::small_explosion, 2, 200);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(std::set<int>({*a, *b, *c}).size(), 3u);
    // A priority-2 sound takes the priority-1 channel...
    EXPECT_EQ(mixer.play(Sound::medium_explosion, 2, 300), a);
    // ... and a priority-1 sound finds nothing weaker than itself.
    EXPECT_FALSE(mixer.play(Sound::large_explosion, 1, 400));
    // Among equals the oldest gives way.
    EXPECT_EQ(mixer.play(Sound::large_explosion, 2, 500), c);
}

} // namespace
