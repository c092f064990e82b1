/*
 * A bus signal starts the shake by raising the noise gain and filling a timer; Update drains the
 * timer and drops the gain back to zero.
 */
#include "game/presentation/CameraShake.h"

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/BusSystem.h"

void CameraShake::OnEnable() {
    currentVitrualCamera = gameObject().GetComponent<engine::VirtualCamera>();
    currentShakeCamera = currentVitrualCamera ? currentVitrualCamera->Noise() : nullptr;
    // Update clears the gain only when a shake ends, so a gain set beforehand would otherwise
    // persist until then.
    if (currentShakeCamera) currentShakeCamera->AmplitudeGain = 0.0f;
    subscriptions.Add(BusSystem::OnShakeCamera, this, &CameraShake::ShakeCamera);
}

void CameraShake::ShakeCamera() {
    // Every camera of the level hears the impact; only the one being watched shakes.
    if (!currentVitrualCamera || !currentShakeCamera) return;
    // Priority is read only at the impact: a camera that loses it mid-shake still finishes its
    // countdown.
    if (currentVitrualCamera->Priority() != LIVE_PRIORITY) return;
    currentShakeCamera->AmplitudeGain = SHAKE_GAIN;
    shakeTimer = SHAKE_SECONDS;
}

void CameraShake::Update() {
    if (shakeTimer <= 0.0f) return;
    shakeTimer -= engine::Time::deltaTime();
    // Reached with the timer spent once per shake: at 0.1 s a frame, 0.65 s runs out on the
    // seventh.
    if (shakeTimer <= 0.0f && currentShakeCamera) currentShakeCamera->AmplitudeGain = 0.0f;
}
