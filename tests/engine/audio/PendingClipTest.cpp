// A clip handed out while another thread still synthesizes it: known by name at once, its samples waited for on
// first use, and the same sound as a clip made in one go.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

TEST(PendingClipTest, ItsNameIsThereAtOnceAndItsSamplesAreWaitedForOnFirstUse) {
    std::promise<std::vector<float>> promise;
    AudioClip clip("Theme", promise.get_future());
    EXPECT_EQ(clip.name(), "Theme");
    EXPECT_FALSE(clip.ready());
    auto later = std::async(std::launch::async, [&] { promise.set_value({0.5f, -0.5f, 1.5f}); });
    EXPECT_EQ(clip.frames(), 3u) << "waits for the thread still making the samples";
    EXPECT_TRUE(clip.ready());
    EXPECT_EQ(clip.ToInt16(), (std::vector<std::int16_t>{16384, -16384, 32767}));
    later.get();
}

TEST(PendingClipTest, CopiesAndMovesCarryTheSoundAndMovesKeepTheId) {
    AudioClip pending("Loop", std::async(std::launch::async, [] { return std::vector<float>(441, 0.25f); }));
    const auto id = pending.id();
    AudioClip moved(std::move(pending));
    EXPECT_EQ(moved.id(), id);
    EXPECT_FLOAT_EQ(moved.duration(), 0.01f);
    AudioClip copied(moved);
    EXPECT_NE(copied.id(), id);
    EXPECT_EQ(copied.samples(), moved.samples());
}

TEST(PendingClipTest, AFailedSynthesisSurfacesWhereTheClipIsUsed) {
    std::promise<std::vector<float>> promise;
    AudioClip clip("Broken", promise.get_future(), 2);
    promise.set_value({0.1f, 0.2f, 0.3f});  // half a stereo frame short
    EXPECT_THROW(clip.samples(), std::invalid_argument);
}
