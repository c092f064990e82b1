#pragma once
#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class Camera;
class VirtualCamera;

/// Drives the engine Camera on the same object from the virtual cameras of its scene.
///
/// Every frame, in the camera phase (after LateUpdate), the live virtual camera with the highest priority becomes
/// the live one (ties: the one that became live or was given its priority last). When the live camera changes,
/// the engine camera blends from the pose and lens it has at that moment to the new camera's state with an ease
/// in-out over the default blend; the very first live camera is cut to. With no virtual camera live the engine
/// camera stays where it is.
class CameraBrain : public Component {
public:
    /// The virtual camera the engine camera follows now, or nullptr.
    VirtualCamera* LiveCamera() const { return live_.get(); }
    /// True while a blend between two virtual cameras is running.
    bool IsBlending() const { return blending_; }
    /// Length of a blend in seconds of game time (a running blend keeps its own); 0 cuts. Usually 1.
    float defaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(float seconds) { defaultBlend_ = seconds; }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// One camera-phase step of dt game seconds.
    void PlaceCamera(float dt);
    /// The virtual camera that should be live now, or nullptr.
    VirtualCamera* PickLiveCamera() const;
    /// Makes `next` live, starting a blend from the engine camera's current state (or a cut).
    void SwitchTo(VirtualCamera& next, const Camera& camera);
    /// Runs the blend on by dt seconds and returns the state to place; the target itself when not blending.
    CameraState AdvanceBlend(const CameraState& target, float dt);
    /// The engine camera's current pose and lens.
    CameraState CurrentState(const Camera& camera) const;
    void Apply(Camera& camera, const CameraState& state);

    Ref<VirtualCamera> live_;
    CameraState blendFrom_;
    double blendElapsed_ = 0.0;  // double, so a long blend made of many small frames does not drift
    double blendDuration_ = 1.0; // the default blend when this blend started
    float defaultBlend_ = 1.0f;
    bool blending_ = false;
    bool placed_ = false;
    bool warnedNoCamera_ = false;  // the engine camera has been placed from a virtual camera at least once
    SystemId system_ = 0;
};

}  // namespace engine
