#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/anim/BitExactMemo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

/// The live animators of one scene, evaluated by one Animation-phase system; one of the scene's services.
struct AnimatorList {
    std::vector<Animator*> live;
};

AnimatorList* Find(const Scene& scene) { return scene.FindService<AnimatorList>(); }

AnimatorList& Attach(Scene& scene) {
    if (AnimatorList* found = Find(scene)) return *found;
    // The scene owns the list as a service, so it goes with the scene, after every object is gone.
    AnimatorList* list = &scene.AddService(std::make_unique<AnimatorList>());
    list->live.reserve(64);
    scene.AddSystem(FramePhase::Animation, [list](float dt) {
        for (std::size_t i = 0; i < list->live.size(); ++i) list->live[i]->Evaluate(dt);
    });
    return *list;
}

// Pose amplitudes in degrees: a calm breath, and a flinch that reads from across the battlefield.
constexpr float kBreathNod = 3.0f;
constexpr float kBreathSway = 4.0f;
constexpr float kFlinchHeadBack = -25.0f;
constexpr float kFlinchArmsOut = 30.0f;
constexpr float kFlinchArmsUp = -15.0f;

// glm::angleAxis, without the sine and cosine of a zero angle (it gives exactly what angleAxis gives then).
glm::quat AngleAxis(float radians, glm::vec3 axis) {
    if (radians == 0.0f) return glm::quat(1.0f, axis * (radians * 0.5f));
    return glm::angleAxis(radians, axis);
}

// EulerToQuat, value for value: a pose turns a bone about one or two of its axes, and the third costs nothing.
glm::quat BoneTurn(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = AngleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = AngleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = AngleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

/// Everything one evaluation's pose is made from. The clocks are the ones after the step; the flinch's clock is 0
/// while not flinching, so every archer breathing in step shares one key whatever its state clock reads.
struct PoseInputs {
    float breathTime;
    std::uint32_t flinching;
    float flinchTime;
    glm::quat headRest;
    glm::quat leftArmRest;
    glm::quat rightArmRest;
};

/// The local rotations of the posed bones, each as the transform holds it (normalized).
struct BonePose {
    glm::quat head, leftArm, rightArm;
};

glm::quat Turned(const glm::quat& rest, glm::vec3 degrees) { return glm::normalize(rest * BoneTurn(degrees)); }

BonePose ComputePose(const PoseInputs& in) {
    const float breath = std::sin(glm::two_pi<float>() * in.breathTime / Animator::BREATH_SECONDS);
    // The flinch rises and falls once over its length, on top of the breathing, so it blends in and out of idle.
    const float flinch = in.flinching ? std::sin(glm::pi<float>() * in.flinchTime / Animator::FLINCH_SECONDS) : 0.0f;
    return {Turned(in.headRest, {kBreathNod * breath + kFlinchHeadBack * flinch, 0.0f, 0.0f}),
            Turned(in.leftArmRest, {kBreathSway * breath + kFlinchArmsUp * flinch, -kFlinchArmsOut * flinch, 0.0f}),
            Turned(in.rightArmRest, {kBreathSway * breath + kFlinchArmsUp * flinch, kFlinchArmsOut * flinch, 0.0f})};
}

/// The poses computed lately, shared by every animator: archers made together breathe in step, so one computation
/// serves a whole rank of them each frame.
BitExactMemo<PoseInputs, BonePose, 32> recentPoses;

/// Puts a bone in its pose; one already holding exactly that rotation is left as it is, so the bones below it stay
/// up to date.
void Hold(Transform* bone, const glm::quat& rotation) {
    if (bone) bone->SetNormalizedLocalRotation(rotation);
}

}  // namespace

void Animator::SetTrigger(int triggerHash) {
    if (triggerHash == IDLE || triggerHash == TAKE_DAMAGE) pendingTrigger_ = triggerHash;
}

void Animator::ResetTrigger(int triggerHash) {
    if (pendingTrigger_ == triggerHash) pendingTrigger_ = 0;
}

void Animator::Awake() {
    if (head) headRest_ = head->localRotation();
    if (leftArm) leftArmRest_ = leftArm->localRotation();
    if (rightArm) rightArmRest_ = rightArm->localRotation();
}

void Animator::OnEnable() {
    state_ = IDLE;
    pendingTrigger_ = 0;
    stateTime_ = 0.0f;
    Attach(scene()).live.push_back(this);
}

void Animator::OnDisable() {
    if (AnimatorList* list = Find(scene())) list->live.erase(std::remove(list->live.begin(), list->live.end(), this), list->live.end());
}

void Animator::Evaluate(float dt) {
    if (pendingTrigger_ != 0) {
        state_ = pendingTrigger_;
        pendingTrigger_ = 0;
        stateTime_ = 0.0f;
    } else {
        stateTime_ += dt;
    }
    if (state_ == TAKE_DAMAGE && stateTime_ >= FLINCH_SECONDS) {
        state_ = IDLE;
        stateTime_ = 0.0f;
    }
    // fmod gives back any time shorter than a breath as it is: only a wrap needs it.
    const float breathTime = breathTime_ + dt;
    breathTime_ = std::abs(breathTime) < BREATH_SECONDS ? breathTime : std::fmod(breathTime, BREATH_SECONDS);

    const bool flinching = state_ == TAKE_DAMAGE;
    const PoseInputs inputs{breathTime_, flinching ? 1u : 0u, flinching ? stateTime_ : 0.0f,
                            headRest_,   leftArmRest_,       rightArmRest_};
    const BonePose& pose = recentPoses.Get(inputs, ComputePose);
    Hold(head, pose.head);
    Hold(leftArm, pose.leftArm);
    Hold(rightArm, pose.rightArm);
}

}  // namespace engine
