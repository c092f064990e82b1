#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: centre and size in its object's local space, scaled by the object's world (lossy) scale.
/// Changes to centre, size or scale take effect at the next physics step.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    glm::vec3 center() const { return center_; }
    /// Centre of the box in the object's local space, in metres before scale.
    void SetCenter(glm::vec3 center) {
        center_ = center;
        BoxChanged();
    }
    glm::vec3 size() const { return size_; }
    /// Full edge lengths in the object's local space, in metres before scale (1 × 1 × 1 by default).
    void SetSize(glm::vec3 size) {
        size_ = size;
        BoxChanged();
    }

    glm::vec3 boxCenter() const override { return center_; }
    glm::vec3 boxSize() const override { return size_; }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
