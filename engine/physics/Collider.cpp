#include "engine/physics/Collider.h"

#include "engine/physics/BulletBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Only the base is left here: leaving the world must not ask the derived box for anything.
    if (world_) world_->LeaveCollider(*this);
}

void Collider::Awake() {
    if (!own_) own_ = std::make_unique<BulletBody>(gameObject());
}

void Collider::OnEnable() { PhysicsWorld::Attach(scene()).EnterCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->LeaveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (PhysicsWorld* world = world_) {
        world->LeaveCollider(*this);
        world->EnterCollider(*this);
    }
}

}  // namespace engine
