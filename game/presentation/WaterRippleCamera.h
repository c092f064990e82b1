#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

/// Sits on a camera and feeds the water's material with where the camera is and how much an orthographic view of
/// it covers, so the ripples follow the view.
class WaterRippleCamera : public engine::Component {
public:
    /// Vector property of the water material: the camera's world position (x, y, z, 0), metres.
    static constexpr const char* CAM_POSITION = "_CamPosition";
    /// Float property of the water material: the camera's orthographic half height, metres.
    static constexpr const char* ORTHOGRAPHIC_CAM_SIZE = "_OrthographicCamSize";

    /// The engine camera on this object (taken when created).
    engine::Camera* cam = nullptr;
    /// The renderer of the water plane, whose shared material is written.
    engine::MeshRenderer* waterPlane = nullptr;

    /// Takes the camera on its own object.
    void Awake() override;
    /// Writes the camera's position and orthographic size into the water material.
    void Update() override;
};
