#include "game/presentation/LookAtCamera.h"

#include <glm/vec3.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"

void LookAtCamera::Awake() {
    lookAtObject = &transform();
    HasCamera();
}

bool LookAtCamera::HasCamera() {
    // A label may be made before the persistent scene has its camera; a pointer to a destroyed camera is never read.
    if (mainCamera && cameraObject) return true;
    mainCamera = nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    cameraObject = engine::Ref<engine::GameObject>(&camera->gameObject());
    mainCamera = &camera->transform();
    return true;
}

void LookAtCamera::LateUpdate() {
    if (!lookAtObject || !HasCamera()) return;
    // The point's offset from the object is the camera's own position: every label turns the same way.
    lookAtObject->LookAt(mainCamera->position() + lookAtObject->position(), glm::vec3(0.0f, 1.0f, 0.0f));
}
