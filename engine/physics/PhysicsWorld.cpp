#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/BulletBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr float kLongestRay = 1e6f;

std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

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

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const BulletBody* a = BulletBody::Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const BulletBody* b = BulletBody::Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && MayEverMeet(*a, *b);
    }
};

class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const BulletBody* ba = BulletBody::Of(a);
        const BulletBody* bb = BulletBody::Of(b);
        if (!ba || !bb || !InteractNow(*ba, *bb)) return false;
        return btCollisionDispatcher::needsCollision(a, b);  // sleeping pairs, joined bodies
    }
};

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

// Keeps the nearest hit that passes the layer mask and the trigger setting, and which compound part it was.
class NearestRayHit : public btCollisionWorld::RayResultCallback {
public:
    NearestRayHit(int layerMask, bool hitTriggers) : layerMask_(layerMask), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BulletBody* b = BulletBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!b || !b->inWorld() || !b->hasColliders()) return false;
        if (!LayerMask::Contains(layerMask_, b->owner().layer())) return false;
        return hitTriggers_ || !b->trigger();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    int part = -1;
    btVector3 normal{0, 0, 0};

private:
    int layerMask_;
    bool hitTriggers_;
};

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Bullet's objects and the lists that mirror them. Works on BulletBody only; the components are PhysicsWorld's.

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    PairFilter pairFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<BulletBody*> bodies;  // in the Bullet world; index = BulletBody::worldIndex
    std::vector<Joint*> joints;       // live joints, acting or waiting for their bodies
    int actingJoints = 0;
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    std::vector<Collider*> colliderScratch;
    std::vector<std::pair<int, BulletBody*>> writeOrder;
    std::vector<BulletBody*> drawnMoving;  // bodies whose transforms are drawn along their last step's move
    glm::vec3 gravity{0.0f};

    Impl() {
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
    }

    void SetGravity(glm::vec3 g) {
        gravity = g;
        world.setGravity(ToBt(g));
        for (BulletBody* b : bodies)
            if (b->rigidBody) ApplyGravity(*b);
    }

    void ApplyGravity(BulletBody& b) {
        const RigidBody& rb = *b.rigidBody;
        b.rigid.setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
    }

    // Kind, mass, gravity, damping and continuous collision of a rigid body's body, from its component.
    void ApplySettings(BulletBody& b) {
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

    // A collider on its own: an immovable (kinematic) box that its transform carries, or a trigger volume.
    void ApplyLoneSettings(BulletBody& b) {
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

    void AddBody(BulletBody& b, const btTransform& pose) {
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

    void RemoveBody(BulletBody& b) {
        if (!b.inWorld()) return;
        StopDrawnMotion(b);
        WakeBodiesTouching(b);
        world.removeRigidBody(&b.rigid);
        BulletBody* last = bodies.back();
        bodies[b.worldIndex] = last;
        last->worldIndex = b.worldIndex;
        bodies.pop_back();
        b.worldIndex = -1;
        b.synced = false;
        b.hasGeometry = false;
        b.seen = false;
    }

    // A body resting on one that leaves must not hang in the air asleep.
    void WakeBodiesTouching(const BulletBody& b) {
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

    btTransform ObjectPose(const BulletBody& b) const {
        const Transform& t = b.owner().transform();
        return ToBt(t.position(), t.rotation());
    }

    // Rebuilds a rigid body's shape from its parts: nothing, one box, or a compound of boxes.
    void RebuildShape(BulletBody& b) {
        while (b.compound.getNumChildShapes() > 0)
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        const Transform& bodyTransform = b.owner().transform();
        for (BulletBody* part : b.parts) {
            part->geometry = PartBox(*part->collider, bodyTransform);
            part->hasGeometry = true;
            part->ResizeBox(part->geometry.halfExtents);
        }
        b.offset.setIdentity();
        if (b.parts.empty()) {
            b.rigid.setCollisionShape(&BulletBody::NoShape());
        } else if (b.parts.size() == 1) {
            // One box: the body's frame sits at the box, so the shape stays convex and can be swept.
            const BoxGeometry& g = b.parts.front()->geometry;
            b.offset = ToBt(g.position, g.rotation);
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

    void PlaceRigidBodyAtObject(BulletBody& b) {
        const Transform& t = b.owner().transform();
        PlaceRigidBodyAtObject(b, t.position(), t.rotation());
    }

    void PlaceRigidBodyAtObject(BulletBody& b, glm::vec3 position, glm::quat rotation) {
        const btTransform pose = ToBt(position, rotation) * b.offset;
        if (b.dynamic())
            b.rigid.setCenterOfMassTransform(pose);
        else
            b.rigid.setWorldTransform(pose);
        b.syncedPosition = position;
        b.syncedRotation = rotation;
        b.synced = true;
    }

    // Step 1: bodies take what the scene did to their transforms since the last step.
    // `forQuery`: a ray cast follows, so bounds must be right now (a step refreshes awake bodies' bounds itself).
    void SyncBody(BulletBody& b, bool forQuery) {
        btRigidBody& r = b.rigid;
        bool moved = false;
        bool resized = false;
        if (b.collider) {
            if (b.hasGeometry && b.SeenUnchanged()) return;
            const BoxGeometry g = WorldBox(*b.collider);
            if (!b.hasGeometry || !(g == b.geometry)) {
                resized = b.ResizeBox(g.halfExtents);
                moved = !b.hasGeometry || g.position != b.geometry.position || g.rotation != b.geometry.rotation;
                if (moved) r.setWorldTransform(ToBt(g.position, g.rotation));
                b.geometry = g;
                b.hasGeometry = true;
            }
        } else {
            bool same = b.SeenUnchanged();
            for (BulletBody* part : b.parts) same = part->SeenUnchanged() && same;
            if (same && b.synced) return;
            resized = SyncParts(b);
            const Transform& t = b.owner().transform();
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

    bool SyncParts(BulletBody& b) {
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
            b.offset = ToBt(b.parts.front()->geometry.position, b.parts.front()->geometry.rotation);
        if (b.dynamic()) b.ApplyMass(b.rigidBody->mass());
        return true;
    }

    void SyncAll(bool forQuery) {
        for (BulletBody* b : bodies) SyncBody(*b, forQuery);
    }

    // Which dynamic bodies may move in the coming step: awake now (a body that falls asleep during the step still
    // made its last move in it). Sleeping ones that a contact wakes are awake after the step.
    void NoteAwakeBodies() {
        for (BulletBody* b : bodies) b->awake = b->dynamic() && b->rigid.isActive();
    }

    // Step 3: dynamic bodies write their world pose, parents before children so each write sticks.
    void WriteDynamicPoses() {
        writeOrder.clear();
        for (BulletBody* b : bodies)
            if (b->dynamic() && (b->awake || b->rigid.isActive()))
                writeOrder.emplace_back(Depth(b->owner().transform()), b);
        std::sort(writeOrder.begin(), writeOrder.end(), [](const auto& x, const auto& y) {
            return x.first != y.first ? x.first < y.first : x.second->worldIndex < y.second->worldIndex;
        });
        for (auto& [depth, b] : writeOrder) {
            const btTransform pose = b->rigid.getWorldTransform() * b->offset.inverse();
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
            for (BulletBody* part : b->parts) part->SeenUnchanged();
            if (wasSynced && (fromPosition != b->syncedPosition || fromRotation != b->syncedRotation))
                StartDrawnMotion(*b, fromPosition, fromRotation);
        }
    }

    // Between steps a moving body is drawn along its last step's move, from where the step began to where it
    // ended, so it moves on screen every frame; its transform keeps the stepped pose for the game.
    void StartDrawnMotion(BulletBody& b, glm::vec3 fromPosition, glm::quat fromRotation) {
        b.motion = {fromPosition, fromRotation, b.syncedPosition, b.syncedRotation, 1.0f};
        b.owner().transform().SetDrawnMotion(&b.motion);
        b.drawsMotion = true;
        drawnMoving.push_back(&b);
    }

    // The body is drawn where its transform is again; `unlist` also takes it off the list of moving bodies.
    void StopDrawnMotion(BulletBody& b, bool unlist = true) {
        if (!b.drawsMotion) return;
        Transform& t = b.owner().transform();
        if (t.drawnMotion() == &b.motion) t.SetDrawnMotion(nullptr);
        b.drawsMotion = false;
        if (unlist) drawnMoving.erase(std::remove(drawnMoving.begin(), drawnMoving.end(), &b), drawnMoving.end());
    }

    // How far the frame has come from the last step towards the next one, 0 … 1.
    void SetDrawnBlend(float blend) {
        for (BulletBody* b : drawnMoving) b->motion.blend = blend;
    }

    // Step 4: every collider pair closer than the contact offset, handed to the tracker.
    void CollectContacts() {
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
};

// ---------------------------------------------------------------------------------------------------------------
// Life of the world

PhysicsWorld& PhysicsWorld::Attach(Scene& scene) {
    if (PhysicsWorld* existing = Find(scene)) return *existing;
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(scene));
    // The system owns the world: it goes when the scene drops its systems, after every object is gone.
    scene.AddSystem(FramePhase::Physics, [world](float dt) { world->Advance(dt); });
    return *world;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    for (PhysicsWorld* w : Worlds())
        if (&w->scene_ == &scene) return w;
    return nullptr;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) { Worlds().push_back(this); }

PhysicsWorld::~PhysicsWorld() {
    Impl& m = *impl_;
    for (Joint* j : m.joints) {
        RemoveConstraint(*j);
        j->world_ = nullptr;
    }
    m.joints.clear();
    while (!m.bodies.empty()) {
        BulletBody& b = *m.bodies.back();
        if (b.rigidBody) b.rigidBody->world_ = nullptr;
        Collider* lone = b.collider;
        for (BulletBody* part : b.parts) {
            part->collider->body_ = nullptr;
            part->collider->attached_ = nullptr;
            part->collider->world_ = nullptr;
        }
        b.parts.clear();
        if (lone) {
            lone->body_ = nullptr;
            lone->attached_ = nullptr;
            lone->world_ = nullptr;
        }
        m.RemoveBody(b);
    }
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

int PhysicsWorld::jointCount() const { return impl_->actingJoints; }

int PhysicsWorld::touchingPairCount() const { return impl_->tracker.pairCount(); }

// ---------------------------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Advance(float dt) {
    if (!(dt > 0.0f)) return;  // also refuses NaN
    accumulator_ += dt;
    int steps = 0;
    // The tiny slack absorbs rounding, so 1/60 s frames give exactly five steps in every six frames.
    while (accumulator_ + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedStep;
        Step();
        ++steps;
    }
    if (accumulator_ >= kFixedStep) accumulator_ = std::fmod(accumulator_, static_cast<double>(kFixedStep));
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    // The time left in the accumulator has not been simulated yet: drawn bodies stand that far along their last
    // move, a step behind the simulation and never ahead of it (nothing is drawn through a wall it has not hit).
    impl_->SetDrawnBlend(static_cast<float>(std::min(accumulator_ / kFixedStep, 1.0)));
}

void PhysicsWorld::Step() {
    Impl& m = *impl_;
    if (Physics::gravity() != m.gravity) m.SetGravity(Physics::gravity());
    m.SyncAll(false);
    m.NoteAwakeBodies();
    const auto bulletStart = std::chrono::steady_clock::now();
    m.world.stepSimulation(kFixedStep, 0, kFixedStep);
    bulletStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - bulletStart).count();
    ++stepCount_;
    m.WriteDynamicPoses();
    m.CollectContacts();
    DispatchEvents();
}

namespace {

void SendCollisionEnter(const Ref<Collider>& self, const Ref<Collider>& other, glm::vec3 point, glm::vec3 normal) {
    Collider* s = self.get();
    Collider* o = other.get();
    if (!s || !o) return;
    Collision collision;
    collision.collider = o;
    collision.gameObject = &o->gameObject();
    collision.rigidbody = o->attachedRigidbody();
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &o->transform();
    collision.point = point;
    collision.normal = normal;
    // A collider under a rigid body tells both its own object and the body's object.
    GameObject& target = s->gameObject();
    RigidBody* body = s->attachedRigidbody();
    const Ref<GameObject> bodyObject(body && &body->gameObject() != &target ? &body->gameObject() : nullptr);
    target.SendCollisionEnter(collision);
    if (GameObject* g = bodyObject.get(); g && self.get() && other.get()) g->SendCollisionEnter(collision);
}

void SendTriggerExit(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.get();
    Collider* o = other.get();
    if (!s || !o) return;
    GameObject& target = s->gameObject();
    RigidBody* body = s->attachedRigidbody();
    const Ref<GameObject> bodyObject(body && &body->gameObject() != &target ? &body->gameObject() : nullptr);
    target.SendTriggerExit(*o);
    if (GameObject* g = bodyObject.get(); g && other.get()) g->SendTriggerExit(*o);
}

}  // namespace

void PhysicsWorld::DispatchEvents() {
    Impl& m = *impl_;
    // Both sides hear of every event, even when the first side's callback disables or deactivates a collider:
    // an arrow that switches its collider off on impact must not rob the hit zone of the same contact.
    for (std::size_t i = 0; i < m.events.size(); ++i) {
        const ContactEvent& e = m.events[i];
        if (e.kind == ContactEvent::Kind::CollisionEnter) {
            SendCollisionEnter(e.first, e.second, e.point, e.normal);
            SendCollisionEnter(e.second, e.first, e.point, -e.normal);
        } else {
            SendTriggerExit(e.first, e.second);
            SendTriggerExit(e.second, e.first);
        }
    }
    m.events.clear();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, TriggerQuery triggers) {
    if (!(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kLongestRay);  // infinity, as "no limit", becomes very far
    const glm::vec3 direction = ray.direction;
    const float dirLength = glm::length(direction);
    if (!std::isfinite(dirLength) || dirLength < 1e-6f || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
        return false;
    Impl& m = *impl_;
    m.SyncAll(true);
    const bool hitTriggers =
        triggers == TriggerQuery::UseGlobal ? Physics::queriesHitTriggers() : triggers == TriggerQuery::Collide;
    const glm::vec3 unit = direction / dirLength;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + unit * length);
    NearestRayHit nearest(layerMask, hitTriggers);
    m.world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return false;
    const BulletBody* body = BulletBody::Of(nearest.m_collisionObject);
    Collider* collider = body ? body->ColliderAt(nearest.part) : nullptr;
    if (!collider) return false;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider->transform();
    hit.distance = nearest.m_closestHitFraction * length;
    hit.point = ray.origin + unit * hit.distance;
    const glm::vec3 n = ToGlm(nearest.normal);
    hit.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -unit;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Colliders

RigidBody* PhysicsWorld::OwnerOf(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (RigidBody* rb = t->gameObject().GetComponent<RigidBody>(); rb && rb->world_ == this && rb->inWorld())
            return rb;
    return nullptr;
}

void PhysicsWorld::EnterCollider(Collider& collider) {
    if (collider.body_) return;
    collider.world_ = this;
    Place(collider);
}

void PhysicsWorld::LeaveCollider(Collider& collider) {
    Unplace(collider);
    collider.world_ = nullptr;
}

void PhysicsWorld::Place(Collider& collider) {
    Impl& m = *impl_;
    if (!collider.own_) collider.own_ = std::make_unique<BulletBody>(collider.gameObject());
    BulletBody& own = *collider.own_;
    own.collider = &collider;
    RigidBody* owner = OwnerOf(collider);
    collider.attached_ = owner;
    if (owner && !collider.isTrigger()) {
        BulletBody& body = *owner->body_;
        body.parts.push_back(&own);
        collider.body_ = &body;
        m.RebuildShape(body);
        return;
    }
    own.geometry = WorldBox(collider);
    own.hasGeometry = true;
    own.ResizeBox(own.geometry.halfExtents);
    m.ApplyLoneSettings(own);
    m.AddBody(own, ToBt(own.geometry.position, own.geometry.rotation));
    // Asleep until its transform moves: a collider that never moves (the ground) keeps nothing awake.
    own.rigid.forceActivationState(ISLAND_SLEEPING);
    collider.body_ = &own;
}

void PhysicsWorld::Unplace(Collider& collider) {
    BulletBody* body = collider.body_;
    if (!body) return;
    Impl& m = *impl_;
    m.tracker.Forget(collider);
    if (body == collider.own_.get()) {
        m.RemoveBody(*body);
    } else {
        auto& parts = body->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), collider.own_.get()), parts.end());
        m.RebuildShape(*body);
    }
    collider.own_->hasGeometry = false;
    collider.body_ = nullptr;
    collider.attached_ = nullptr;
}

void PhysicsWorld::ReplaceCollidersUnder(GameObject& root) {
    Impl& m = *impl_;
    root.GetComponentsInChildren<Collider>(m.colliderScratch);
    for (Collider* c : m.colliderScratch)
        if (c->body_ && c->world_ == this && c->attached_ != OwnerOf(*c)) {
            Unplace(*c);
            Place(*c);
        }
}

// ---------------------------------------------------------------------------------------------------------------
// Rigid bodies

void PhysicsWorld::EnterRigidBody(RigidBody& rb) {
    if (rb.inWorld()) return;
    Impl& m = *impl_;
    rb.world_ = this;
    if (!rb.body_) {
        rb.body_ = std::make_unique<BulletBody>(rb.gameObject());
        rb.body_->rigidBody = &rb;
    }
    BulletBody& b = *rb.body_;
    const glm::vec3 velocity = rb.velocity_;
    const glm::vec3 spin = rb.angularVelocity_;
    b.parts.clear();
    b.rigid.setCollisionShape(&BulletBody::NoShape());
    b.offset.setIdentity();
    m.ApplySettings(b);
    m.AddBody(b, m.ObjectPose(b));
    if (!rb.isKinematic()) {
        b.rigid.setLinearVelocity(ToBt(velocity));
        b.rigid.setAngularVelocity(ToBt(spin));
    }
    m.PlaceRigidBodyAtObject(b);
    // Colliders at and below it that are in the world already now belong to it (solid ones join its shape).
    ReplaceCollidersUnder(rb.gameObject());
    UpdateJointsOf(rb);
}

void PhysicsWorld::LeaveRigidBody(RigidBody& rb) {
    if (!rb.inWorld()) {
        rb.world_ = nullptr;
        return;
    }
    Impl& m = *impl_;
    BulletBody& b = *rb.body_;
    DropJointsOf(rb);
    // The parts lose their body; those still live find their next owner below.
    std::vector<Collider*>& orphans = m.colliderScratch;
    orphans.clear();
    for (BulletBody* part : b.parts) {
        Collider& c = *part->collider;
        m.tracker.Forget(c);
        c.body_ = nullptr;
        c.attached_ = nullptr;
        c.world_ = nullptr;
        part->hasGeometry = false;
        orphans.push_back(&c);
    }
    b.parts.clear();
    m.RemoveBody(b);
    b.rigid.setCollisionShape(&BulletBody::NoShape());
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    rb.world_ = nullptr;
    rb.velocity_ = glm::vec3(0.0f);
    rb.angularVelocity_ = glm::vec3(0.0f);
    for (Collider* c : orphans)
        if (c->isLive() && c->gameObject().activeInHierarchy()) {
            c->world_ = this;
            Place(*c);
        }
    // Lone triggers were attached to it: each looks for its next rigid body, or forgets this one if it is going too
    // (the body may be destroyed, so no pointer to it may stay behind).
    orphans.clear();
    for (BulletBody* lone : m.bodies)
        if (lone->collider && lone->collider->attached_ == &rb) orphans.push_back(lone->collider);
    for (Collider* c : orphans) {
        Unplace(*c);
        if (c->isLive() && c->gameObject().activeInHierarchy())
            Place(*c);
        else
            c->world_ = nullptr;
    }
}

void PhysicsWorld::RigidBodyChanged(RigidBody& rb) {
    if (!rb.inWorld()) return;
    impl_->ApplySettings(*rb.body_);
    UpdateJointsOf(rb);
}

// ---------------------------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::EnterJoint(Joint& joint) {
    Impl& m = *impl_;
    if (joint.world_ != this) {
        joint.world_ = this;
        m.joints.push_back(&joint);
    }
    UpdateJoint(joint);
}

void PhysicsWorld::LeaveJoint(Joint& joint) {
    Impl& m = *impl_;
    RemoveConstraint(joint);
    m.joints.erase(std::remove(m.joints.begin(), m.joints.end(), &joint), m.joints.end());
    joint.world_ = nullptr;
}

void PhysicsWorld::UpdateJoint(Joint& joint) {
    RigidBody* own = joint.alive() ? joint.gameObject().GetComponent<RigidBody>() : nullptr;
    RigidBody* other = joint.connectedBody_.get();
    const bool otherLost = joint.hasConnectedBody_ && !other;  // destroyed: the joint goes, it is not tied to the world
    const bool bothIn = joint.isLive() && own && own->inWorld() && own->world_ == this && !otherLost &&
                        (!other || (other != own && other->inWorld() && other->world_ == this));
    // Two kinematic bodies have nothing to solve: the joint waits out of the solver, costing nothing.
    const bool acting = bothIn && (own->body_->dynamic() || (other && other->body_->dynamic()));
    if (!acting) {
        RemoveConstraint(joint);
        return;
    }
    if (joint.constraint_) return;
    Impl& m = *impl_;
    // Frames from the poses as they are now: sync both bodies with their transforms first.
    m.SyncBody(*own->body_, true);
    if (other) m.SyncBody(*other->body_, true);
    joint.constraint_ = joint.MakeConstraint(*own->body_, other ? other->body_.get() : nullptr);
    joint.constraint_->acting = true;
    m.world.addConstraint(joint.constraint_->constraint.get(), !joint.enableCollision_);
    ++m.actingJoints;
}

void PhysicsWorld::UpdateJointsOf(const RigidBody& body) {
    const BulletBody* b = body.body_.get();
    for (std::size_t i = 0; i < impl_->joints.size(); ++i) {
        Joint& j = *impl_->joints[i];
        // The joint's own body is the one on its object; comparing objects keeps this cheap with hundreds of bones.
        const bool involved = &j.gameObject() == &body.gameObject() || j.connectedBody_.get() == &body ||
                              (j.constraint_ && (j.constraint_->body == b || j.constraint_->connected == b));
        if (involved) UpdateJoint(j);
    }
}

void PhysicsWorld::DropJointsOf(const RigidBody& body) {
    const BulletBody* b = body.body_.get();
    for (Joint* j : impl_->joints)
        if (j->constraint_ && (j->constraint_->body == b || j->constraint_->connected == b)) RemoveConstraint(*j);
}

void PhysicsWorld::RemoveConstraint(Joint& joint) {
    if (!joint.constraint_) return;
    btTypedConstraint& c = *joint.constraint_->constraint;
    // A body that hung still on the joint is asleep; without the joint it must fall.
    c.getRigidBodyA().activate(true);
    c.getRigidBodyB().activate(true);
    impl_->world.removeConstraint(&c);
    joint.constraint_.reset();
    --impl_->actingJoints;
}

}  // namespace engine
