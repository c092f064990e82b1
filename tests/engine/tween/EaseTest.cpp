// Named eases: known values, exact ends, clamping and names.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Ease;

// `name` says what is wrong when the case fails, so a failing test's name already describes the
// problem.
struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    float expected;
};

class EaseValueTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, KnownValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f);
}

// InOutQuad gives 2 × 0.25² = 0.125 at 0.25 and 1 − 2 × 0.25² = 0.875 at 0.75. InBounce mirrors
// OutBounce, so at 0.5 the two add up to 1: 0.234375 + 0.765625. The last two cases pass times
// outside 0 to 1 and expect the nearer end value.
INSTANTIATE_TEST_SUITE_P(
    Tween, EaseValueTest,
    testing::Values(EaseCase{"Linear_NotIdentity", Ease::Linear, 0.3f, 0.3f},
                    EaseCase{"OutQuad_WrongCurve", Ease::OutQuad, 0.5f, 0.75f},
                    EaseCase{"InQuad_WrongCurve", Ease::InQuad, 0.5f, 0.25f},
                    EaseCase{"InOutQuad_FirstHalfWrong", Ease::InOutQuad, 0.25f, 0.125f},
                    EaseCase{"InOutQuad_SecondHalfWrong", Ease::InOutQuad, 0.75f, 0.875f},
                    EaseCase{"InCubic_WrongPower", Ease::InCubic, 0.5f, 0.125f},
                    EaseCase{"OutCubic_WrongPower", Ease::OutCubic, 0.5f, 0.875f},
                    EaseCase{"InOutCubic_SecondHalfWrong", Ease::InOutCubic, 0.75f, 0.9375f},
                    EaseCase{"InSine_WrongPhase", Ease::InSine, 0.5f, 0.29289322f},
                    EaseCase{"OutSine_WrongPhase", Ease::OutSine, 0.5f, 0.70710678f},
                    EaseCase{"InOutSine_WrongPhase", Ease::InOutSine, 0.25f, 0.14644661f},
                    EaseCase{"InOutSine_NotSymmetric", Ease::InOutSine, 0.5f, 0.5f},
                    EaseCase{"OutBack_NoOvershoot", Ease::OutBack, 0.5f, 1.0876975f},
                    EaseCase{"InBack_NoUndershoot", Ease::InBack, 0.5f, -0.0876975f},
                    EaseCase{"OutBounce_WrongBounce", Ease::OutBounce, 0.5f, 0.765625f},
                    EaseCase{"InBounce_NotMirrored", Ease::InBounce, 0.5f, 0.234375f},
                    EaseCase{"OutElastic_WrongPeriod", Ease::OutElastic, 0.5f, 1.015625f},
                    EaseCase{"OutExpo_WrongBase", Ease::OutExpo, 0.5f, 0.96875f},
                    EaseCase{"OutCirc_WrongShape", Ease::OutCirc, 0.5f, 0.8660254f},
                    EaseCase{"BeforeStart_NotClamped", Ease::OutQuad, -0.5f, 0.0f},
                    EaseCase{"AfterEnd_NotClamped", Ease::InQuad, 1.5f, 1.0f}),
    [](const testing::TestParamInfo<EaseCase>& test) { return std::string(test.param.name); });

// A tween lands exactly on its end value only if every ease gives exactly 1 at the end (and 0 at the start).
TEST(EaseEndsTest, EveryEase_EndsNotExact) {
    // Relies on the enum running without gaps from 0 to InOutBounce; an ease added after that one
    // would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f);
        // Compared exactly, because a plain formula can miss the end: 1 − 2^(−10t) gives 0.96875
        // at 0.5, as expected for OutExpo above, but 0.99902 at 1.
        EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
    }
}

// Level data names eases; each name must lead back to its ease.
TEST(EaseNamesTest, EveryName_RoundTripBroken) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        const auto parsed = engine::EaseFromName(engine::EaseName(ease));
        // Stops the test on an unknown name, since reading an empty optional in the next line
        // would be undefined.
        ASSERT_TRUE(parsed.has_value()) << engine::EaseName(ease);
        EXPECT_EQ(*parsed, ease);
    }
    EXPECT_EQ(engine::EaseName(Ease::OutQuad), "OutQuad");
    // Names match by exact case; a misspelt one gives an empty result, not a default ease.
    EXPECT_FALSE(engine::EaseFromName("outquad").has_value());
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
