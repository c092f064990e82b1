// The memo that lets archers and labels share a pose: a result comes back only for the very bits it was computed
// from, whatever else shares its slot.
#include <gtest/gtest.h>

#include "engine/anim/BitExactMemo.h"

namespace {

struct Key {
    float x;
    float y;
};

TEST(BitExactMemoTest, GivesTheResultOfItsOwnKeyAndComputesOnlyWhatItDoesNotHold) {
    int computed = 0;
    const auto twice = [&](const Key& k) {
        ++computed;
        return 2.0f * k.x + k.y;
    };
    engine::BitExactMemo<Key, float, 1> oneSlot;  // every new key takes the only slot
    EXPECT_EQ(oneSlot.Get({1.0f, 0.5f}, twice), 2.5f);
    EXPECT_EQ(oneSlot.Get({1.0f, 0.5f}, twice), 2.5f);
    EXPECT_EQ(computed, 1) << "the same key again is not computed again";
    EXPECT_EQ(oneSlot.Get({3.0f, 0.5f}, twice), 6.5f);
    EXPECT_EQ(oneSlot.Get({1.0f, 0.5f}, twice), 2.5f) << "a key pushed out is computed afresh, never mistaken";
    EXPECT_EQ(computed, 3);

    engine::BitExactMemo<Key, float, 8> memo;  // more keys than slots, asked in turn: slots are shared and retaken
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            const float x = static_cast<float>(i);
            EXPECT_EQ(memo.Get({x, 1.0f}, twice), 2.0f * x + 1.0f);
        }
    }
}

TEST(BitExactMemoTest, ZeroesOfEitherSignAreDifferentKeys) {
    // 1 / x tells the zeroes apart, so a memo that took one for the other would hand back the wrong infinity.
    engine::BitExactMemo<Key, float, 4> memo;
    const auto inverse = [](const Key& k) { return 1.0f / k.x; };
    EXPECT_GT(memo.Get({0.0f, 0.0f}, inverse), 0.0f);
    EXPECT_LT(memo.Get({-0.0f, 0.0f}, inverse), 0.0f);
    EXPECT_GT(memo.Get({0.0f, 0.0f}, inverse), 0.0f);
}

}  // namespace
