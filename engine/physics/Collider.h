#pragma once
#include <glm/vec3.hpp>
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct BulletBody;

/// Base of the collider components: a shape that takes part in contacts, trigger overlaps and ray casts while it is
/// live (enabled, on an object active in the hierarchy). Out of the world otherwise.
///
/// A solid collider moves with the nearest live RigidBody on its object or above it and is part of that body's
/// shape, on that body's layer. Without one it is a static collider on its own object's layer that follows its own
/// transform every step (so a collider under a moving parent moves along). A trigger always keeps a volume of its own
/// that follows its transform; it reports nothing physical, only `OnTriggerExit` when a body leaves it, and it only
/// sees colliders when one of the two has a rigid body (kinematic ones count). The rigid body is looked up when the
/// collider, or a rigid body above it, enters or leaves the world; moving a collider under another rigid body by
/// reparenting alone counts from the next time the collider is enabled.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    /// Makes this collider a trigger volume (no contact response) or a solid one; takes effect at once.
    void SetTrigger(bool trigger);
    /// The rigid body this collider moves with, or nullptr for a static collider. Set while in the world.
    RigidBody* attachedRigidbody() const { return attached_; }
    /// True while this collider takes part in contacts and ray casts.
    bool inWorld() const { return body_ != nullptr; }

    /// Makes its Bullet body ahead of time, so entering the world later allocates nothing (component callback).
    void Awake() override;
    /// Enters the world as its object becomes active (component callback).
    void OnEnable() override;
    /// Leaves the world; its pairs end without events (component callback).
    void OnDisable() override;

    /// The box this collider stands for, in its object's space before scale: centre, in metres.
    virtual glm::vec3 boxCenter() const = 0;
    /// The full edge lengths of that box, in metres before scale.
    virtual glm::vec3 boxSize() const = 0;
    /// Counts the changes of centre and size: the same number means the same box, so the world need not read it.
    uint32_t boxVersion() const { return boxVersion_; }

protected:
    Collider();
    /// A subclass calls this whenever what boxCenter() or boxSize() return may have changed.
    void BoxChanged() { ++boxVersion_; }

private:
    friend class PhysicsWorld;
    std::unique_ptr<BulletBody> own_;  // the body it has when it stands alone, and the box every body uses
    PhysicsWorld* world_ = nullptr;    // set while in the world
    BulletBody* body_ = nullptr;       // the body it is part of now: its own, or its rigid body's
    RigidBody* attached_ = nullptr;
    bool trigger_ = false;
    uint32_t boxVersion_ = 0;
};

}  // namespace engine
