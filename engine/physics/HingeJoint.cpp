/*
 * Builds a Bullet hinge from the joint's anchor and axis, with an optional angle range. Setters
 * store degrees and rebuild; conversion to radians waits until BuildConstraint().
 */
#include "engine/physics/HingeJoint.h"

#include <utility>

#include "engine/physics/BulletBody.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Rebuild();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // SetLimits(30, -10) is stored as -10 to 30. The range is kept even while limits are off.
    if (minDegrees > maxDegrees) std::swap(minDegrees, maxDegrees);
    minAngle_ = minDegrees;
    maxAngle_ = maxDegrees;
    Rebuild();
}

void HingeJoint::BuildConstraint(JointConstraint& joint, BulletBody& body, BulletBody* connected) const {
    // Bullet's hinge turns about the frame's z axis.
    const btTransform world = JointWorldFrame(transform(), anchor(), axis(), glm::vec3(0, 1, 0), 2);
    // Both frames come from the same world frame, so the angle is zero at the pose the bodies have
    // now.
    const btTransform inBody = body.rigid.getWorldTransform().inverse() * world;
    btHingeConstraint* hinge;
    if (connected) {
        const btTransform inConnected = connected->rigid.getWorldTransform().inverse() * world;
        hinge = &joint.Emplace<btHingeConstraint>(body, connected, body.rigid, connected->rigid, inBody, inConnected);
    } else {
        hinge = &joint.Emplace<btHingeConstraint>(body, connected, body.rigid, inBody);
    }
    if (useLimits_) hinge->setLimit(glm::radians(minAngle_), glm::radians(maxAngle_));
}

}  // namespace engine
