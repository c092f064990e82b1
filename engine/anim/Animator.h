#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimatorHash.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

/// A small procedural pose animator for an archer's limbs: an "Idle" state that breathes (the head nods, the arms
/// sway a little) and a "TakeDamage" state that flinches (the head snaps back, the arms jerk out) and then returns
/// to "Idle" by itself. States change through triggers, `SetTrigger(AnimatorHash("TakeDamage"))`; a trigger is
/// taken at the next evaluation, in the scene's Animation phase (after physics, before Update).
///
/// It writes only the local rotations of `head`, `leftArm` and `rightArm`, each as its rest rotation (read when the
/// animator is created) turned by the pose; every other bone (the spine, which the player's bow bends while aiming)
/// is left alone. A bone already holding its pose is not written, so nothing below it goes out of date; archers
/// breathing in step share one computation of the pose. While disabled it is frozen: it writes nothing and keeps
/// its pose. Enabling it again starts afresh in "Idle" with no trigger pending.
class Animator : public Component {
public:
    /// The ids of the states, which are also the ids of the triggers that enter them.
    static constexpr int IDLE = AnimatorHash("Idle");
    static constexpr int TAKE_DAMAGE = AnimatorHash("TakeDamage");
    /// Length of the flinch in seconds; then the animator is back in "Idle".
    static constexpr float FLINCH_SECONDS = 0.45f;
    /// One breath of the idle pose, seconds.
    static constexpr float BREATH_SECONDS = 2.4f;

    /// The bones posed; any of them may be null.
    Transform* head = nullptr;
    Transform* leftArm = nullptr;
    Transform* rightArm = nullptr;

    /// Asks for a state change by trigger id; "Idle" and "TakeDamage" are known, other ids are ignored. A later
    /// trigger before the next evaluation replaces an earlier one.
    void SetTrigger(int triggerHash);
    /// Drops a pending trigger with this id.
    void ResetTrigger(int triggerHash);
    /// The trigger waiting for the next evaluation, or 0 when none.
    int pendingTrigger() const { return pendingTrigger_; }
    /// The id of the state it is in (IDLE or TAKE_DAMAGE).
    int currentState() const { return state_; }
    /// Whether it is in the state with this id.
    bool IsInState(int stateHash) const { return state_ == stateHash; }
    /// Seconds spent in the current state.
    float stateTime() const { return stateTime_; }

    /// Advances the pose by dt seconds and writes it (the Animation phase calls this for every live animator).
    void Evaluate(float dt);

    /// Reads the rest rotations of the posed bones.
    void Awake() override;
    /// Joins the scene's Animation phase, back in "Idle".
    void OnEnable() override;
    /// Leaves the Animation phase; the pose stays as it was.
    void OnDisable() override;

private:
    glm::quat headRest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat leftArmRest_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightArmRest_{1.0f, 0.0f, 0.0f, 0.0f};
    int state_ = IDLE;
    int pendingTrigger_ = 0;
    float stateTime_ = 0.0f;
    float breathTime_ = 0.0f;
};

}  // namespace engine
