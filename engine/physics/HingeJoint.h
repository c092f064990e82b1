#pragma once
#include "engine/physics/Joint.h"

namespace engine {

/// A hinge: the bodies turn about one axis (`axis()`), optionally between two angles.
class HingeJoint : public Joint {
public:
    HingeJoint() = default;

    bool useLimits() const { return useLimits_; }
    /// Whether the angle is kept between minAngle and maxAngle (off by default: free turning).
    void SetUseLimits(bool use);
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    /// Angle range from the rest pose, in degrees, min ≤ max (swapped when given the other way round).
    void SetLimits(float minDegrees, float maxDegrees);

private:
    void BuildConstraint(JointConstraint& joint, BulletBody& body, BulletBody* connected) const override;

    bool useLimits_ = false;
    float minAngle_ = -45.0f;
    float maxAngle_ = 45.0f;
};

}  // namespace engine
