// The procedural archer animator in a real scene: its two states, the triggers between them, the bones it poses and
// the ones it leaves alone, and freezing while disabled.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "support/AllocationCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Degrees between two rotations.
float AngleBetween(glm::quat a, glm::quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

/// A chest with a spine below, a head and two arms, posed by an animator on the root.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        scene.Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Archer");
            spine = &s.CreateGameObject("Spine", &root.transform()).transform();
            engine::Transform& chest = s.CreateGameObject("Chest", spine).transform();
            head = &s.CreateGameObject("Head", &chest).transform();
            head->SetLocalEulerAngles({0, 20, 0});  // a rest pose that is not the identity
            leftArm = &s.CreateGameObject("LeftArm", &chest).transform();
            rightArm = &s.CreateGameObject("RightArm", &chest).transform();
            animator = &root.AddComponent<engine::Animator>();
            animator->head = head;
            animator->leftArm = leftArm;
            animator->rightArm = rightArm;
            return root;
        });
        headRest = head->localRotation();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(kFrame);
    }

    engine::Scene scene;
    engine::Transform* spine = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* leftArm = nullptr;
    engine::Transform* rightArm = nullptr;
    engine::Animator* animator = nullptr;
    glm::quat headRest;
};

TEST_F(AnimatorTest, IdleBreathesGentlyAroundTheRestPose) {
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        scene.Step(kFrame);
        widest = std::max(widest, AngleBetween(head->localRotation(), headRest));
    }
    EXPECT_TRUE(animator->IsInState(engine::Animator::IDLE));
    EXPECT_GT(widest, 1.0f) << "idle is alive";
    EXPECT_LT(widest, 6.0f) << "and calm";
}

TEST_F(AnimatorTest, TakeDamageFlinchesOnTheNextEvaluationAndReturnsToIdleByItself) {
    Frames(10);
    animator->SetTrigger(engine::AnimatorHash("TakeDamage"));
    EXPECT_TRUE(animator->IsInState(engine::Animator::IDLE)) << "a trigger waits for the animation phase";

    Frames(1);
    EXPECT_TRUE(animator->IsInState(engine::Animator::TAKE_DAMAGE));
    float deepest = 0.0f;
    const int flinchFrames = static_cast<int>(std::ceil(engine::Animator::FLINCH_SECONDS * 60.0f));
    for (int i = 0; i < flinchFrames - 2; ++i) {
        scene.Step(kFrame);
        deepest = std::max(deepest, AngleBetween(head->localRotation(), headRest));
    }
    EXPECT_TRUE(animator->IsInState(engine::Animator::TAKE_DAMAGE));
    EXPECT_GT(deepest, 15.0f) << "the flinch reads from afar";
    Frames(3);
    EXPECT_TRUE(animator->IsInState(engine::Animator::IDLE));
    EXPECT_LT(AngleBetween(head->localRotation(), headRest), 6.0f);
}

TEST_F(AnimatorTest, SecondHitRestartsTheFlinch) {
    animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
    Frames(20);
    animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
    Frames(1);
    EXPECT_TRUE(animator->IsInState(engine::Animator::TAKE_DAMAGE));
    EXPECT_EQ(animator->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, IdleTriggerEndsAFlinchAndUnknownTriggersAreIgnored) {
    animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
    Frames(5);
    animator->SetTrigger(engine::AnimatorHash("Jump"));
    EXPECT_EQ(animator->pendingTrigger(), 0);
    animator->SetTrigger(engine::AnimatorHash("Idle"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState(engine::Animator::IDLE));
}

TEST_F(AnimatorTest, LeavesTheSpineToWhoeverBendsIt) {
    const glm::quat bent = engine::EulerToQuat({-25, 0, 0});
    spine->SetLocalRotation(bent);
    animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
    Frames(30);

    EXPECT_EQ(spine->localRotation(), bent);
    EXPECT_GT(AngleBetween(leftArm->localRotation(), glm::quat(1, 0, 0, 0)), 1.0f) << "the arms are posed";
    EXPECT_GT(AngleBetween(rightArm->localRotation(), glm::quat(1, 0, 0, 0)), 1.0f);
}

TEST_F(AnimatorTest, DisabledFreezesThePoseAndEnablingStartsAfreshInIdle) {
    animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
    Frames(8);
    animator->SetEnabled(false);
    const glm::quat frozen = head->localRotation();
    animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
    Frames(30);
    EXPECT_EQ(head->localRotation(), frozen);

    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsInState(engine::Animator::IDLE));
    EXPECT_EQ(animator->pendingTrigger(), 0) << "a trigger set while frozen is not replayed later";
    Frames(2);
    EXPECT_NE(head->localRotation(), frozen);
}

TEST_F(AnimatorTest, WarmFramesAllocateNothing) {
    Frames(2);
    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
        for (int i = 0; i < 60; ++i) scene.Step(kFrame);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
