#include "game/presentation/CameraReferance.h"

#include "engine/ui/Canvas.h"
#include "game/core/BusSystem.h"

void CameraReferance::OnEnable() {
    BusSystem::OnHealthBarCameraReference.Add(this, &CameraReferance::SetCameraReference);
}

void CameraReferance::OnDisable() {
    BusSystem::OnHealthBarCameraReference.Remove(this, &CameraReferance::SetCameraReference);
}

void CameraReferance::SetCameraReference(engine::Camera* mainCamera) {
    if (healthBarCanvas) healthBarCanvas->SetWorldCamera(mainCamera);
}
