#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct BulletBody;
struct JointConstraint;

/// Base of the joints: ties the RigidBody on this object to a connected body (or, without one, to its place in the
/// world) at an anchor. The joint acts while it is live and both bodies are in the world; it is dropped as soon as
/// either leaves and made again when both are back. The frame on the connected body is taken from the poses at the
/// moment the joint starts acting (also each time both bodies stop being kinematic), so it holds the bodies as they
/// stand then, e.g. a ragdoll in the animated pose it dies in.
class Joint : public Component {
public:
    ~Joint() override;

    RigidBody* connectedBody() const { return connectedBody_.get(); }
    /// The other body; nullptr ties this body to the world.
    void SetConnectedBody(RigidBody* body);
    glm::vec3 anchor() const { return anchor_; }
    /// Anchor in this object's local space, in metres before scale.
    void SetAnchor(glm::vec3 localPoint);
    glm::vec3 axis() const { return axis_; }
    /// Main axis in this object's local space: the twist axis of a character joint, the hinge axis of a hinge.
    void SetAxis(glm::vec3 localAxis);
    bool enableCollision() const { return enableCollision_; }
    /// Whether the two joined bodies may still collide with each other (off by default).
    void SetEnableCollision(bool enable);
    /// True while the joint is in the world and acting on its bodies.
    bool isConnected() const;

    /// Starts acting once both bodies are in the world (component callback).
    void OnEnable() override;
    /// Stops acting and wakes both bodies (component callback).
    void OnDisable() override;

protected:
    Joint();
    /// Remakes the joint if it is acting, so new settings take effect.
    void Rebuild();

private:
    friend class PhysicsWorld;
    /// Builds the Bullet constraint into `joint` (JointConstraint::Emplace) from the bodies' poses as they stand:
    /// this body's frame and the connected body's, or the world's.
    virtual void BuildConstraint(JointConstraint& joint, BulletBody& body, BulletBody* connected) const = 0;

    Ref<RigidBody> connectedBody_;
    bool hasConnectedBody_ =
        false;  // set to a body: when that body is destroyed the joint goes, it is not tied to the world
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    std::unique_ptr<JointConstraint> constraint_;  // made once both bodies exist, kept while the joint waits
    PhysicsWorld* world_ = nullptr;  // set while live
};

}  // namespace engine
