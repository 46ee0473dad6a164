// The headless recorders keep the newest requests only, so that a long
// headless run does not grow without end, while a test still sees what the
// last frames asked for.

#include "platform/headless/recording.h"

#include <gtest/gtest.h>

namespace {

using platform::headless::RecentLog;

TEST(Recorders, KeepTheNewestRequestsWithinABound) {
    platform::headless::RecordingEffects effects;
    platform::headless::RecordingAudio audio;
    platform::headless::RecordingHaptics haptics;
    constexpr int kMany = 300000; // about a request a frame through a long soak
    for (int i = 0; i < kMany; ++i) {
        effects.create({.position = {double(i), 0}});
        audio.play(platform::Sound::Pop_snd, i);
        haptics.play(i);
    }
    for (const std::size_t size : {effects.created().size(), audio.played().size(), haptics.effects().size()}) {
        EXPECT_LE(size, RecentLog<int>::kKept);
        EXPECT_GE(size, RecentLog<int>::kKept / 2);
    }
    EXPECT_EQ(effects.createdInAll(), std::size_t(kMany));
    // The newest last, in the order asked.
    EXPECT_EQ(effects.created().back().position.x, kMany - 1);
    EXPECT_EQ(haptics.effects().back(), kMany - 1);
    EXPECT_EQ(audio.played().back().priority, kMany - 1);
    const auto& kept = haptics.effects();
    for (std::size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i], kept[i - 1] + 1);

    effects.forget();
    effects.create({});
    EXPECT_EQ(effects.created().size(), 1u);
}

} // namespace
