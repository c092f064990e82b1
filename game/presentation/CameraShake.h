#pragma once
#include "engine/scene/Component.h"

namespace engine {
class CameraNoise;
class VirtualCamera;
}  // namespace engine

/// Sits on a virtual camera's object and gives it a short noise burst on every arrow impact while it is the live
/// camera (priority 1). Needs a VirtualCamera with a noise stage on the same object; without one it stays still.
class CameraShake : public engine::Component {
public:
    /// Noise amplitude gain during a shake.
    static constexpr float SHAKE_GAIN = 0.35f;
    /// Seconds a shake lasts; a new impact starts the time again.
    static constexpr float SHAKE_SECONDS = 0.65f;
    /// The priority that marks the live camera.
    static constexpr int LIVE_PRIORITY = 1;

    /// Takes the camera and its noise stage on this object, silences the noise and listens to impacts.
    void OnEnable() override;
    /// Counts the shake down in game time and silences the noise when it runs out.
    void Update() override;

    /// Shakes this camera (gain SHAKE_GAIN for SHAKE_SECONDS) if it is the live one.
    void ShakeCamera();

    /// Seconds of shake left; 0 or less when still.
    float ShakeTimer() const { return shakeTimer; }

private:
    engine::VirtualCamera* currentVitrualCamera = nullptr;
    engine::CameraNoise* currentShakeCamera = nullptr;
    float shakeTimer = 0.0f;
};
