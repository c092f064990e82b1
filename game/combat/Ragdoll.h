#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class RigidBody;
}  // namespace engine

/// Switches an archer between its animated state and a physical ragdoll. On: the animator stops, the rig goes away,
/// the body turns gray and every bone falls under gravity with a push of 7 to 13 m/s backwards and up to 5 m/s to
/// either side. Off: animated again, in the original material, the bones kinematic and back in their rest pose.
///
/// While the archer is alive its bones cannot move or be hit, so they are kept out of the physics world (bodies and
/// colliders disabled) and cost nothing there; switching the ragdoll on brings them in, switching it off takes them
/// out again.
class Ragdoll : public engine::Component {
public:
    /// The archer's animator; disabled while the ragdoll is on.
    engine::Animator* animator = nullptr;
    /// Deactivated while the ragdoll is on, active otherwise.
    engine::GameObject* rig = nullptr;
    /// The archer's body mesh: its material is swapped, and its transform gives the push directions.
    engine::MeshRenderer* meshRenderer = nullptr;
    /// The rest of the body's renderers that wear `original` and turn gray along with `meshRenderer`.
    std::vector<engine::MeshRenderer*> bodyRenderers;
    /// The body's normal material, and its material while the ragdoll is on.
    engine::Material* original = nullptr;
    engine::Material* gray = nullptr;
    /// The ragdoll's bodies, in the order they are pushed.
    std::vector<engine::RigidBody*> ragdollPart;
    /// The bones' colliders, in the world only while the ragdoll is on.
    std::vector<engine::Collider*> ragdollColliders;

    /// Keeps the rest pose of every bone, so that an archer that fell comes back standing.
    void Awake() override;

    /// True switches the ragdoll on, false off; either way repeats the whole procedure, random pushes included.
    void ChangeRagdoll(bool ragdollState);

private:
    struct RestPose {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<RestPose> restPoses;
};
