#include "engine/render/TrailRenderer.h"

namespace engine {

// A trail sits on a child of the object that moves (the arrow's root, which physics draws along its last step), and
// nothing else reads the child's world pose: asking for its drawn position would refresh its whole world matrix and
// rotation every frame for that one column.
glm::vec3 TrailRenderer::DrawnPoint() const {
    const Transform& here = transform();
    return here.drawnPositionOf(here.positionFromParent());
}

}  // namespace engine
