#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

/// A rotation whose forward is `direction`, with up as close to world up as possible.
glm::quat LookRotation(glm::vec3 direction) {
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight up or down: world up gives no right axis, so let the top of the view point to world forward.
    if (glm::length(glm::cross(up, forward)) < 1e-6f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

void VirtualCamera::SetPriority(int priority) {
    priority_ = priority;
    StampSerial();
}

Transform* VirtualCamera::Follow() const { return follow_ ? &follow_->transform() : nullptr; }

void VirtualCamera::SetFollow(Transform* target) { follow_ = target ? &target->gameObject() : nullptr; }

Transform* VirtualCamera::LookAt() const { return lookAt_ ? &lookAt_->transform() : nullptr; }

void VirtualCamera::SetLookAt(Transform* target) { lookAt_ = target ? &target->gameObject() : nullptr; }

CameraNoise& VirtualCamera::AddNoise(const CameraNoise& profile) {
    noise_ = profile;
    return *noise_;
}

CameraState VirtualCamera::State() const {
    CameraState state;
    state.lens = lens_;
    state.position = transform().position();
    state.rotation = transform().rotation();

    // Targets are followed where they are drawn, so the camera glides with a simulated body between its steps.
    if (const Transform* target = Follow()) {
        const glm::vec3 offset =
            followSpace_ == FollowSpace::TargetLocal ? target->rotation() * followOffset_ : followOffset_;
        state.position = target->drawnPosition() + offset;
    }
    if (const Transform* target = LookAt()) {
        const glm::vec3 toPoint = target->drawnPosition() + lookAtOffset_ - state.position;
        if (glm::dot(toPoint, toPoint) > 1e-12f) state.rotation = LookRotation(toPoint);
    }
    if (noise_ && noise_->AmplitudeGain != 0.0f) {
        state.position += state.rotation * noise_->PositionOffset();
        state.rotation = glm::normalize(state.rotation * EulerToQuat(noise_->RotationOffset()));
    }
    return state;
}

void VirtualCamera::OnEnable() {
    live_.push_back(this);
    StampSerial();
}

void VirtualCamera::OnDisable() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

void VirtualCamera::Update() {
    if (noise_) noise_->Advance(Time::deltaTime());
}

}  // namespace engine
