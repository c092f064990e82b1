// The turn cycle's camera work: the introduction before the first turn, and one camera change plus camera-ready
// per turn announcement, filming the side announced last.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/BattleTestSupport.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/TurnManager.h"

namespace {

using battletest::Timeline;

/// A turn manager with a one-second wait and a recorder; frame 0 is before the first Step.
class TurnManagerTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            turns = &s.CreateGameObject("TurnManager", &root).AddComponent<TurnManager>();
            turns->cameraChangeWaitDuration = 1.0f;
            s.CreateGameObject("Recorder", &root).AddComponent<battletest::BattleRecorder>(&log);
        });
    }

    TurnManager* turns = nullptr;
    std::vector<battletest::Raised> log;
};

TEST_F(TurnManagerTest, IntroductionShowsBothArmiesThenHandsThePlayerTheFirstTurnAfter7_25Seconds) {
    BusSystem::CallNewLevelStart();
    Frames(434);
    const std::vector<std::string> untilJustBefore{"0 CameraChange Player", "180 CameraChange Enemy",
                                                   "300 CameraChange Player"};
    EXPECT_EQ(Timeline(log), untilJustBefore) << "the player may not aim before 7.25 s";

    Frames(1);  // 435 frames of 1/60 s: 7.25 s
    const std::vector<std::string> expected{"0 CameraChange Player", "180 CameraChange Enemy",
                                            "300 CameraChange Player", "435 CameraReady", "435 TurnPlayerUI"};
    EXPECT_EQ(Timeline(log), expected);
    EXPECT_EQ(turns->CurrentTurnType(), TurnType::None) << "the introduction announces no turn";

    Frames(600);
    EXPECT_EQ(log.size(), expected.size()) << "the introduction runs once";
}

struct Announcements {
    const char* name;
    TurnType first;
    TurnType second;  // announced half a second after the first, while its routine still waits
    std::vector<std::string> raised;
};

void PrintTo(const Announcements& a, std::ostream* os) { *os << a.name; }

class QuickAnnouncementsTest : public TurnManagerTest, public ::testing::WithParamInterface<Announcements> {};

TEST_P(QuickAnnouncementsTest, EveryAnnouncementRunsToTheEndAndFilmsTheSideAnnouncedLast) {
    BusSystem::CallTurnTypeChange(GetParam().first);
    Frames(30);
    BusSystem::CallTurnTypeChange(GetParam().second);
    Frames(300);

    // 1 s wait then the camera, 0.85 s later the camera-ready: frames 60 and 111, and 90 and 141.
    EXPECT_EQ(Timeline(log), GetParam().raised);
    EXPECT_EQ(turns->CurrentTurnType(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, QuickAnnouncementsTest,
    ::testing::Values(
        Announcements{"EnemyThenPlayer", TurnType::Enemy, TurnType::Player,
                      {"60 CameraChange Player", "90 CameraChange Player", "111 CameraReady", "141 CameraReady"}},
        Announcements{"PlayerThenEnemy", TurnType::Player, TurnType::Enemy,
                      {"60 CameraChange Enemy", "90 CameraChange Enemy", "111 CameraReady", "141 CameraReady"}},
        Announcements{"EnemyThenLevelEnd", TurnType::Enemy, TurnType::None, {"111 CameraReady", "141 CameraReady"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TurnManagerTest, LevelEndChangesNoCameraButStillRaisesCameraReadyAfterWaitPlusSettle) {
    BusSystem::CallTurnTypeChange(TurnType::None);
    Frames(110);
    EXPECT_TRUE(log.empty());
    Frames(1);  // 1 s + 0.85 s
    EXPECT_EQ(Timeline(log), std::vector<std::string>{"111 CameraReady"});
}

TEST_F(TurnManagerTest, WaitComesFromTheLevelData) {
    turns->cameraChangeWaitDuration = 0.5f;
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    Frames(120);
    const std::vector<std::string> expected{"30 CameraChange Enemy", "81 CameraReady"};
    EXPECT_EQ(Timeline(log), expected);
}

}  // namespace
