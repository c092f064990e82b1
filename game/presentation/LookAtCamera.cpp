#include "game/presentation/LookAtCamera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"

namespace {

/// Where a transform stands in the world, from its parent's matrix and its own local position: the same value
/// position() gives, without bringing the transform's own matrix up to date (its rotation changes every frame
/// the camera moves, and nothing else here needs the matrix).
glm::vec3 WorldPosition(const engine::Transform& t) {
    const glm::vec3 local = t.localPosition();
    const engine::Transform* parent = t.parent();
    if (!parent) return local;
    const glm::mat4& m = parent->localToWorldMatrix();
    // The translation column of parent × local, summed in the order the matrix product sums it.
    return glm::vec3(m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3]);
}

}  // namespace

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
    // The point's offset from the object is the camera's own position: every label turns the same way. This is
    // Transform::LookAt toward (camera position + own position), worked out from the parent's pose so the label's
    // own matrix is not rebuilt just to read where it stands.
    engine::Transform& label = *lookAtObject;
    const glm::vec3 position = WorldPosition(label);
    const glm::vec3 point = mainCamera->position() + position;
    const glm::vec3 d = point - position;
    const float len = glm::length(d);
    if (len < 1e-6f) return;
    const glm::vec3 f = d / len;
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(worldUp, f)) < 1e-6f) {
        label.LookAt(point, worldUp);  // looking straight up or down: the transform picks an up
        return;
    }
    // Left-handed basis with +z forward: right = up × forward, up' = forward × right.
    const glm::vec3 r = glm::normalize(glm::cross(worldUp, f));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    const glm::quat world = glm::quat_cast(basis);
    const engine::Transform* parent = label.parent();
    label.SetLocalRotation(parent ? glm::inverse(parent->rotation()) * glm::normalize(world) : world);
}
