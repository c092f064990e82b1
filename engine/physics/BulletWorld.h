#pragma once
// Internal to engine/physics: Bullet's world and the lists that mirror it, behind PhysicsWorld. Works on BulletBody
// only; the components are PhysicsWorld's.
#include <utility>
#include <vector>

#include "engine/physics/BulletBody.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

class Joint;

/// Keeps broadphase pairs only for bodies that can ever meet.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Lets only bodies that interact now (layers included) collide.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

/// Bullet's world and our mirror of its bodies and joints.
struct BulletWorld {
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
    std::vector<BulletBody*> dynamicBodies;  // the dynamic bodies in the world as the current step began
    std::vector<std::pair<int, BulletBody*>> writeOrder;
    std::vector<BulletBody*> drawnMoving;  // bodies whose transforms are drawn along their last step's move
    glm::vec3 gravity{0.0f};

    BulletWorld();

    void SetGravity(glm::vec3 g);

    void ApplyGravity(BulletBody& b);

    /// Kind, mass, gravity, damping and continuous collision of a rigid body's body, from its component.
    void ApplySettings(BulletBody& b);

    /// A collider on its own: an immovable (kinematic) box that its transform carries, or a trigger volume.
    void ApplyLoneSettings(BulletBody& b);

    void AddBody(BulletBody& b, const btTransform& pose);

    void RemoveBody(BulletBody& b);

    /// A body resting on one that leaves must not hang in the air asleep.
    void WakeBodiesTouching(const BulletBody& b);

    btTransform ObjectPose(const BulletBody& b) const;

    /// Rebuilds a rigid body's shape from its parts: nothing, one box, or a compound of boxes.
    void RebuildShape(BulletBody& b);

    void PlaceRigidBodyAtObject(BulletBody& b);

    void PlaceRigidBodyAtObject(BulletBody& b, glm::vec3 position, glm::quat rotation);

    /// Step 1: bodies take what the scene did to their transforms since the last step.
    /// `forQuery`: a ray cast follows, so bounds must be right now (a step refreshes awake bodies' bounds itself).
    void SyncBody(BulletBody& b, bool forQuery);

    bool SyncParts(BulletBody& b);

    /// Step 1 for every body, and the list of dynamic bodies with which of them may move in the coming step: those
    /// awake now (a body that falls asleep during the step still made its last move in it). Sleeping ones that a
    /// contact wakes are awake after the step.
    void SyncForStep();

    /// Every body takes its transform now, bounds included: a query reads them next.
    void SyncForQuery();

    /// Step 3: dynamic bodies write their world pose, parents before children so each write sticks.
    void WriteDynamicPoses();

    /// Between steps a moving body is drawn along its last step's move, from where the step began to where it
    /// ended, so it moves on screen every frame; its transform keeps the stepped pose for the game.
    void StartDrawnMotion(BulletBody& b, glm::vec3 fromPosition, glm::quat fromRotation);

    /// The body is drawn where its transform is again; `unlist` also takes it off the list of moving bodies.
    void StopDrawnMotion(BulletBody& b, bool unlist = true);

    /// How far the frame has come from the last step towards the next one, 0 … 1.
    void SetDrawnBlend(float blend);

    /// Step 4: every collider pair closer than the contact offset, handed to the tracker.
    void CollectContacts();
};

}  // namespace engine
