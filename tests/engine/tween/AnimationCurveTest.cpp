// AnimationCurve: Hermite between keys, clamped outside.
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

struct CurveCase {
    const char* name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

class AnimationCurveValueTest : public testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveValueTest, KnownValue) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-6f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Tween, AnimationCurveValueTest,
    testing::Values(
        // Keys whose tangents are the slope between them give a straight line.
        CurveCase{"LinearKeys_NotLinear", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.3f, 0.3f},
        // Over a 2 s segment the tangents must be scaled by the segment length, or the line bends.
        CurveCase{"LongSegment_TangentsNotScaled", {{0, 0, 1, 1}, {2, 2, 1, 1}}, 0.5f, 0.5f},
        // Flat tangents: smoothstep, 3s² − 2s³.
        CurveCase{"FlatTangents_NotSmoothstep", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        // Out tangent 2 at the first key: h10 × 2 + h01 = 0.125 × 2 + 0.5.
        CurveCase{"OutTangent_Ignored", {{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},
        // In tangent 2 at the second key: h01 + h11 × 2 = 0.5 − 0.125 × 2.
        CurveCase{"InTangent_Ignored", {{0, 0, 0, 0}, {1, 1, 2, 0}}, 0.5f, 0.25f},
        // A yoyo: up to 1 at the middle and back to 0.
        CurveCase{"ThreeKeys_WrongSegment", {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.75f, 0.5f},
        CurveCase{"ThreeKeys_KeyValueMissed", {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, 0.5f, 1.0f},
        CurveCase{"BeforeFirstKey_NotClamped", {{0, 2, 5, 5}, {1, 3, 5, 5}}, -1.0f, 2.0f},
        CurveCase{"AfterLastKey_NotClamped", {{0, 2, 5, 5}, {1, 3, 5, 5}}, 4.0f, 3.0f},
        CurveCase{"InfiniteTangent_NotAStep", {{0, 0, 0, kInf}, {1, 1, 0, 0}}, 0.9f, 0.0f},
        CurveCase{"UnsortedKeys_NotSorted", {{1, 1, 1, 1}, {0, 0, 1, 1}}, 0.25f, 0.25f},
        CurveCase{"SingleKey_NotConstant", {{0.5f, 7, 0, 0}}, 0.0f, 7.0f},
        CurveCase{"NoKeys_NotZero", {}, 0.5f, 0.0f}),
    [](const testing::TestParamInfo<CurveCase>& test) { return std::string(test.param.name); });

TEST(AnimationCurveBuildersTest, LinearAndEaseInOut_WrongTangents) {
    const AnimationCurve line = AnimationCurve::Linear(0, 10, 2, 20);
    EXPECT_NEAR(line.Evaluate(0.5f), 12.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 17.5f, 1e-5f);
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_FLOAT_EQ(s.startTime(), 0.0f);
    EXPECT_FLOAT_EQ(s.endTime(), 1.0f);
}

TEST(AnimationCurveKeysTest, AddKey_OrderBroken) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey({1, 1, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({0.5f, 3, 0, 0}), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
}

}  // namespace
