#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BulletBody;

/// A rigid body. Its shape is made of the solid colliders on its object and below it (down to the next RigidBody):
/// one box makes a plain box body, several make a compound body. It is in the world while it is live.
///
/// Dynamic (the default): moved by the simulation, which writes its world pose to the transform after every step;
/// setting the transform meanwhile teleports it. Kinematic: takes the world pose of its transform before every step,
/// even under a moving parent, and pushes dynamic bodies without being pushed. Properties set while the body is out
/// of the world are kept and applied when it enters. It is on its object's layer (its child colliders with it).
/// Velocities, forces and impulses that are not finite are refused with a logged error, the body going on as before.
class RigidBody : public Component {
public:
    /// Motion per step, in metres, above which a body with continuous collision sweeps its path.
    static constexpr float kCcdMotionThreshold = 0.05f;
    /// Radius, in metres, of the sphere swept along that path.
    static constexpr float kCcdSweptSphereRadius = 0.04f;

    RigidBody();
    ~RigidBody() override;

    /// Linear velocity in metres per second (a kinematic body reports the speed its transform moves at).
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 metresPerSecond);
    /// Angular velocity in radians per second, world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);

    bool useGravity() const { return useGravity_; }
    /// Whether world gravity pulls this body (on by default).
    void SetUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    /// Kinematic bodies follow their transform; dynamic ones are simulated. Takes effect at once.
    void SetKinematic(bool kinematic);
    bool continuousCollision() const { return continuous_; }
    /// Sweeps fast motion (above kCcdMotionThreshold per step) so thin, fast bodies such as arrows do not tunnel.
    void SetContinuousCollision(bool continuous);

    float mass() const { return mass_; }
    /// Mass in kilograms (1 by default); values below 0.0001 (or not finite) become 0.0001.
    void SetMass(float kilograms);
    float drag() const { return drag_; }
    /// Linear damping as a fraction of velocity lost per second, 0 … 1 (0 by default).
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    /// Angular damping as a fraction lost per second, 0 … 1 (0.05 by default).
    void SetAngularDrag(float drag);

    /// Adds a force in newtons, applied at the centre of mass during the next step. Dynamic bodies in the world only.
    void AddForce(glm::vec3 newtons);
    /// Adds an impulse in newton seconds at the centre of mass: an instant change of velocity by impulse / mass.
    void AddImpulse(glm::vec3 newtonSeconds);
    /// Adds a torque in newton metres for the next step.
    void AddTorque(glm::vec3 newtonMetres);

    /// Puts a dynamic body to sleep (at rest until touched or woken).
    void Sleep();
    /// Lets a sleeping body move again from the next step, as a touch would.
    void WakeUp();
    /// A dynamic body in the world that is resting asleep.
    bool IsSleeping() const;
    /// True while the body is simulated.
    bool inWorld() const;

    /// Makes its Bullet body ahead of time: a ragdoll's bones come alive without allocating (component callback).
    void Awake() override;
    /// Enters the world at its transform's pose, taking its colliders along (component callback).
    void OnEnable() override;
    /// Leaves the world at rest; its colliders fall back to the next body or stand alone (component callback).
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<BulletBody> body_;  // made when first live, kept for the next time
    PhysicsWorld* world_ = nullptr;     // set while in the world
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
};

}  // namespace engine
