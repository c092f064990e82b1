#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

/// Sits on an archer and gives its world-space health-bar canvas the camera published at the battle start.
class CameraReferance : public engine::Component {
public:
    /// The world-space canvas whose rendering camera is set.
    engine::Canvas* healthBarCanvas = nullptr;

    /// Listens to the published camera.
    void OnEnable() override;

    /// Makes `mainCamera` the camera that renders the health-bar canvas.
    void SetCameraReference(engine::Camera* mainCamera);

private:
};
