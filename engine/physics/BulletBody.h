#pragma once
// Internal to engine/physics: the Bullet side of the physics components. Only engine .cpp files include this header
// (Bullet's include path is private to the engine library; the game never sees it).
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(glm::vec3 p, glm::quat q) { return btTransform(ToBt(q), ToBt(p)); }

/// Pose and half extents of a box, in metres: in world space for a collider on its own, in the rigid body's frame
/// for a part of a rigid body.
struct BoxGeometry {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};
    bool operator==(const BoxGeometry&) const = default;
};

/// A collider's box in world space.
BoxGeometry WorldBox(const Collider& collider);
/// A collider's box in the unscaled frame of `bodyTransform`, an ancestor of (or the same as) its transform. Built
/// from local poses only, so it stays bit-for-bit the same while nothing between the two changes.
BoxGeometry PartBox(const Collider& collider, const Transform& bodyTransform);

/// One Bullet rigid body, standing either for a RigidBody component or for a collider on its own.
struct BulletBody {
    explicit BulletBody(GameObject& owner);
    ~BulletBody();
    BulletBody(const BulletBody&) = delete;
    BulletBody& operator=(const BulletBody&) = delete;

    /// The shape of a rigid body without colliders: no volume, never in a pair.
    static btCollisionShape& NoShape();
    /// The body of a Bullet collision object, or nullptr for one that is not ours.
    static BulletBody* Of(const btCollisionObject* object);

    /// The object whose pose this body follows or writes and whose layer it is on.
    GameObject& owner() const { return *owner_; }
    // Inline: every step asks these of every body, and Bullet's pair callbacks of every pair.
    /// A rigid body's body that is simulated (not kinematic).
    bool dynamic() const { return rigidBody && !rigidBody->isKinematic(); }
    /// A collider's own body standing for a trigger.
    bool trigger() const { return collider && collider->isTrigger(); }
    /// The rigid body this body belongs to: its own component, or a lone collider's attached rigid body.
    RigidBody* attached() const {
        if (rigidBody) return rigidBody;
        return collider ? collider->attachedRigidbody() : nullptr;
    }
    /// The collider a contact point belongs to; `part` is Bullet's compound child index (-1 when not compound).
    Collider* ColliderAt(int part) const;
    bool inWorld() const { return worldIndex >= 0; }
    /// Has at least one collider (a rigid body may have none and then meets nothing).
    bool hasColliders() const { return collider || !parts.empty(); }
    /// Uses the compound shape (several colliders).
    bool compoundShape() const { return rigid.getCollisionShape() == &compound; }

    /// Remembers the owner's (a collider's: its object's) world matrix and box; true when they are as last seen.
    /// Inline for the usual answer: nothing touched the transform or the box since.
    bool SeenUnchanged() {
        if (seen && owner_->transform().worldVersion() == seenVersion &&
            (!collider || collider->boxVersion() == seenBoxVersion))
            return true;
        return SeenUnchangedLooking();
    }
    /// For a part on its rigid body's own object, whose pose is the body's: remembers only the box; true when it is
    /// as last seen.
    bool SeenBoxUnchanged() {
        if (boxSeen && collider->boxVersion() == seenBoxVersion) return true;
        return SeenBoxUnchangedLooking();
    }
    /// SeenUnchanged when the versions do not settle it: compares the box and the matrix themselves.
    bool SeenUnchangedLooking();
    /// SeenBoxUnchanged when the version does not settle it: compares the box itself.
    bool SeenBoxUnchangedLooking();
    /// Gives the box new half extents (Bullet's margin kept inside small boxes); false when they were the same.
    bool ResizeBox(glm::vec3 halfExtents);
    /// Sets mass and inertia for the shape in use (mass 0 makes it unmovable by contacts, as kinematic needs).
    void ApplyMass(float mass);
    /// Sets the rigid body's Bullet frame in its object's frame, and its inverse for writing poses back.
    void SetOffset(const btTransform& frame);

    GameObject* owner_;
    RigidBody* rigidBody = nullptr;  // set on a rigid body's body
    Collider* collider = nullptr;    // set on a collider's own body (in the world only when it stands alone)
    std::vector<BulletBody*> parts;  // a rigid body's solid colliders (their own bodies), in compound child order

    btBoxShape box;            // a collider's box, used by its own body or as its rigid body's shape
    btCompoundShape compound;  // a rigid body's shape when it has several colliders
    btRigidBody rigid;

    BoxGeometry geometry;  // a collider's box as last given to `box` and to its body or compound
    bool hasGeometry = false;
    glm::mat4 seenMatrix{0.0f};  // the world matrix, centre and size last looked at: unchanged means
    glm::vec3 seenCenter{0.0f};  // nothing to do this step (most bodies, most steps)
    glm::vec3 seenSize{0.0f};
    uint32_t seenVersion = 0;  // the transform's worldVersion when its matrix was last looked at
    uint32_t seenBoxVersion = 0;  // the collider's boxVersion when seenCenter and seenSize were taken
    bool seen = false;
    bool boxSeen = false;  // SeenBoxUnchanged has remembered the box (a part on its body's object)
    bool seenKinematic = false;      // a rigid body's kind when its broadphase pairs were last made
    btTransform offset;              // a rigid body's Bullet frame in its object's unscaled frame (SetOffset)
    btTransform offsetInverse;       // its inverse, the same bits as offset.inverse() gives
    glm::vec3 syncedScale{1.0f};     // a rigid body's lossy scale when its parts were last measured
    glm::vec3 syncedPosition{0.0f};  // the owner's world pose as last read or written by the world
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool synced = false;
    bool awake = false;   // a dynamic body that was awake when the current step began
    DrawnMotion motion;   // a dynamic body's move in its last step, which its transform is drawn along
    bool drawsMotion = false;  // its transform points at `motion`
    int worldIndex = -1;  // slot in the world's body list; -1 while out of the world
};

/// A joint's Bullet constraint and the bodies it ties. The constraint is made once and built again in the same
/// memory each time the joint starts acting, so a ragdoll coming to life allocates nothing.
struct JointConstraint {
    std::unique_ptr<btTypedConstraint> constraint;
    BulletBody* body = nullptr;
    BulletBody* connected = nullptr;  // nullptr: tied to the world; both pointers are current only while acting
    bool acting = false;              // in the solver (not both ends kinematic)

    /// Builds a `T` from `args` in the memory of the one made before (allocating only the first time, or when the
    /// kind changed), ties it to `b` and `c`, and returns it.
    template <class T, class... Args>
    T& Emplace(BulletBody& b, BulletBody* c, Args&&... args) {
        body = &b;
        connected = c;
        const btTypedConstraint* current = constraint.get();
        if (current && typeid(*current) == typeid(T)) {
            btTypedConstraint* old = constraint.release();
            old->~btTypedConstraint();
            constraint.reset(::new (static_cast<void*>(old)) T(std::forward<Args>(args)...));
        } else {
            constraint.reset(new T(std::forward<Args>(args)...));
        }
        return static_cast<T&>(*constraint);
    }
};

/// The world frame of a joint: origin at the anchor, `primary` along the given axis of the frame (0 x, 2 z), the
/// other axes from `secondary` made perpendicular.
btTransform JointWorldFrame(const Transform& transform, glm::vec3 anchor, glm::vec3 primary, glm::vec3 secondary,
                            int primaryColumn);

}  // namespace engine
