/*
 * Each frame copies the position and orthographic size of the camera it sits on into the water's
 * material, skipping the frame without a material and the size without a camera.
 */
#include "game/presentation/WaterRippleCamera.h"

#include <glm/vec4.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void WaterRippleCamera::Awake() { cam = gameObject().GetComponent<engine::Camera>(); }

void WaterRippleCamera::Update() {
    engine::Material* water = waterPlane ? waterPlane->sharedMaterial() : nullptr;
    if (!water) return;
    water->SetVector(CAM_POSITION, glm::vec4(transform().position(), 0.0f));
    if (cam) water->SetFloat(ORTHOGRAPHIC_CAM_SIZE, cam->orthographicSize());
}
