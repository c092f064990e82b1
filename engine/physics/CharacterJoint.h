#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Joint.h"

namespace engine {

/// A ball joint with a cone limit for swing and a limit on twist, as ragdoll limbs need (Bullet's cone-twist).
/// The twist axis is `axis()`; `swingAxis()` is the axis the first swing limit turns about, the second turns
/// about their cross product. Limits are in degrees, each allowed both ways from the rest pose.
class CharacterJoint : public Joint {
public:
    CharacterJoint() = default;

    glm::vec3 swingAxis() const { return swingAxis_; }
    /// Axis, in this object's local space, of the first swing limit (kept perpendicular to the twist axis).
    void SetSwingAxis(glm::vec3 localAxis);
    float twistLimit() const { return twistLimit_; }
    /// Twist allowed either way, in degrees (default 20).
    void SetTwistLimit(float degrees);
    float swing1Limit() const { return swing1Limit_; }
    /// Swing about `swingAxis` allowed either way, in degrees (default 40).
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return swing2Limit_; }
    /// Swing about the third axis allowed either way, in degrees (default 40).
    void SetSwing2Limit(float degrees);

private:
    void BuildConstraint(JointConstraint& joint, BulletBody& body, BulletBody* connected) const override;

    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float twistLimit_ = 20.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

}  // namespace engine
