#include "engine/render/TrailRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

// A trail sits on a child of the object that moves (the arrow's root, which physics draws along its last step), and
// nothing else reads the child's world pose. Its drawn position is Transform::drawnPosition, worked out the same way
// term for term: the child's world position as the world matrix refresh composes it (the parent's columns times the
// local position, plus the parent's translation), carried along the parent's drawn motion. Asking the child itself
// would refresh its whole world matrix and rotation every frame for that one column. Any other arrangement asks
// the transform.
glm::vec3 TrailRenderer::DrawnPoint() const {
    const Transform& here = transform();
    const Transform* mover = here.parent();
    if (here.drawnMotion() || !mover || !mover->drawnMotion()) return here.drawnPosition();
    const glm::mat4& parentWorld = mover->localToWorldMatrix();
    const glm::vec3 local = here.localPosition();
    const glm::vec3 standing = glm::vec3(parentWorld[0]) * local.x + glm::vec3(parentWorld[1]) * local.y +
                               glm::vec3(parentWorld[2]) * local.z + glm::vec3(parentWorld[3]);

    const DrawnMotion& motion = *mover->drawnMotion();
    const glm::vec3 p = mover->position();
    const glm::quat q = mover->rotation();
    const float blend = motion.blend;
    const glm::vec3 drawnP = p == motion.toPosition ? glm::mix(motion.fromPosition, p, blend) : p;
    const glm::quat drawnQ = q == motion.toRotation ? glm::slerp(motion.fromRotation, q, blend) : q;
    if (drawnP == p && drawnQ == q) return standing;
    const glm::quat turn = drawnQ == q ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : glm::normalize(drawnQ * glm::inverse(q));
    return drawnP + turn * (standing - p);
}

}  // namespace engine
