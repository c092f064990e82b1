/*
 * Passes the camera published on the bus straight to the canvas, a null one included; with no
 * canvas set, the signal is ignored.
 */
#include "game/presentation/CameraReferance.h"

#include "engine/ui/Canvas.h"
#include "game/core/BusSystem.h"

void CameraReferance::OnEnable() {
    subscriptions.Add(BusSystem::OnHealthBarCameraReference, this, &CameraReferance::SetCameraReference);
}

void CameraReferance::SetCameraReference(engine::Camera* mainCamera) {
    if (healthBarCanvas) healthBarCanvas->SetWorldCamera(mainCamera);
}
