#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// The lens a virtual camera asks for; the brain blends it and hands it to the engine camera.
struct CameraLens {
    float fieldOfView = 60.0f;      ///< vertical, degrees (perspective)
    float orthographicSize = 5.0f;  ///< half height, world units (orthographic)
};

/// A camera pose and lens in world space: what a virtual camera wants and what the brain places.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    CameraLens lens;
};

/// Interpolates position, rotation (shortest arc) and lens; t = 0 gives `from`, t = 1 gives `to`.
CameraState BlendCameraStates(const CameraState& from, const CameraState& to, float t);

}  // namespace engine
