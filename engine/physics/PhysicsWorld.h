#pragma once
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Scene;
class Collider;
class RigidBody;
class Joint;
class GameObject;
struct BulletWorld;

/// The Bullet world of one scene. Made by `Attach` (or by the first collider, rigid body or joint that becomes live
/// in the scene) and owned by the scene as one of its services, so it lives as long as the scene, past the last
/// collider; it steps in the scene's Physics phase.
///
/// Every frame it adds the frame's duration to an accumulator and runs one fixed step of kFixedStep seconds for
/// each whole step the accumulator holds, at most kMaxStepsPerFrame (the rest is dropped so a slow frame cannot
/// snowball). At 1/60 s frames that is a step on five frames out of six. One step:
///   1 kinematic bodies and static colliders take the world pose of their transforms (and their boxes' sizes);
///     dynamic bodies whose transform was set since the last step are teleported there;
///   2 Bullet steps (gravity, contacts, joints, continuous collision);
///   3 dynamic bodies write their world pose to their transforms, parents before children;
///   4 `OnCollisionEnter` for every pair of solid colliders that touches now and did not at the previous step, to
///     both colliders' objects (and to each one's rigid body object when that is another object), then
///     `OnTriggerExit` for every trigger overlap that ended, to both sides, each given the other's collider.
/// Drawing: frames come more often than steps, so between steps every dynamic body that moved in the last step is
/// drawn along that step's move (Transform::drawnMatrix), as far along it as the accumulator is towards the next
/// step: it moves on screen every frame, one step behind the simulation. The transforms keep the stepped poses,
/// which is all the game logic reads.
/// Contacts need a dynamic body on one side: kinematic and static colliders do not touch each other. A trigger
/// overlap needs a rigid body (dynamic or kinematic) on one side. Pairs on layers that do not collide
/// (PhysicsLayers) never touch; a layer changed at run time counts from the next step. A collider that leaves the
/// world (deactivated, disabled) ends its pairs silently; touching again after it comes back is a new contact.
class PhysicsWorld {
public:
    /// Seconds of game time per physics step.
    static constexpr float kFixedStep = 0.02f;
    /// Most steps one frame may run.
    static constexpr int kMaxStepsPerFrame = 5;
    /// Colliders closer than this, in metres, count as touching.
    static constexpr float kContactOffset = 0.01f;

    /// The scene's world, made and hooked into the scene's Physics phase on first use.
    static PhysicsWorld& Attach(Scene& scene);
    /// The scene's world, or nullptr when none was made yet.
    static PhysicsWorld* Find(const Scene& scene);

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Feeds `dt` seconds of game time to the accumulator and runs the steps that became due (the scene calls this).
    void Advance(float dt);
    /// Casts a ray against this world; see Physics::Raycast.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                 TriggerQuery triggers = TriggerQuery::UseGlobal);

    Scene& scene() const { return scene_; }
    /// Fixed steps run so far.
    int stepCount() const { return stepCount_; }
    /// Wall-clock seconds spent inside Bullet's own step (stepSimulation) so far: what a frame costs at the least,
    /// against which benchmarks weigh the whole frame.
    double bulletStepSeconds() const { return bulletStepSeconds_; }
    /// Bullet bodies in the world now (rigid bodies plus stand-alone colliders and triggers).
    int bodyCount() const;
    /// Joints acting now.
    int jointCount() const;
    /// Collider pairs touching or overlapping after the last step.
    int touchingPairCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class Joint;


    explicit PhysicsWorld(Scene& scene);
    void Step();
    void DispatchEvents();

    // Where colliders live: in their rigid body's shape, or on their own.
    RigidBody* OwnerOf(const Collider& collider) const;
    void Place(Collider& collider);
    void Unplace(Collider& collider);
    void ReplaceCollidersUnder(GameObject& root);
    // Joints act while both bodies are in the world and one of them is dynamic.
    void UpdateJoint(Joint& joint);
    void UpdateJointsOf(const RigidBody& body);
    void DropJointsOf(const RigidBody& body);
    void RemoveConstraint(Joint& joint);

    // Called by the components as they become live or stop being live, or change what they are.
    void EnterCollider(Collider& collider);
    void LeaveCollider(Collider& collider);
    void EnterRigidBody(RigidBody& body);
    void LeaveRigidBody(RigidBody& body);
    void RigidBodyChanged(RigidBody& body);
    void EnterJoint(Joint& joint);
    void LeaveJoint(Joint& joint);

    Scene& scene_;
    std::unique_ptr<BulletWorld> impl_;
    double accumulator_ = 0.0;
    double bulletStepSeconds_ = 0.0;
    int stepCount_ = 0;
};

}  // namespace engine
