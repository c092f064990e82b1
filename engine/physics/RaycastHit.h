#pragma once
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class Transform;

/// The nearest thing a ray cast met.
struct RaycastHit {
    /// The collider hit.
    Collider* collider = nullptr;
    /// The rigid body that collider moves with, or nullptr.
    RigidBody* rigidbody = nullptr;
    /// The rigid body's transform, or the collider's own when it has no rigid body.
    Transform* transform = nullptr;
    /// World point of the hit, in metres.
    glm::vec3 point{0.0f};
    /// Unit world normal of the surface at the hit.
    glm::vec3 normal{0.0f};
    /// Metres from the ray's origin to the hit.
    float distance = 0.0f;
};

}  // namespace engine
