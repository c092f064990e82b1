#pragma once
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class Transform;

/// What an object touched, handed to `OnCollisionEnter`: the other side of a new touching pair and where they met.
/// Valid for the duration of the callback only.
class Collision {
public:
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object; compare its tag to tell what was hit.
    GameObject* gameObject = nullptr;
    /// The rigid body the other collider moves with, or nullptr for a static collider.
    RigidBody* rigidbody = nullptr;
    /// The other rigid body's transform, or the other collider's when it has none.
    Transform* transform = nullptr;
    /// A world point of the contact, in metres.
    glm::vec3 point{0.0f};
    /// Unit world normal of the contact, pointing from the other collider towards this one.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
