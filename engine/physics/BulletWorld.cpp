#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Whether two bodies can meet at all as they are made now; only such pairs get a broadphase pair, so a living
// archer's kinematic bones cost nothing against each other. Every change that could alter the answer (a collider's
// rigid body, a body turning kinematic or dynamic) refreshes the body's broadphase entry.
bool MayEverMeet(const BulletBody& a, const BulletBody& b) {
    if (!a.hasColliders() || !b.hasColliders()) return false;
    const RigidBody* ra = a.attached();
    const RigidBody* rb = b.attached();
    if (ra && ra == rb) return false;                 // parts of one rigid body
    if (a.trigger() || b.trigger()) return ra || rb;  // a trigger sees rigid bodies, kinematic ones too
    return a.dynamic() || b.dynamic();                // solid contacts need a simulated body
}

// Whether two bodies interact now: contacts, trigger overlaps and continuous-collision sweeps all ask this, so a
// layer switch counts from the next step without rebuilding any broadphase pair.
bool InteractNow(const BulletBody& a, const BulletBody& b) {
    if (!a.inWorld() || !b.inWorld() || !MayEverMeet(a, b)) return false;
    return PhysicsLayers::Collide(a.owner().layer(), b.owner().layer());
}

// Bullet solves every manifold it keeps, even for a pair it was told not to collide any more; a pair that stops
// interacting (a layer switch, a body turned kinematic, a new joint) must lose its contact points at once, or the
// old points go on pushing. Sleeping pairs keep theirs: nothing moved.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const BulletBody* ba = BulletBody::Of(a);
    const BulletBody* bb = BulletBody::Of(b);
    const bool interact = ba && bb && InteractNow(*ba, *bb) && a->checkCollideWith(b) && b->checkCollideWith(a);
    if (interact) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!pair.m_algorithm) return;
    static btManifoldArray manifolds;  // keeps its capacity: no allocation per step
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const BulletBody* a = BulletBody::Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BulletBody* b = BulletBody::Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && MayEverMeet(*a, *b);
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const BulletBody* ba = BulletBody::Of(a);
    const BulletBody* bb = BulletBody::Of(b);
    if (!ba || !bb || !InteractNow(*ba, *bb)) return false;
    return btCollisionDispatcher::needsCollision(a, b);  // sleeping pairs, joined bodies
}

BulletWorld::BulletWorld() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    dispatcher.setNearCallback(&NearCallback);
    // Bodies that sleep or never move keep their bounds; the world refreshes only what it moved.
    world.setForceUpdateAllAabbs(false);
    SetGravity(Physics::gravity());
    bodies.reserve(256);
    joints.reserve(256);
    events.reserve(64);
    colliderScratch.reserve(64);
    writeOrder.reserve(256);
    drawnMoving.reserve(256);
    dynamicBodies.reserve(256);
}

void BulletWorld::SetGravity(glm::vec3 g) {
    gravity = g;
    world.setGravity(ToBt(g));
    for (BulletBody* b : bodies)
        if (b->rigidBody) ApplyGravity(*b);
}

void BulletWorld::ApplyGravity(BulletBody& b) {
    const RigidBody& rb = *b.rigidBody;
    b.rigid.setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
}

void BulletWorld::ApplySettings(BulletBody& b) {
    const RigidBody& rb = *b.rigidBody;
    btRigidBody& r = b.rigid;
    if (b.inWorld() && rb.isKinematic() != b.seenKinematic) {
        // Which pairs exist depends on the kind; remake this body's (drops its old contacts too).
        WakeBodiesTouching(b);
        world.refreshBroadphaseProxy(&r);
    }
    b.seenKinematic = rb.isKinematic();
    if (rb.isKinematic()) {
        StopDrawnMotion(b);  // a kinematic body is drawn where its transform is
        b.ApplyMass(0.0f);
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.ApplyMass(rb.mass());
    }
    ApplyGravity(b);
    r.setDamping(rb.drag(), rb.angularDrag());
    r.setCcdMotionThreshold(rb.continuousCollision() ? RigidBody::kCcdMotionThreshold : 0.0f);
    r.setCcdSweptSphereRadius(rb.continuousCollision() ? RigidBody::kCcdSweptSphereRadius : 0.0f);
    r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
}

void BulletWorld::ApplyLoneSettings(BulletBody& b) {
    btRigidBody& r = b.rigid;
    r.setCollisionShape(&b.box);
    b.ApplyMass(0.0f);
    int flags = (r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    r.setGravity(btVector3(0, 0, 0));
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.forceActivationState(ACTIVE_TAG);
}

void BulletWorld::AddBody(BulletBody& b, const btTransform& pose) {
    btRigidBody& r = b.rigid;
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);  // no made-up kinematic speed on the first step
    r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    world.addRigidBody(&r, -1, -1);
    b.worldIndex = static_cast<int>(bodies.size());
    bodies.push_back(&b);
    world.updateSingleAabb(&r);
}

void BulletWorld::RemoveBody(BulletBody& b) {
    if (!b.inWorld()) return;
    StopDrawnMotion(b);
    WakeBodiesTouching(b);
    world.removeRigidBody(&b.rigid);
    BulletBody* last = bodies.back();
    bodies[static_cast<std::size_t>(b.worldIndex)] = last;  // in the world, so not -1
    last->worldIndex = b.worldIndex;
    bodies.pop_back();
    b.worldIndex = -1;
    b.synced = false;
    b.hasGeometry = false;
    b.seen = false;
}

void BulletWorld::WakeBodiesTouching(const BulletBody& b) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == &b.rigid   ? m->getBody1()
                                         : m->getBody1() == &b.rigid ? m->getBody0()
                                                                     : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

btTransform BulletWorld::ObjectPose(const BulletBody& b) const {
    const Transform& t = b.owner().transform();
    return ToBt(t.position(), t.rotation());
}

void BulletWorld::RebuildShape(BulletBody& b) {
    while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    const Transform& bodyTransform = b.owner().transform();
    for (BulletBody* part : b.parts) {
        part->geometry = PartBox(*part->collider, bodyTransform);
        part->hasGeometry = true;
        part->ResizeBox(part->geometry.halfExtents);
    }
    b.SetOffset(btTransform::getIdentity());
    b.syncedScale = bodyTransform.lossyScale();
    if (b.parts.empty()) {
        b.rigid.setCollisionShape(&BulletBody::NoShape());
    } else if (b.parts.size() == 1) {
        // One box: the body's frame sits at the box, so the shape stays convex and can be swept.
        const BoxGeometry& g = b.parts.front()->geometry;
        b.SetOffset(ToBt(g.position, g.rotation));
        b.rigid.setCollisionShape(&b.parts.front()->box);
    } else {
        for (BulletBody* part : b.parts)
            b.compound.addChildShape(ToBt(part->geometry.position, part->geometry.rotation), &part->box);
        b.rigid.setCollisionShape(&b.compound);
    }
    ApplySettings(b);
    if (!b.inWorld()) return;
    PlaceRigidBodyAtObject(b);
    world.updateSingleAabb(&b.rigid);
    // New shape, new pairs: a body that gained its first collider has none yet, and old ones hold stale points.
    world.refreshBroadphaseProxy(&b.rigid);
}

void BulletWorld::PlaceRigidBodyAtObject(BulletBody& b) {
    const Transform& t = b.owner().transform();
    PlaceRigidBodyAtObject(b, t.position(), t.rotation());
}

void BulletWorld::PlaceRigidBodyAtObject(BulletBody& b, glm::vec3 position, glm::quat rotation) {
    const btTransform pose = ToBt(position, rotation) * b.offset;
    if (b.dynamic())
        b.rigid.setCenterOfMassTransform(pose);
    else
        b.rigid.setWorldTransform(pose);
    b.syncedPosition = position;
    b.syncedRotation = rotation;
    b.synced = true;
}

void BulletWorld::SyncBody(BulletBody& b, bool forQuery) {
    btRigidBody& r = b.rigid;
    bool moved = false;
    bool resized = false;
    if (b.collider) {
        if (b.hasGeometry && b.SeenUnchanged()) return;
        const BoxGeometry g = WorldBox(*b.collider);
        if (!b.hasGeometry || !(g == b.geometry)) {
            // Most changes are moves: the box keeps its size and its bounds are refreshed by the step itself.
            resized = (!b.hasGeometry || g.halfExtents != b.geometry.halfExtents) && b.ResizeBox(g.halfExtents);
            moved = !b.hasGeometry || g.position != b.geometry.position || g.rotation != b.geometry.rotation;
            if (moved) r.setWorldTransform(ToBt(g.position, g.rotation));
            b.geometry = g;
            b.hasGeometry = true;
        }
    } else {
        bool same = b.SeenUnchanged();
        // A part on the body's own object moves with it and stays put in its frame; only its box can change it.
        bool partsSame = true;
        for (BulletBody* part : b.parts)
            partsSame = (&part->owner() == &b.owner() ? part->SeenBoxUnchanged() : part->SeenUnchanged()) &&
                        part->hasGeometry && partsSame;
        if (same && partsSame && b.synced) return;
        const Transform& t = b.owner().transform();
        // The parts' boxes in the body's frame change with their boxes, the poses between them and the body, and
        // the body's scale; a body that only moved keeps them as they are.
        const glm::vec3 scale = t.lossyScale();
        if (!partsSame || scale != b.syncedScale) resized = SyncParts(b);
        b.syncedScale = scale;
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (resized || !b.synced || p != b.syncedPosition || q != b.syncedRotation) {
            PlaceRigidBodyAtObject(b, p, q);  // kinematic: follow; dynamic: teleported by the scene
            moved = true;
        }
    }
    // A moving kinematic body must be awake for Bullet to work out its speed; a resize alone wakes nothing.
    if (moved) r.activate(true);
    if (resized || (moved && forQuery)) world.updateSingleAabb(&r);
}

bool BulletWorld::SyncParts(BulletBody& b) {
    const Transform& bodyTransform = b.owner().transform();
    bool changed = false;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        BulletBody& part = *b.parts[i];
        const BoxGeometry g = PartBox(*part.collider, bodyTransform);
        if (part.hasGeometry && g == part.geometry) continue;
        part.ResizeBox(g.halfExtents);
        part.geometry = g;
        part.hasGeometry = true;
        if (b.compoundShape())
            b.compound.updateChildTransform(static_cast<int>(i), ToBt(g.position, g.rotation), false);
        changed = true;
    }
    if (!changed) return false;
    if (b.compoundShape()) b.compound.recalculateLocalAabb();
    if (b.parts.size() == 1)
        b.SetOffset(ToBt(b.parts.front()->geometry.position, b.parts.front()->geometry.rotation));
    if (b.dynamic()) b.ApplyMass(b.rigidBody->mass());
    return true;
}

void BulletWorld::SyncForStep() {
    dynamicBodies.clear();
    for (BulletBody* b : bodies) {
        SyncBody(*b, false);
        // Syncing wakes only the body synced, so whether this one is awake as the step begins is settled here.
        if (!b->dynamic()) continue;
        b->awake = b->rigid.isActive();
        dynamicBodies.push_back(b);
    }
}

void BulletWorld::SyncForQuery() {
    for (BulletBody* b : bodies) SyncBody(*b, true);
}

void BulletWorld::WriteDynamicPoses() {
    writeOrder.clear();
    for (BulletBody* b : dynamicBodies)
        if (b->awake || b->rigid.isActive()) writeOrder.emplace_back(Depth(b->owner().transform()), b);
    std::sort(writeOrder.begin(), writeOrder.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->worldIndex < y.second->worldIndex;
    });
    for (auto& [depth, b] : writeOrder) {
        const btTransform pose = b->rigid.getWorldTransform() * b->offsetInverse;
        b->owner().transform().SetPositionAndRotation(ToGlm(pose.getOrigin()),
                                                      glm::normalize(ToGlm(pose.getRotation())));
        // Bounds as the body stands now, so ray casts before the next step see it where it is.
        world.updateSingleAabb(&b->rigid);
    }
    for (BulletBody* b : drawnMoving) StopDrawnMotion(*b, false);
    drawnMoving.clear();
    for (auto& [depth, b] : writeOrder) {
        Transform& t = b->owner().transform();
        const glm::vec3 fromPosition = b->syncedPosition;
        const glm::quat fromRotation = b->syncedRotation;
        const bool wasSynced = b->synced;
        b->syncedPosition = t.position();
        b->syncedRotation = t.rotation();
        b->synced = true;
        b->SeenUnchanged();  // what we wrote is not news at the next step
        for (BulletBody* part : b->parts)
            if (&part->owner() != &b->owner()) part->SeenUnchanged();
        if (wasSynced && (fromPosition != b->syncedPosition || fromRotation != b->syncedRotation))
            StartDrawnMotion(*b, fromPosition, fromRotation);
    }
}

void BulletWorld::StartDrawnMotion(BulletBody& b, glm::vec3 fromPosition, glm::quat fromRotation) {
    b.motion = {fromPosition, fromRotation, b.syncedPosition, b.syncedRotation, 1.0f};
    b.owner().transform().SetDrawnMotion(&b.motion);
    b.drawsMotion = true;
    drawnMoving.push_back(&b);
}

void BulletWorld::StopDrawnMotion(BulletBody& b, bool unlist) {
    if (!b.drawsMotion) return;
    Transform& t = b.owner().transform();
    if (t.drawnMotion() == &b.motion) t.SetDrawnMotion(nullptr);
    b.drawsMotion = false;
    if (unlist) drawnMoving.erase(std::remove(drawnMoving.begin(), drawnMoving.end(), &b), drawnMoving.end());
}

void BulletWorld::SetDrawnBlend(float blend) {
    for (BulletBody* b : drawnMoving) b->motion.blend = blend;
}

void BulletWorld::CollectContacts() {
    tracker.BeginStep();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const BulletBody* a = BulletBody::Of(m->getBody0());
        const BulletBody* b = BulletBody::Of(m->getBody1());
        // A pair that stopped interacting keeps its last manifold in Bullet; it no longer counts.
        if (!a || !b || !InteractNow(*a, *b)) continue;
        const bool trigger = a->trigger() || b->trigger();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > PhysicsWorld::kContactOffset) continue;
            Collider* ca = a->ColliderAt(pt.m_index0);
            Collider* cb = b->ColliderAt(pt.m_index1);
            if (!ca || !cb) continue;
            const glm::vec3 point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            tracker.Touch(*ca, *cb, point, ToGlm(pt.m_normalWorldOnB), pt.getDistance(), trigger);
        }
    }
    events.clear();
    tracker.EndStep(events);
}
}  // namespace engine
