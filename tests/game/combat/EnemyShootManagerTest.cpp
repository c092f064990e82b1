// The enemy's fire control: when it fires, what velocity its random angle and height give, and that one turn
// gets one volley however many camera-ready moments it brings.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"
#include "game/combat/EnemyShootManager.h"
#include "game/flow/BattleTestSupport.h"
#include "game/flow/FlowTestSupport.h"

namespace {

/// The enemy's aim and shot raises, "frame event".
std::vector<std::string> Volleys(const std::vector<battletest::Raised>& log) {
    // Keeps the raises whose names match the enemy side, each written as the frame number and the
    // event, such as "60 EnemysTakeShoot". One complete volley is two entries.
    return battletest::Timeline(log, "Enemys");
}

/// The enemy anchor at (10, 1, 0), shootPower 12, the draws forced to 45° and height 6, a one-second wait.
class EnemyShootManagerTest : public flowtest::SceneTest {
protected:
    // The base set-up comes first because Build needs its scene. Ranges with equal ends leave the
    // random draw one possible result, which makes the velocity predictable.
    void SetUp() override {
        SceneTest::SetUp();
        Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            anchor = &s.CreateGameObject("EnemyAnchor", &root).transform();
            anchor->SetPosition({10.0f, 1.0f, 0.0f});
            fire = &s.CreateGameObject("EnemyShootManager", &root).AddComponent<EnemyShootManager>();
            fire->enemysTransform = anchor;
            fire->shootPower = 12.0f;
            fire->shootDegree = {45.0f, 45.0f};
            fire->shootHeight = {6.0f, 6.0f};
            fire->shootWaitDuration = 1.0f;
            s.CreateGameObject("Recorder", &root).AddComponent<battletest::BattleRecorder>(&log);
        });
    }

    /// The enemy's turn comes and its camera is ready.
    void EnemyTurn() {
        // The turn has to be announced before the camera-ready, since the manager fires on a
        // camera-ready that arrives during the enemy's turn.
        BusSystem::CallTurnTypeChange(TurnType::Enemy);
        BusSystem::CallCameraReady();
    }

    engine::Transform* anchor = nullptr;
    EnemyShootManager* fire = nullptr;
    std::vector<battletest::Raised> log;
};

TEST_F(EnemyShootManagerTest, ArrowsAreTakenAtOnceAndShotAfterTheWait) {
    EnemyTurn();
    EXPECT_EQ(Volleys(log), std::vector<std::string>{"0 EnemysTakeAim"});
    // The wait of 1 s is 60 frames. After 59 only the aim may be logged, and the next frame must
    // bring the shot.
    Frames(59);
    EXPECT_EQ(Volleys(log).size(), 1u) << "shot before the arrows sat on the bows for shootWaitDuration";
    Frames(1);
    const std::vector<std::string> expected{"0 EnemysTakeAim", "60 EnemysTakeShoot"};
    ASSERT_EQ(Volleys(log), expected);
    EXPECT_EQ(log.back().velocity, fire->ShootVelocity());
}

TEST_F(EnemyShootManagerTest, ForcedAngleAndHeightGiveTheSolvedVelocity) {
    EnemyTurn();
    Frames(60);
    ASSERT_EQ(Volleys(log).size(), 2u);
    // lateral 12 cos 45° toward the target (-12, 0, 0), 22 m away; vertical (4 * 6 - 3 * 1) / (22 / lateral).
    EXPECT_NEAR(log.back().velocity.x, -8.48528f, 1e-4f);
    // The lateral speed is 12 * 0.70711 = 8.48528, so 22 m take 2.5927 s. The rise is 4 * 6 − 3 *
    // 1 = 21, with 1 being the anchor's height, and 21 / 2.5927 = 8.0996.
    EXPECT_NEAR(log.back().velocity.y, 8.09959f, 1e-4f);
    EXPECT_FLOAT_EQ(log.back().velocity.z, 0.0f);
}

TEST_F(EnemyShootManagerTest, AnchorAboveTheTargetShootsWithZeroVelocity) {
    // The anchor shares the target's x and z, so the distance is zero and there is no lateral
    // direction to normalise. The volley is still raised, and the exact comparison would also fail
    // on a NaN.
    anchor->SetPosition({-12.0f, 4.0f, 0.0f});
    EnemyTurn();
    Frames(60);
    ASSERT_EQ(Volleys(log).size(), 2u);
    EXPECT_EQ(log.back().velocity, glm::vec3(0.0f));
}

TEST_F(EnemyShootManagerTest, DrawsTheDegreeBeforeTheHeight) {
    fire->shootDegree = {30.0f, 60.0f};
    fire->shootHeight = {5.0f, 9.0f};
    // The same seed is used twice: once to draw the expected values in the required order, once
    // for the manager. The two ranges differ, so swapping the draws would change both results.
    engine::Random::Seed(77);
    const float degree = engine::Random::Range(30.0f, 60.0f);
    const float height = engine::Random::Range(5.0f, 9.0f);
    engine::Random::Seed(77);

    // No frame is stepped before the velocity is read, so it must be solved at the aim and not at
    // the shot.
    EnemyTurn();

    const float lateral = 12.0f * std::cos(degree * 0.017453292f);
    const float flightTime = 22.0f / lateral;
    EXPECT_NEAR(fire->ShootVelocity().x, -lateral, 1e-3f);
    EXPECT_NEAR(fire->ShootVelocity().y, (4.0f * height - 3.0f * 1.0f) / flightTime, 1e-3f);
}

class OtherTurnTest : public EnemyShootManagerTest, public ::testing::WithParamInterface<TurnType> {};

TEST_P(OtherTurnTest, CameraReadyOutsideTheEnemysTurnFiresNothing) {
    BusSystem::CallTurnTypeChange(GetParam());
    BusSystem::CallCameraReady();
    // Twice the wait, so a volley that was merely late would be caught too.
    Frames(120);
    EXPECT_TRUE(Volleys(log).empty());
    EXPECT_EQ(fire->EnemyBowState(), BowState::Standby);
}

INSTANTIATE_TEST_SUITE_P(Turns, OtherTurnTest, ::testing::Values(TurnType::Player, TurnType::None),
                         [](const auto& row) { return std::string(ToString(row.param)); });

TEST_F(EnemyShootManagerTest, OneVolleyPerTurnHoweverManyCameraReadiesItBrings) {
    // Three player arrows landing: three announcements, then three camera-ready moments.
    for (int i = 0; i < 3; ++i) BusSystem::CallTurnTypeChange(TurnType::Enemy);
    for (int i = 0; i < 3; ++i) BusSystem::CallCameraReady();
    Frames(120);
    const std::vector<std::string> oneVolley{"0 EnemysTakeAim", "60 EnemysTakeShoot"};
    EXPECT_EQ(Volleys(log), oneVolley);

    // The limit is per turn, so a new announcement must lift it: two more entries make four.
    EnemyTurn();  // the next enemy turn fires again
    Frames(60);
    EXPECT_EQ(Volleys(log).size(), 4u);
}

TEST_F(EnemyShootManagerTest, VolleyStartedBeforeTheLevelEndStillLeavesTheBows) {
    EnemyTurn();
    // The turn changes while the arrows are still waiting on the bows. The pending shot must go
    // ahead at frame 60, and the extra camera-ready must not begin a second volley.
    BusSystem::CallTurnTypeChange(TurnType::None);
    BusSystem::CallCameraReady();  // the level end's own camera-ready
    Frames(60);
    const std::vector<std::string> expected{"0 EnemysTakeAim", "60 EnemysTakeShoot"};
    EXPECT_EQ(Volleys(log), expected);
}

}  // namespace
