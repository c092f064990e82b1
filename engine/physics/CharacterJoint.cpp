/*
 * Turns a twist axis, a swing axis and three limits in degrees into a Bullet cone-twist
 * constraint. Each setter stores its value and calls Rebuild(), so the limits reach Bullet only
 * through BuildConstraint().
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/physics/BulletBody.h"

namespace engine {

namespace {
// Out-of-range limits are pulled in here, not in the setters: 200 becomes 180 and -5 becomes 0,
// while the getters still return what was set.
float Radians(float degrees) { return glm::radians(std::clamp(degrees, 0.0f, 180.0f)); }
}  // namespace

void CharacterJoint::SetSwingAxis(glm::vec3 localAxis) {
    swingAxis_ = localAxis;
    Rebuild();
}

void CharacterJoint::SetTwistLimit(float degrees) {
    twistLimit_ = degrees;
    Rebuild();
}

void CharacterJoint::SetSwing1Limit(float degrees) {
    swing1Limit_ = degrees;
    Rebuild();
}

void CharacterJoint::SetSwing2Limit(float degrees) {
    swing2Limit_ = degrees;
    Rebuild();
}

void CharacterJoint::BuildConstraint(JointConstraint& joint, BulletBody& body, BulletBody* connected) const {
    // Bullet's cone-twist twists about the frame's x axis; its first swing span turns about z, the second about y.
    const btTransform world = JointWorldFrame(transform(), anchor(), axis(), swingAxis_, 0);
    // One world frame is expressed in both bodies' spaces, so the pose at build time is the rest
    // pose.
    const btTransform inBody = body.rigid.getWorldTransform().inverse() * world;
    btConeTwistConstraint* cone;
    if (connected) {
        const btTransform inConnected = connected->rigid.getWorldTransform().inverse() * world;
        cone = &joint.Emplace<btConeTwistConstraint>(body, connected, body.rigid, connected->rigid, inBody, inConnected);
    } else {
        cone = &joint.Emplace<btConeTwistConstraint>(body, connected, body.rigid, inBody);
    }
    // Swing 2 goes first because Bullet's first span turns about z.
    cone->setLimit(Radians(swing2Limit_), Radians(swing1Limit_), Radians(twistLimit_));
}

}  // namespace engine
