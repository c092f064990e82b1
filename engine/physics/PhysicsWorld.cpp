#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletWorld.h"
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


}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Life of the world

PhysicsWorld& PhysicsWorld::Attach(Scene& scene) {
    if (PhysicsWorld* existing = Find(scene)) return *existing;
    // The scene owns the world as a service: it goes when the scene drops its services, after every object is gone
    // (so every collider has left it); the system never runs after that.
    PhysicsWorld* world = &scene.AddService(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(scene)));
    scene.AddSystem(FramePhase::Physics, [world](float dt) { world->Advance(dt); });
    return *world;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) { return scene.FindService<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<BulletWorld>()) {}

PhysicsWorld::~PhysicsWorld() {
    BulletWorld& m = *impl_;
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
    BulletWorld& m = *impl_;
    if (Physics::gravity() != m.gravity) m.SetGravity(Physics::gravity());
    m.SyncForStep();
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
    BulletWorld& m = *impl_;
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
    BulletWorld& m = *impl_;
    m.SyncForQuery();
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
    BulletWorld& m = *impl_;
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
    BulletWorld& m = *impl_;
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
    BulletWorld& m = *impl_;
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
    BulletWorld& m = *impl_;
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
    b.SetOffset(btTransform::getIdentity());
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
    BulletWorld& m = *impl_;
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
    BulletWorld& m = *impl_;
    if (joint.world_ != this) {
        joint.world_ = this;
        m.joints.push_back(&joint);
    }
    UpdateJoint(joint);
}

void PhysicsWorld::LeaveJoint(Joint& joint) {
    BulletWorld& m = *impl_;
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
        // Made now, while nothing happens, so that the frame the joint starts acting in allocates nothing.
        if (!joint.constraint_ && joint.isLive() && own && own->body_ && !otherLost && (!other || other->body_)) {
            joint.constraint_ = std::make_unique<JointConstraint>();
            joint.BuildConstraint(*joint.constraint_, *own->body_, other ? other->body_.get() : nullptr);
        }
        return;
    }
    if (joint.isConnected()) return;
    BulletWorld& m = *impl_;
    // Frames from the poses as they are now: sync both bodies with their transforms first.
    m.SyncBody(*own->body_, true);
    if (other) m.SyncBody(*other->body_, true);
    if (!joint.constraint_) joint.constraint_ = std::make_unique<JointConstraint>();
    joint.BuildConstraint(*joint.constraint_, *own->body_, other ? other->body_.get() : nullptr);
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
                              (j.isConnected() && (j.constraint_->body == b || j.constraint_->connected == b));
        if (involved) UpdateJoint(j);
    }
}

void PhysicsWorld::DropJointsOf(const RigidBody& body) {
    const BulletBody* b = body.body_.get();
    for (Joint* j : impl_->joints)
        if (j->isConnected() && (j->constraint_->body == b || j->constraint_->connected == b)) RemoveConstraint(*j);
}

void PhysicsWorld::RemoveConstraint(Joint& joint) {
    if (!joint.isConnected()) return;
    btTypedConstraint& c = *joint.constraint_->constraint;
    // A body that hung still on the joint is asleep; without the joint it must fall.
    c.getRigidBodyA().activate(true);
    c.getRigidBodyB().activate(true);
    impl_->world.removeConstraint(&c);
    joint.constraint_->acting = false;  // kept, to be built again in place when the joint acts next
    --impl_->actingJoints;
}

}  // namespace engine
