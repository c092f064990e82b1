/*
 * Checks that the static Haptics switch decides whether a pulse is counted, and that flipping it
 * leaves the earlier count alone. Switch and count outlive a test, so the fixture resets both
 * before and after each one.
 */
#include "engine/services/Haptics.h"

#include <gtest/gtest.h>

using engine::Haptics;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ResetForTests(); }
    void TearDown() override { Haptics::ResetForTests(); }
};

TEST_F(HapticsTest, IsEnabledAtStartUpWithNoPulses) {
    EXPECT_TRUE(Haptics::Enabled());
    EXPECT_EQ(Haptics::AcceptedPulses(), 0);
}

TEST_F(HapticsTest, CountsOnlyThePulsesSentWhileEnabled) {
    Haptics::Pulse();
    Haptics::Pulse();
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::Enabled());
    Haptics::Pulse();
    Haptics::Pulse();
    Haptics::Pulse();
    // Two pulses were sent while on and three while off, so counting the refused ones would give
    // 5.
    EXPECT_EQ(Haptics::AcceptedPulses(), 2) << "a pulse sent while vibration is off was counted";
    Haptics::SetEnabled(true);
    Haptics::Pulse();
    EXPECT_EQ(Haptics::AcceptedPulses(), 3) << "switching back on did not accept pulses again";
}

TEST_F(HapticsTest, SwitchingOffKeepsTheCountSoFar) {
    Haptics::Pulse();
    Haptics::SetEnabled(false);
    EXPECT_EQ(Haptics::AcceptedPulses(), 1);
}

}  // namespace
