/*
 * Holds one rigid body's settings and passes them to Bullet while the body is in a world. Mass,
 * drag, gravity, kinematic and continuous settings are stored first, then PhysicsWorld is told
 * through RigidBodyChanged when world_ is set; velocities are stored and written straight to
 * Bullet. Forces, impulses and torques are not stored, so one given out of the world or to a
 * kinematic body is lost.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Bullet takes a mass of zero to mean a static body, so the mass has to stay above zero.
constexpr float kMinMass = 1e-4f;

// A NaN or infinite vector would poison the body and, through it, its transform; refuse it where it comes in.
bool Finite(glm::vec3 v, const char* what, const RigidBody& body) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::Error("RigidBody on \"{}\": {} ({}, {}, {}) is not finite; ignored", body.gameObject().name(), what, v.x, v.y,
               v.z);
    return false;
}

}  // namespace

RigidBody::RigidBody() = default;

// Bullet's world holds plain pointers to its bodies, so a body destroyed while live has to leave
// before body_ is freed.
RigidBody::~RigidBody() {
    if (world_) world_->LeaveRigidBody(*this);
}

void RigidBody::Awake() {
    // A repeated call keeps the Bullet body it has: replacing it would free one that the world may
    // still point to.
    if (body_) return;
    body_ = std::make_unique<BulletBody>(gameObject());
    body_->rigidBody = this;
    body_->parts.reserve(4);  // the colliders it gathers, one or a few
}

void RigidBody::OnEnable() { PhysicsWorld::Attach(scene()).EnterRigidBody(*this); }

void RigidBody::OnDisable() {
    if (world_) world_->LeaveRigidBody(*this);
}

bool RigidBody::inWorld() const { return body_ && body_->inWorld(); }

glm::vec3 RigidBody::velocity() const { return inWorld() ? ToGlm(body_->rigid.getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(glm::vec3 metresPerSecond) {
    if (!Finite(metresPerSecond, "velocity", *this)) return;
    velocity_ = metresPerSecond;
    // A kinematic body's speed comes from its transform's motion; what is set here waits for it to turn dynamic.
    if (inWorld() && !kinematic_) {
        body_->rigid.setLinearVelocity(ToBt(metresPerSecond));
        // Bullet does not move sleeping bodies, so without this a resting body would ignore its
        // new velocity.
        body_->rigid.activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    return inWorld() ? ToGlm(body_->rigid.getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
    if (!Finite(radiansPerSecond, "angular velocity", *this)) return;
    angularVelocity_ = radiansPerSecond;
    if (inWorld() && !kinematic_) {
        body_->rigid.setAngularVelocity(ToBt(radiansPerSecond));
        body_->rigid.activate(true);
    }
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (world_) world_->RigidBodyChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Turning dynamic keeps the speed the transform was moving at; set a velocity afterwards to launch.
    if (world_) world_->RigidBodyChanged(*this);
}

void RigidBody::SetContinuousCollision(bool continuous) {
    if (continuous == continuous_) return;
    continuous_ = continuous;
    if (world_) world_->RigidBodyChanged(*this);
}

void RigidBody::SetMass(float kilograms) {
    // NaN fails the comparison, but infinity passes it and is caught only by isfinite. So 0, -5,
    // NaN and infinity all give 0.0001.
    mass_ = kilograms >= kMinMass && std::isfinite(kilograms) ? kilograms : kMinMass;
    if (world_) world_->RigidBodyChanged(*this);
}

void RigidBody::SetDrag(float drag) {
    // Finiteness is tested first because std::clamp would hand a NaN back. 1.5 becomes 1, while
    // infinity becomes 0, not 1.
    drag_ = std::isfinite(drag) ? std::clamp(drag, 0.0f, 1.0f) : 0.0f;
    if (world_) world_->RigidBodyChanged(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::clamp(drag, 0.0f, 1.0f) : 0.0f;
    if (world_) world_->RigidBodyChanged(*this);
}

void RigidBody::AddForce(glm::vec3 newtons) {
    if (!Finite(newtons, "force", *this)) return;
    if (!inWorld() || kinematic_) return;
    // Bullet sums the forces until the next step, so two calls before it add up.
    body_->rigid.applyCentralForce(ToBt(newtons));
    body_->rigid.activate(true);
}

void RigidBody::AddImpulse(glm::vec3 newtonSeconds) {
    if (!Finite(newtonSeconds, "impulse", *this)) return;
    if (!inWorld() || kinematic_) return;
    // The velocity changes within this call: 2 newton seconds on a 4 kg body add 0.5 m/s.
    body_->rigid.applyCentralImpulse(ToBt(newtonSeconds));
    body_->rigid.activate(true);
}

void RigidBody::AddTorque(glm::vec3 newtonMetres) {
    if (!Finite(newtonMetres, "torque", *this)) return;
    if (!inWorld() || kinematic_) return;
    body_->rigid.applyTorque(ToBt(newtonMetres));
    body_->rigid.activate(true);
}

void RigidBody::Sleep() {
    if (!inWorld() || kinematic_) return;
    btRigidBody& r = body_->rigid;
    // The speeds are cleared first, since a sleeping body keeps them and would carry on with them
    // when woken.
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (inWorld()) body_->rigid.activate(true);
}

bool RigidBody::IsSleeping() const {
    return inWorld() && !kinematic_ && body_->rigid.getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
