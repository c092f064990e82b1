/*
 * Blends two camera states field by field; t is not clamped, so callers keep it in [0, 1].
 */
#include "engine/camera/CameraState.h"

namespace engine {

CameraState BlendCameraStates(const CameraState& from, const CameraState& to, float t) {
    CameraState blended;
    blended.position = glm::mix(from.position, to.position, t);
    // Normalizing removes rounding error that would otherwise distort vectors rotated by it.
    blended.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
    blended.lens.fieldOfView = glm::mix(from.lens.fieldOfView, to.lens.fieldOfView, t);
    blended.lens.orthographicSize = glm::mix(from.lens.orthographicSize, to.lens.orthographicSize, t);
    return blended;
}

}  // namespace engine
