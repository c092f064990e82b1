// Random (uniform random numbers): closed float range, half-open int range, seeds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/scene/Random.h"

using engine::Random;

namespace {

TEST(Random, FloatRangeStaysInsideTheClosedRange) {
    Random::Seed(1);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The range is 6.5 wide, so the last 0.1 at either end should catch about 300 of the 20000
    // draws.
    EXPECT_LT(lo, -2.4f) << "covers the range, not a corner of it";
    EXPECT_GT(hi, 3.9f);
}

TEST(Random, FloatRangeOfEqualBoundsIsThatValue) {
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    // With the bounds reversed the first argument comes back, not the smaller one.
    EXPECT_EQ(Random::Range(5.0f, 1.0f), 5.0f);
}

TEST(Random, IntRangeIsHalfOpenAndReachesEveryValue) {
    Random::Seed(2);
    std::set<int> seen;
    // Five values share 5000 draws, about 1000 each, and the fixed seed makes the outcome
    // repeatable.
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "max is excluded";
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, IntRangeWithMaxNotAboveMinReturnsMin) {
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(7, 2), 7);
    // A span of one leaves 0 as the sole result, because max is excluded.
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, IntRangeSurvivesTheWidestSpan) {
    Random::Seed(3);
    for (int i = 0; i < 100; ++i) {
        // The span is 4294967295, which does not fit an int, so a signed max - min would overflow
        // here.
        const int v = Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Alternates the float and int overloads, so the comparison covers both drawing from the one
    // seeded generator. Integers below 1000 are exact as floats, so the cast loses nothing.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::Range(0.0f, 1.0f));
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
        }
        return out;
    };
    Random::Seed(42);
    const auto a = draw();
    Random::Seed(42);
    const auto b = draw();
    Random::Seed(43);
    const auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Random, SeedGivesPinnedValuesOnEveryPlatform) {
    // mt19937 is fully specified and the mapping is our own arithmetic, so these hold everywhere.
    Random::Seed(5489);
    EXPECT_EQ(Random::NextUInt(), 3499211612u);  // the standard's first output for the default seed
    Random::Seed(5489);
    // An int is min plus the raw output modulo the span: 3499211612 % 10 gives 2.
    EXPECT_EQ(Random::Range(0, 10), static_cast<int>(3499211612u % 10u));
    Random::Seed(5489);
    // The divisor is the largest raw output, so that output maps to exactly 1 and the range is
    // closed. Here the result is about 0.8147.
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), static_cast<float>(3499211612.0 / 4294967295.0));
}

}  // namespace
