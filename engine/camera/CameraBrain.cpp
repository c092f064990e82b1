#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

/// Smoothstep: starts and ends at rest, exactly 0.5 at half time.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void CameraBrain::OnEnable() {
    system_ = scene().AddSystem(FramePhase::Camera, [this](float dt) { PlaceCamera(dt); });
}

void CameraBrain::OnDisable() {
    scene().RemoveSystem(system_);
    system_ = 0;
}

VirtualCamera* CameraBrain::PickLiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : VirtualCamera::allCameras()) {
        if (&candidate->scene() != &scene()) continue;
        if (!best || candidate->Priority() > best->Priority() ||
            (candidate->Priority() == best->Priority() && candidate->prioritySerial() > best->prioritySerial()))
            best = candidate;
    }
    return best;
}

CameraState CameraBrain::CurrentState(const Camera& camera) const {
    CameraState state;
    state.position = camera.transform().position();
    state.rotation = camera.transform().rotation();
    state.lens.fieldOfView = camera.fieldOfView();
    state.lens.orthographicSize = camera.orthographicSize();
    return state;
}

void CameraBrain::Apply(Camera& camera, const CameraState& state) {
    camera.transform().SetPositionAndRotation(state.position, state.rotation);
    camera.SetFieldOfView(state.lens.fieldOfView);
    camera.SetOrthographicSize(state.lens.orthographicSize);
}

void CameraBrain::SwitchTo(VirtualCamera& next, const Camera& camera) {
    // The first camera is cut to; any later change blends from wherever the engine camera is now, which also
    // covers a change in the middle of a blend and a live camera that was destroyed.
    live_ = &next;
    blending_ = placed_ && defaultBlend_ > 0.0f;
    blendFrom_ = CurrentState(camera);
    blendElapsed_ = 0.0;
    blendDuration_ = defaultBlend_;
}

CameraState CameraBrain::AdvanceBlend(const CameraState& target, float dt) {
    if (!blending_) return target;
    blendElapsed_ += dt;
    // Within a hundred-thousandth of a second counts as arrived, so 60 frames of 1/60 s end a 1 s blend.
    if (blendElapsed_ >= blendDuration_ - 1e-5) {
        blending_ = false;
        return target;
    }
    const float t = static_cast<float>(blendElapsed_ / blendDuration_);
    return BlendCameraStates(blendFrom_, target, EaseInOut(t));
}

void CameraBrain::PlaceCamera(float dt) {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera && !warnedNoCamera_) {
        Log::Error("CameraBrain on '{}' has no Camera on its object: nothing to place", gameObject().name());
        warnedNoCamera_ = true;
    }
    VirtualCamera* next = PickLiveCamera();
    if (!camera || !next) {
        live_ = next;
        blending_ = false;
        return;
    }
    if (next != live_.get()) SwitchTo(*next, *camera);
    placed_ = true;
    Apply(*camera, AdvanceBlend(next->State(), dt));
}

}  // namespace engine
