/*
 * Ties a joint's life in the physics world to its component callbacks, and re-enters it whenever a
 * setting changes so that the constraint is made from the new values.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/BulletBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {  // the constraint_ goes here, where JointConstraint is complete
    if (world_) world_->LeaveJoint(*this);
}

void Joint::OnEnable() { PhysicsWorld::Attach(scene()).EnterJoint(*this); }

void Joint::OnDisable() {
    if (world_) world_->LeaveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = Ref<RigidBody>(body);
    // The Ref is weak, so this flag still tells a joint whose body was destroyed from one that
    // never had any.
    hasConnectedBody_ = body != nullptr;
    Rebuild();
}

void Joint::SetAnchor(glm::vec3 localPoint) {
    anchor_ = localPoint;
    Rebuild();
}

void Joint::SetAxis(glm::vec3 localAxis) {
    axis_ = localAxis;
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Rebuild();
}

bool Joint::isConnected() const { return constraint_ && constraint_->acting; }

// Outside the world this does nothing; the stored settings wait for OnEnable().
void Joint::Rebuild() {
    if (PhysicsWorld* world = world_) {
        world->LeaveJoint(*this);
        world->EnterJoint(*this);
    }
}

}  // namespace engine
