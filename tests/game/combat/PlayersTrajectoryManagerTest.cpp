// The player's pull-back aiming: the direction and strength a drag gives, the dotted preview and the last shot's
// line, the aim taken over from a finger already down, and when the aiming must not listen at all.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/combat/PlayersTrajectoryManager.h"
#include "game/flow/BattleTestSupport.h"
#include "game/flow/FlowTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

constexpr glm::vec3 kBowPosition{-10.0f, 1.5f, 0.0f};
constexpr float kAimPointX = -9.0f;
constexpr float kOffsetY = 0.5f;
constexpr float kShootPower = 18.0f;
constexpr float kDecrease = 2.0f;
// The ground under the flight: the player's field short of the river, the water, the enemy's field beyond.
constexpr PlayersTrajectoryManager::LandingGround kGround{-4.5f, -1.2f, -0.9f, -1.4f, 0.0f};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// A 1080 x 1920 screen, an aim bow facing the enemy at (-10, 1.5, 0), both dotted lines and the aiming.
class AimingTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Pointer::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Haptics::ResetForTests();
    }
    void TearDown() override {
        engine::Pointer::Reset();
        SceneTest::TearDown();
    }

    /// Builds the aiming with `dots` dots under each line, announces the aim bow and opens the player's turn.
    void Make(int dots, bool withCamera = false) {
        Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            if (withCamera) {
                // Behind the bow, looking along the shot: the arc climbs up the screen as it goes away.
                engine::Transform& eye = s.CreateGameObject("Main Camera", &root).transform();
                eye.SetPosition({-25.0f, 1.5f, 0.0f});
                eye.LookAt({0.0f, 1.5f, 0.0f});
                eye.gameObject().AddComponent<engine::Camera>();
            }
            bow = &s.CreateGameObject("AimBow", &root).transform();
            bow->SetPosition(kBowPosition);
            bow->SetEulerAngles({0.0f, 90.0f, 0.0f});
            liveLine = &s.CreateGameObject("AimLine", &root).transform();
            lastLine = &s.CreateGameObject("AimLineLastShoot", &root).transform();
            for (int i = 0; i < dots; ++i) {
                s.CreateGameObject("Dot" + std::to_string(i), liveLine);
                s.CreateGameObject("Dot" + std::to_string(i), lastLine);
            }
            engine::Transform& aimPoint = s.CreateGameObject("AimPoint", &root).transform();
            aimPoint.SetPosition({kAimPointX, 0.0f, 0.0f});
            aiming = &s.CreateGameObject("PlayersTrajectoryManager", &root).AddComponent<PlayersTrajectoryManager>();
            aiming->aimLineParent = liveLine;
            aiming->aimLineLastShootParent = lastLine;
            aiming->aimPoint = &aimPoint;
            aiming->aimLenghtDecreaseAmount = kDecrease;
            aiming->aimPointOffsetY = kOffsetY;
            aiming->shootPower = kShootPower;
            marker = &s.CreateGameObject("LandingMarker", &root).transform();
            aiming->landingMarker = marker;
            aiming->landingGround = kGround;
            s.CreateGameObject("Recorder", &root).AddComponent<battletest::BattleRecorder>(&log);
        });
        BusSystem::CallPlayerBowReference(bow);
        BusSystem::CallCameraReady();  // the aiming starts in the player's turn
    }

    /// One frame with the pointer pressed at (x, y).
    void Hold(float x, float y) {
        engine::Pointer::Feed(true, {x, y});
        Frames(1);
    }
    /// One frame with the pointer released where it was.
    void Release() {
        engine::Pointer::Feed(false, engine::Pointer::position());
        Frames(1);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Hold(from.x, from.y);
        Hold(to.x, to.y);
    }

    std::vector<std::string> Shots() const { return battletest::Timeline(log, "Players"); }

    /// Where dot i stands on the flight path of a launch at `speed` along the unclamped direction `direction`.
    static glm::vec3 DotOnArc(int i, float swipe, float speed, glm::vec3 direction) {
        const float x = static_cast<float>(i) * swipe / kDecrease;
        const float cosine = direction.x / glm::length(direction);
        const float tangent = direction.y / direction.x;
        const float drop = 9.81f * x * x / (2.0f * speed * speed * cosine * cosine);
        return {kAimPointX + x, kBowPosition.y + kOffsetY + tangent * x - drop, 0.0f};
    }

    engine::Transform* bow = nullptr;
    engine::Transform* liveLine = nullptr;
    engine::Transform* lastLine = nullptr;
    engine::Transform* marker = nullptr;
    PlayersTrajectoryManager* aiming = nullptr;
    std::vector<battletest::Raised> log;
};

struct DragCase {
    const char* name;
    glm::vec2 from;
    glm::vec2 to;
    glm::vec3 aimDirection;
    float swipeAmount;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTest : public AimingTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, DragGivesClampedDirectionAndSwipeStrength) {
    const DragCase& c = GetParam();
    Make(10);
    Drag(c.from, c.to);
    ExpectNear(aiming->AimDirection(), c.aimDirection, 1e-4f, "aimDirection");
    EXPECT_NEAR(aiming->SwipeAmount(), c.swipeAmount, 1e-4f);

    Release();
    const std::vector<std::string> expected{"1 PlayersTakeAim", "3 PlayersTakeShoot"};
    ASSERT_EQ(Shots(), expected);
    ExpectNear(log.back().velocity, c.swipeAmount * kShootPower * c.aimDirection, 1e-3f, "launch velocity");
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        // A full pull is 40 % of the 1920 px height, 768 px, whichever way it goes.
        DragCase{"PullBackDownLeft", {800, 600}, {620, 420}, {0.70711f, 0.70711f, 0.0f}, 254.558f / 768.0f},
        // Toward the player's own side: the direction is held at a quarter forward.
        DragCase{"Right", {500, 600}, {600, 600}, {0.25f, 0.0f, 0.0f}, 100.0f / 768.0f},
        // Straight up would aim into the ground: held at 0.45 down.
        DragCase{"StraightUp", {500, 600}, {500, 700}, {0.25f, -0.45f, 0.0f}, 100.0f / 768.0f},
        DragCase{"HalfAFullPullLeft", {500, 600}, {116, 600}, {1.0f, 0.0f, 0.0f}, 0.5f},
        // The narrow width does not shorten a sideways pull: 400 px left and 400 px down are equally strong.
        DragCase{"FourHundredPixelsLeft", {900, 600}, {500, 600}, {1.0f, 0.0f, 0.0f}, 400.0f / 768.0f},
        DragCase{"FourHundredPixelsDown", {500, 1000}, {500, 600}, {0.25f, 1.0f, 0.0f}, 400.0f / 768.0f},
        DragCase{"BeyondFullStrength", {900, 900}, {100, 100}, {0.70711f, 0.70711f, 0.0f}, 1.0f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AimingTest, PreviewDotsFollowTheFlightPathOfTheAim) {
    Make(10);
    Drag({900, 900}, {100, 100});
    Hold(100, 100);  // the preview takes the pitch the previous frame's turn gave the bow

    ExpectNear(bow->forward(), glm::normalize(glm::vec3(1, 1, 0)), 1e-4f, "the aim bow looks along the aim");
    for (int i = 0; i < 10; ++i)
        ExpectNear(liveLine->GetChild(i)->position(), DotOnArc(i, 1.0f, kShootPower, {1, 1, 0}), 1e-3f,
                   "live dot " + std::to_string(i));
}

TEST_F(AimingTest, LandingMarkLiesOnTheGroundWhereTheAimedLaunchComesDown) {
    struct Case {
        float pull;  // pixels along each axis of a 45-degree pull back
        float height;
        const char* ground;
    };
    // A full pull flies over the river to the enemy's field; weaker ones come down in the river, then short of it.
    // A mark left at one height would float in the air over the lower ground and show nearer than the fall.
    const Case cases[] = {{800, kGround.farHeight, "the enemy's field"},
                          {200, kGround.waterHeight, "the river"},
                          {150, kGround.nearHeight, "the player's field"}};
    Make(10);
    constexpr glm::vec3 hidden{0.0f, -5.0f, 0.0f};
    for (const Case& c : cases) {
        Drag({900, 900}, {900 - c.pull, 900 - c.pull});
        Hold(900 - c.pull, 900 - c.pull);
        // The flight from the start of the dotted arc, down to the ground's height under where it falls.
        const float speed = kShootPower * aiming->SwipeAmount();
        const float v = speed * 0.70711f, g = 9.81f, above = kBowPosition.y + kOffsetY - c.height;
        const float t = (v + std::sqrt(v * v + 2.0f * g * above)) / g;
        ExpectNear(marker->position(), {kAimPointX + v * t, c.height, 0.0f}, 0.01f, c.ground);
        const float x = marker->position().x;
        const bool onIt = c.height == kGround.farHeight     ? x >= kGround.riverTo
                          : c.height == kGround.nearHeight ? x < kGround.riverFrom
                                                           : x >= kGround.riverFrom && x < kGround.riverTo;
        EXPECT_TRUE(onIt) << c.ground << ": the fall at x " << x << " is not over it";
        Release();
        ExpectNear(marker->position(), hidden, 1e-6f, "the mark after the release");
        BusSystem::CallTurnTypeChange(TurnType::Player);  // the player's next turn
        BusSystem::CallCameraReady();
    }
}

TEST_F(AimingTest, LiveDotsShrinkAndGoBeforeTheyReachTheHud) {
    Make(24, true);
    Drag({900, 900}, {100, 100});  // a full pull at 45 degrees: the arc climbs into the top of the screen
    Hold(100, 100);
    const engine::Camera& camera = *engine::Camera::main();
    const float hudBottom = PlayersTrajectoryManager::HUD_CLEAR_SCREEN_FRACTION * 1920.0f;
    int hidden = 0, whole = 0;
    for (int i = 0; i < 24; ++i) {
        const engine::Transform& dot = *liveLine->GetChild(i);
        if (dot.position() == PlayersTrajectoryManager::HIDDEN_DOT_POSITION) {
            ++hidden;
            continue;
        }
        const float y = camera.WorldToScreenPoint(dot.position()).y;
        EXPECT_LT(y, hudBottom) << "live dot " << i << " shows under the HUD";
        const float fullBelow = hudBottom - PlayersTrajectoryManager::HUD_FADE_BAND * 1920.0f;
        if (y < fullBelow) {
            EXPECT_FLOAT_EQ(dot.localScale().x, 1.0f) << "live dot " << i << " shrank far below the HUD";
            ++whole;
        } else {
            EXPECT_LT(dot.localScale().x, 1.0f) << "live dot " << i << " kept its size next to the HUD";
        }
    }
    EXPECT_GT(hidden, 0) << "the arc never reached the HUD: the case shows nothing";
    EXPECT_GT(whole, 0) << "every dot was put away";
}

TEST_F(AimingTest, LevelEndPutsEveryAimAidAwayBeforeItsPanelShows) {
    Make(10);
    Drag({900, 900}, {100, 100});
    Hold(100, 100);
    Release();
    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    Drag({900, 900}, {300, 300});  // the next aim is held when the last archer falls
    BusSystem::CallTurnTypeChange(TurnType::None);
    for (int i = 0; i < 10; ++i) {
        ExpectNear(liveLine->GetChild(i)->position(), {0.0f, -5.0f, 0.0f}, 1e-6f, "live dot " + std::to_string(i));
        ExpectNear(lastLine->GetChild(i)->position(), {0.0f, -5.0f, 0.0f}, 1e-6f, "last-shot dot " + std::to_string(i));
    }
    ExpectNear(marker->position(), {0.0f, -5.0f, 0.0f}, 1e-6f, "landing mark");
}

TEST_F(AimingTest, ReleaseHidesThePreviewAndKeepsTheShotLineUntilTheNextRelease) {
    Make(10);
    Drag({800, 600}, {620, 420});
    Hold(620, 420);
    std::vector<glm::vec3> aimed;
    for (int i = 0; i < 10; ++i) aimed.push_back(liveLine->GetChild(i)->position());
    Release();

    for (int i = 0; i < 10; ++i) {
        ExpectNear(liveLine->GetChild(i)->position(), {0.0f, -5.0f, 0.0f}, 1e-6f, "live dot " + std::to_string(i));
        ExpectNear(lastLine->GetChild(i)->position(), aimed[static_cast<std::size_t>(i)], 1e-4f,
                   "last-shot dot " + std::to_string(i));
    }
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), 1);

    // The next turn's drag moves the preview, not the last shot's line.
    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    Drag({500, 600}, {410, 600});
    EXPECT_NE(liveLine->GetChild(3)->position(), glm::vec3(0.0f, -5.0f, 0.0f)) << "the next turn's preview";
    for (int i = 1; i < 10; ++i)
        ExpectNear(lastLine->GetChild(i)->position(), aimed[static_cast<std::size_t>(i)], 1e-4f,
                   "last-shot dot " + std::to_string(i));
}

TEST_F(AimingTest, ShotEndsTheTurnUntilTheNextCameraReady) {
    Make(10);
    Drag({800, 600}, {620, 420});
    Release();
    Drag({800, 600}, {620, 420});
    Release();
    const std::vector<std::string> oneVolley{"1 PlayersTakeAim", "3 PlayersTakeShoot"};
    EXPECT_EQ(Shots(), oneVolley) << "a second volley without a new turn";
    EXPECT_EQ(aiming->PlayerBowState(), BowState::Standby);
}

TEST_F(AimingTest, CameraReadiesLeftFromTheEnemysVolleyDoNotReArmTheShotTurn) {
    Make(10);
    // Three enemy arrows landed: three announcements, each with its camera-ready moment. The first opened the turn.
    for (int i = 0; i < 3; ++i) BusSystem::CallTurnTypeChange(TurnType::Player);
    Drag({800, 600}, {620, 420});
    Release();
    for (int i = 0; i < 2; ++i) {
        BusSystem::CallCameraReady();
        EXPECT_EQ(aiming->PlayerBowState(), BowState::Standby) << "camera-ready " << i + 2 << " of the same turn";
        Drag({800, 600}, {620, 420});
        Release();
    }
    const std::vector<std::string> oneVolley{"1 PlayersTakeAim", "3 PlayersTakeShoot"};
    EXPECT_EQ(Shots(), oneVolley) << "a second volley in one turn";

    // The enemy answers; its arrow hands the turn back.
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    BusSystem::CallCameraReady();
    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    Drag({800, 600}, {620, 420});
    Release();
    EXPECT_EQ(Shots().size(), 4u) << "the next turn's volley";
}

TEST_F(AimingTest, FingerAlreadyDownAimsFromTheVirtualStartPoint) {
    Make(10);
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    BusSystem::CallCameraReady();
    Hold(300, 300);  // pressed during the enemy's turn: not seen
    Hold(300, 300);
    EXPECT_TRUE(Shots().empty());

    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    Hold(300, 300);
    EXPECT_EQ(Shots(), std::vector<std::string>{"3 PlayersTakeAim"});
    ExpectNear(aiming->StartPos(), {810.0f, 480.0f, 0.0f}, 1e-4f, "start at (0.75 W, 0.25 H)");

    Hold(300, 300);  // not moved, yet 510 px left and 180 px down of the virtual start
    ExpectNear(aiming->AimDirection(), glm::normalize(glm::vec3(510, 180, 0)), 1e-4f, "aimDirection");
    EXPECT_NEAR(aiming->SwipeAmount(), glm::length(glm::vec2(510, 180)) / 768.0f, 1e-4f);
}

TEST_F(AimingTest, WithoutDotsTheShotAndPulseStillHappen) {
    Make(0);
    Drag({800, 600}, {620, 420});
    Release();
    const std::vector<std::string> expected{"1 PlayersTakeAim", "3 PlayersTakeShoot"};
    EXPECT_EQ(Shots(), expected);
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), 1);
}

TEST_F(AimingTest, EnemysTurnIgnoresThePointer) {
    Make(10);
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    BusSystem::CallCameraReady();
    Drag({800, 600}, {620, 420});
    Release();
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), 0);
    EXPECT_EQ(liveLine->GetChild(3)->position(), glm::vec3(0.0f)) << "the preview moved in the enemy's turn";
}

TEST_F(AimingTest, LevelEndSwitchesTheAimingOffForGood) {
    Make(10);
    BusSystem::CallTurnTypeChange(TurnType::None);
    EXPECT_FALSE(aiming->enabled());

    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    Drag({800, 600}, {620, 420});
    Release();
    EXPECT_TRUE(Shots().empty());
}

TEST_F(AimingTest, LastAnnouncedBowIsTheAimBow) {
    Make(10);
    engine::Transform& other = scene->CreateGameObject("OtherBow").transform();
    other.SetPosition({-13.5f, 3.0f, 0.0f});
    BusSystem::CallPlayerBowReference(&other);
    Drag({800, 600}, {620, 420});
    EXPECT_EQ(aiming->AimBow(), &other);
    ExpectNear(other.forward(), glm::normalize(glm::vec3(1, 1, 0)), 1e-4f, "the announced bow turns");
}

TEST_F(AimingTest, DraggingAllocatesNothingOnceTheFirstFrameRan) {
    Make(24);
    Drag({800, 600}, {620, 420});  // the arc's buffer grows once here
    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 30; ++i) Hold(620.0f - static_cast<float>(i), 420.0f - static_cast<float>(i));
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
