#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

/// Sits on the engine camera and hands it to the archers' health-bar canvases when the battle starts.
class CameraManager : public engine::Component {
public:
    /// The engine camera on this object (taken when created).
    engine::Camera* mainCamera = nullptr;

    /// Takes the camera on its own object.
    void Awake() override;
    /// Listens to the level start.
    void OnEnable() override;

    /// Raises OnHealthBarCameraReference with the camera.
    void LevelStart();

private:
};
