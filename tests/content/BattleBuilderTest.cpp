// The battle a level is built with: every piece wired from the tuning, and one whole turn cycle played through the
// built level, from the introduction to the enemy's answer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/level/BattleBuilder.h"
#include "content/level/CameraRigBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/combat/EnemyShootManager.h"
#include "game/combat/PlayersTrajectoryManager.h"
#include "game/flow/BattleTestSupport.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/TurnManager.h"
#include "game/presentation/CameraShake.h"

namespace {

/// A level with the camera rigs and the battle, built from hand-set tuning.
class BattleBuilderTest : public flowtest::SceneTest {
protected:
    // The pointer and the screen size are static state, so both are put in a known condition
    // before the level is built. The tuning is filled in by hand, because the frame counts in the
    // tests are worked out from these numbers.
    void SetUp() override {
        SceneTest::SetUp();
        engine::Pointer::Reset();
        engine::Screen::SetSize(1080, 1920);
        TuningValues& t = data.tuning;
        t.turns.cameraChangeWaitDuration = 0.5f;
        // Designated initializers must follow the order in which the fields are declared; a field
        // left out takes its default.
        t.aim = {.shootPower = 28.0f, .aimLenghtDecreaseAmount = 1.5f, .aimPointOffsetY = 0.25f, .aimPointX = -10.0f,
                 .dotCount = 7};
        t.enemyFire.shootPower = 16.0f;
        t.enemyFire.shootDegree = {38.0f, 44.0f};
        t.enemyFire.shootHeight = {5.5f, 6.5f};
        t.enemyFire.shootWaitDuration = 1.0f;
        t.enemyFire.anchor = {8.0f, 1.6f, 0.0f};
        t.placement.playersParent = {-10.0f, 0.0f, 0.0f};
        t.placement.enemysParent = {15.0f, 0.0f, 0.0f};

        // The data and the root have to be in refs before the first builder runs, and both
        // builders work on the same refs, cameras first and battle second. The recorder writes
        // into the fixture's log, which the tests read afterwards.
        level = &Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            refs.data = &data;
            refs.root = &root.gameObject();
            AddCameraRigs(s, refs);
            AddBattle(s, refs);
            bow = &s.CreateGameObject("AimBow", &root).transform();
            bow->SetPosition({-10.0f, 1.6f, 0.0f});
            bow->SetEulerAngles({0.0f, 90.0f, 0.0f});
            s.CreateGameObject("Recorder", &root).AddComponent<battletest::BattleRecorder>(&log);
        });
    }
    void TearDown() override {
        // Repeated after the test, since one that stops halfway through a drag would otherwise
        // leave the pointer held for the next.
        engine::Pointer::Reset();
        SceneTest::TearDown();
    }

    // Gives null both when there is no such object under Battle and when the object lacks the
    // component, so callers assert on the result before following it.
    template <class T>
    T* Part(const char* name) const {
        engine::Transform* object = level->transform().Find(std::string("Battle/") + name);
        return object ? object->gameObject().GetComponent<T>() : nullptr;
    }
    engine::Transform* Child(const char* name) const { return level->transform().Find(std::string("Battle/") + name); }

    // Each call costs exactly one frame, and the frame numbers expected in the log count on that.
    void Hold(float x, float y) {
        engine::Pointer::Feed(true, {x, y});
        Frames(1);
    }

    GameData data;
    LevelRefs refs;
    engine::GameObject* level = nullptr;
    engine::Transform* bow = nullptr;
    std::vector<battletest::Raised> log;
};

// Values are checked on the built components rather than on the tuning, and references such as the
// aim point are compared by address with the child of that name.
TEST_F(BattleBuilderTest, EveryPieceTakesItsTuning) {
    ASSERT_NE(Part<TurnManager>("TurnManager"), nullptr);
    EXPECT_FLOAT_EQ(Part<TurnManager>("TurnManager")->cameraChangeWaitDuration, 0.5f);

    auto* aiming = Part<PlayersTrajectoryManager>("PlayersTrajectoryManager");
    ASSERT_NE(aiming, nullptr);
    EXPECT_FLOAT_EQ(aiming->shootPower, 28.0f);
    EXPECT_FLOAT_EQ(aiming->aimLenghtDecreaseAmount, 1.5f);
    EXPECT_FLOAT_EQ(aiming->aimPointOffsetY, 0.25f);
    ASSERT_EQ(aiming->aimPoint, Child("AimPoint"));
    EXPECT_FLOAT_EQ(aiming->aimPoint->position().x, -10.0f);
    for (engine::Transform* line : {aiming->aimLineParent, aiming->aimLineLastShootParent}) {
        ASSERT_NE(line, nullptr);
        // Both lines get the full number of dots, the dotCount of 7 from the tuning.
        ASSERT_EQ(line->childCount(), 7);
        for (engine::Transform* dot : line->children()) {
            const auto* renderer = dot->gameObject().GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_NE(renderer->mesh, nullptr);
            EXPECT_NE(renderer->sharedMaterial(), nullptr);
            EXPECT_EQ(dot->position(), PlayersTrajectoryManager::HIDDEN_DOT_POSITION) << "a dot in sight before any aim";
        }
    }
    EXPECT_EQ(aiming->aimLineParent, Child("AimLine"));
    EXPECT_EQ(aiming->aimLineLastShootParent, Child("AimLineLastShoot"));

    auto* fire = Part<EnemyShootManager>("EnemyShootManager");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->enemysTransform, Child("EnemyAnchor"));
    EXPECT_EQ(fire->enemysTransform->position(), glm::vec3(8.0f, 1.6f, 0.0f));
    EXPECT_EQ(fire->shootDegree, glm::vec2(38.0f, 44.0f));
    EXPECT_EQ(fire->shootHeight, glm::vec2(5.5f, 6.5f));
    EXPECT_FLOAT_EQ(fire->shootWaitDuration, 1.0f);
    EXPECT_FLOAT_EQ(fire->shootPower, 16.0f);

    for (engine::VirtualCamera* camera : {refs.playerCamera, refs.enemyCamera, refs.arrowCamera, refs.mergeCamera}) {
        ASSERT_NE(camera, nullptr);
        EXPECT_NE(camera->gameObject().GetComponent<CameraShake>(), nullptr) << camera->gameObject().name();
    }
}

TEST_F(BattleBuilderTest, OneTurnCyclePlaysThroughTheBuiltLevel) {
    // The bow reference is announced before the level starts, so aiming has a bow by the time the
    // first drag arrives.
    BusSystem::CallPlayerBowReference(bow);
    BusSystem::CallNewLevelStart();
    // At 60 frames a second this is 7.25 s, and the next frame, the first press, is number 436.
    Frames(435);  // the introduction
    EXPECT_EQ(refs.playerCamera->Priority(), 1);

    // The press falls on frame 436, the drag on 437 and the release on 438, which gives the two
    // log entries expected below.
    Hold(900, 900);
    Hold(100, 100);  // beyond a full pull
    engine::Pointer::Feed(false, {100, 100});
    Frames(1);
    const std::vector<std::string> playerShot{"436 PlayersTakeAim", "438 PlayersTakeShoot"};
    ASSERT_EQ(battletest::Timeline(log, "Players"), playerShot);
    // The drag runs equally far along both axes, so the shot leaves at 45 degrees and x gets 28 *
    // 0.70711, about 19.8; a pull beyond the full length adds no power.
    EXPECT_NEAR(log.back().velocity.x, 28.0f * 0.70711f, 1e-3f);

    BusSystem::CallTurnTypeChange(TurnType::Enemy);  // a player arrow lands
    BusSystem::CallShakeCamera();
    EXPECT_FLOAT_EQ(refs.playerCamera->Noise()->AmplitudeGain, CameraShake::SHAKE_GAIN) << "the live camera shakes";
    // 30 frames are the 0.5 s of cameraChangeWaitDuration and 51 are 0.85 s. Counted from frame
    // 438 that is 438 + 81 = 519, the frame on which the enemy must take aim.
    Frames(30 + 51);  // 0.5 s to the camera change, 0.85 s to the camera-ready
    EXPECT_EQ(refs.enemyCamera->Priority(), 1);
    EXPECT_EQ(battletest::Timeline(log, "Enemys"), std::vector<std::string>{"519 EnemysTakeAim"});
    // One second, the shootWaitDuration set above, after which the shot joins the aim as the
    // second enemy entry.
    Frames(60);
    EXPECT_EQ(battletest::Timeline(log, "Enemys").size(), 2u);
    EXPECT_LT(log.back().velocity.x, 0.0f) << "the enemy shoots toward the player";
    EXPECT_GT(log.back().velocity.y, 0.0f);

    // A turn that belongs to nobody must switch aiming off, so no drag can start another shot once
    // the level is over.
    BusSystem::CallTurnTypeChange(TurnType::None);  // the level ends
    EXPECT_FALSE(Part<PlayersTrajectoryManager>("PlayersTrajectoryManager")->enabled());
}

}  // namespace
