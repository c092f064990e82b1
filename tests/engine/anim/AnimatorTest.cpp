// The procedural archer animator in a real scene: its two states, the triggers between them, the bones it poses and
// the ones it leaves alone, and freezing while disabled.
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/constants.hpp>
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

bool SameBits(glm::quat a, glm::quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// The pose an archer's bones hold after an evaluation, worked out from scratch as the animator always has: the
/// breath (a sine over its clock) and the flinch (half a sine over the flinch) turn each rest by Euler degrees,
/// and the transform normalizes what it is given.
struct ReferencePose {
    glm::quat head, leftArm, rightArm;

    static ReferencePose Of(float breathTime, const engine::Animator& animator, glm::quat headRest,
                            glm::quat leftRest, glm::quat rightRest) {
        const float breath = std::sin(glm::two_pi<float>() * breathTime / engine::Animator::BREATH_SECONDS);
        const float flinch = animator.IsInState(engine::Animator::TAKE_DAMAGE)
                                 ? std::sin(glm::pi<float>() * animator.stateTime() / engine::Animator::FLINCH_SECONDS)
                                 : 0.0f;
        const auto turned = [](glm::quat rest, glm::vec3 degrees) {
            return glm::normalize(rest * engine::EulerToQuat(degrees));
        };
        return {turned(headRest, {3.0f * breath - 25.0f * flinch, 0.0f, 0.0f}),
                turned(leftRest, {4.0f * breath - 15.0f * flinch, -30.0f * flinch, 0.0f}),
                turned(rightRest, {4.0f * breath - 15.0f * flinch, 30.0f * flinch, 0.0f})};
    }
};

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

/// An archer of the crowd test: its bones, their rests, and the breath clock as the animator keeps it.
struct Posed {
    engine::Animator* animator;
    engine::Transform* head;
    engine::Transform* leftArm;
    engine::Transform* rightArm;
    glm::quat headRest, leftRest, rightRest;
    float breathTime = 0.0f;
};

TEST_F(AnimatorTest, ArchersBreathingInStepOrNotEachHoldTheirOwnPoseBitForBit) {
    // Animators share the pose worked out for equal clocks and rests: archers made together (in step), one with
    // other rests at the same clocks, one made later (out of step), flinching at different times, through steps
    // of unlike lengths and a wrap of the breath.
    std::vector<Posed> crowd;
    const auto make = [&](glm::vec3 headTurn, glm::vec3 armTurn) {
        scene.Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Archer");
            Posed p{};
            p.head = &s.CreateGameObject("Head", &root.transform()).transform();
            p.leftArm = &s.CreateGameObject("LeftArm", &root.transform()).transform();
            p.rightArm = &s.CreateGameObject("RightArm", &root.transform()).transform();
            p.head->SetLocalEulerAngles(headTurn);
            p.leftArm->SetLocalEulerAngles(armTurn);
            p.rightArm->SetLocalEulerAngles(-armTurn);
            p.headRest = p.head->localRotation();
            p.leftRest = p.leftArm->localRotation();
            p.rightRest = p.rightArm->localRotation();
            p.animator = &root.AddComponent<engine::Animator>();
            p.animator->head = p.head;
            p.animator->leftArm = p.leftArm;
            p.animator->rightArm = p.rightArm;
            crowd.push_back(p);
            return root;
        });
    };
    for (int i = 0; i < 3; ++i) make({0, 0, 0}, {0, 0, 0});
    make({5, 10, 0}, {0, 0, 20});
    const auto step = [&](float dt) {
        scene.Step(dt);
        for (Posed& p : crowd) p.breathTime = std::fmod(p.breathTime + dt, engine::Animator::BREATH_SECONDS);
    };
    for (int i = 0; i < 7; ++i) step(kFrame);
    make({0, 0, 0}, {0, 0, 0});
    for (int frame = 0; frame < 200; ++frame) {
        if (frame == 10) crowd[0].animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
        if (frame == 15) crowd[4].animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
        if (frame == 20) crowd[3].animator->SetTrigger(engine::Animator::TAKE_DAMAGE);
        step(frame % 5 == 4 ? 1.0f / 30.0f : kFrame);
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            const Posed& p = crowd[i];
            const ReferencePose want =
                ReferencePose::Of(p.breathTime, *p.animator, p.headRest, p.leftRest, p.rightRest);
            ASSERT_TRUE(SameBits(p.head->localRotation(), want.head)) << "archer " << i << " frame " << frame;
            ASSERT_TRUE(SameBits(p.leftArm->localRotation(), want.leftArm)) << "archer " << i << " frame " << frame;
            ASSERT_TRUE(SameBits(p.rightArm->localRotation(), want.rightArm)) << "archer " << i << " frame " << frame;
        }
    }
}

TEST_F(AnimatorTest, AHeldPoseTouchesNoBoneAndABoneTurnedByOthersIsPosedAgain) {
    Frames(12);
    engine::Transform& helmet = scene.CreateGameObject("Helmet", head).transform();
    const auto version = [&] {
        helmet.localToWorldMatrix();  // read as drawing reads it, so any later change counts
        return helmet.worldVersion();
    };
    const glm::quat posed = head->localRotation();
    const uint32_t before = version();
    const glm::quat helmetTurn = helmet.rotation();
    scene.Step(0.0f);  // the clocks stand still: the pose is the one held
    EXPECT_EQ(version(), before) << "nothing below the head was made stale";
    EXPECT_TRUE(SameBits(head->localRotation(), posed));

    head->SetLocalEulerAngles({40, 0, 0});  // someone else turned the head
    scene.Step(0.0f);
    EXPECT_TRUE(SameBits(head->localRotation(), posed)) << "the animator put it back in its pose";
    EXPECT_TRUE(SameBits(helmet.rotation(), helmetTurn)) << "and what hangs below follows it back";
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
