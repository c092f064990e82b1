#include "engine/physics/BulletBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kMinHalfExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

// A body with no collider still needs a shape; this one has no volume and is filtered out of every pair.
btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

btRigidBody::btRigidBodyConstructionInfo MasslessInfo() {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &EmptyShape(), btVector3(0, 0, 0));
    // Bullet's defaults (0.8 m/s) would freeze slow ragdoll limbs mid-slide.
    info.m_linearSleepingThreshold = 0.2f;
    info.m_angularSleepingThreshold = 0.3f;
    return info;
}

glm::vec3 Perpendicular(glm::vec3 v) {
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

BoxGeometry WorldBox(const Collider& collider) {
    const Transform& t = collider.transform();
    BoxGeometry g;
    g.position = t.TransformPoint(collider.boxCenter());
    g.rotation = t.rotation();
    g.halfExtents = glm::abs(collider.boxSize() * t.lossyScale()) * 0.5f;
    return g;
}

BoxGeometry PartBox(const Collider& collider, const Transform& bodyTransform) {
    glm::vec3 p = collider.boxCenter();
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &collider.transform(); t && t != &bodyTransform; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        r = t->localRotation() * r;
    }
    BoxGeometry g;
    g.position = bodyTransform.lossyScale() * p;
    g.rotation = glm::normalize(r);
    g.halfExtents = glm::abs(collider.boxSize() * collider.transform().lossyScale()) * 0.5f;
    return g;
}

BulletBody::BulletBody(GameObject& owner)
    : owner_(&owner), box(btVector3(0.5f, 0.5f, 0.5f)), compound(false, 0), rigid(MasslessInfo()) {
    rigid.setUserPointer(this);
    // Gravity is set per body (it can be switched off per body), never copied from the world.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetOffset(btTransform::getIdentity());
}

BulletBody::~BulletBody() {
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
}

BulletBody* BulletBody::Of(const btCollisionObject* object) {
    return object ? static_cast<BulletBody*>(object->getUserPointer()) : nullptr;
}

Collider* BulletBody::ColliderAt(int part) const {
    if (collider) return collider;
    if (parts.empty()) return nullptr;
    if (!compoundShape()) return parts.front()->collider;
    if (part < 0 || part >= static_cast<int>(parts.size())) return nullptr;
    return parts[static_cast<std::size_t>(part)]->collider;
}

bool BulletBody::SeenUnchangedLooking() {
    const Transform& t = owner_->transform();
    // A rigid body's own body has no box (its parts have theirs); a collider's box is read only when its version
    // moved since it was seen, and counts as the same box when its values are.
    bool sameBox = true;
    glm::vec3 center = seenCenter;
    glm::vec3 size = seenSize;
    if (collider && !(seen && collider->boxVersion() == seenBoxVersion)) {
        center = collider->boxCenter();
        size = collider->boxSize();
        sameBox = center == seenCenter && size == seenSize;
        if (sameBox) seenBoxVersion = collider->boxVersion();
    }
    // The transform's version settles most steps without comparing matrices: nothing touched it since.
    const uint32_t version = t.worldVersion();
    if (seen && sameBox && version == seenVersion) return true;
    const glm::mat4& matrix = t.localToWorldMatrix();
    seenVersion = version;
    if (seen && sameBox && matrix == seenMatrix) return true;  // written again with the same values
    seenMatrix = matrix;
    seenCenter = center;
    seenSize = size;
    if (collider) seenBoxVersion = collider->boxVersion();
    seen = true;
    return false;
}

// The box's version moved since it was seen: compare the values, and take the version either way (what was seen is
// shared with SeenUnchanged, so the version always belongs to the values kept).
bool BulletBody::SeenBoxUnchangedLooking() {
    const glm::vec3 center = collider->boxCenter();
    const glm::vec3 size = collider->boxSize();
    seenBoxVersion = collider->boxVersion();
    if (boxSeen && center == seenCenter && size == seenSize) return true;
    seenCenter = center;
    seenSize = size;
    boxSeen = true;
    return false;
}

bool BulletBody::ResizeBox(glm::vec3 halfExtents) {
    halfExtents = glm::max(halfExtents, glm::vec3(kMinHalfExtent));
    const btVector3 half = ToBt(halfExtents);
    if (box.getHalfExtentsWithMargin() == half) return false;
    // Bullet keeps the margin inside the box; thin boxes (an arrow is 0.1 m across) need a thinner margin.
    box.setMargin(kDefaultMargin);
    box.setImplicitShapeDimensions(half - btVector3(kDefaultMargin, kDefaultMargin, kDefaultMargin));
    box.setSafeMargin(half);
    return true;
}

void BulletBody::ApplyMass(float mass) {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = rigid.getCollisionShape();
    if (mass > 0.0f) {
        if (shape == &EmptyShape())
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    rigid.setMassProps(mass, inertia);
    // Bullet marks every massless body static; ours are kinematic or dynamic, never static.
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    rigid.updateInertiaTensor();
}

void BulletBody::SetOffset(const btTransform& frame) {
    offset = frame;
    offsetInverse = frame.inverse();
}

btCollisionShape& BulletBody::NoShape() { return EmptyShape(); }

btTransform JointWorldFrame(const Transform& transform, glm::vec3 anchor, glm::vec3 primary, glm::vec3 secondary,
                            int primaryColumn) {
    const glm::vec3 origin = transform.TransformPoint(anchor);
    glm::vec3 a = transform.TransformDirection(primary);
    a = glm::length(a) > 1e-6f ? glm::normalize(a) : glm::vec3(1, 0, 0);
    glm::vec3 s = transform.TransformDirection(secondary);
    s -= a * glm::dot(a, s);
    s = glm::length(s) > 1e-4f ? glm::normalize(s) : Perpendicular(a);
    glm::vec3 x, y, z;
    if (primaryColumn == 0) {
        x = a, y = s, z = glm::cross(a, s);
    } else {
        z = a, x = s, y = glm::cross(a, s);
    }
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, ToBt(origin));
}

}  // namespace engine
