#include "game/presentation/LookAtCamera.h"

#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/BitExactMemo.h"
#include "engine/camera/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"

namespace {

/// What a label's turn is made from: the direction it looks along (the camera's position, as it comes out of
/// (camera + position) − position) and its parent's world rotation.
struct FacingInputs {
    glm::vec3 direction;
    glm::quat parentRotation;
    std::uint32_t hasParent;
};

/// What a label does for those inputs: nothing (no direction), the transform's own LookAt (looking straight up or
/// down, where its current up decides), or take a local rotation (normalized, as the transform holds it).
struct Facing {
    enum Outcome : std::uint8_t { kKeep, kLookAt, kTurn };
    Outcome outcome = kKeep;
    glm::quat local{1.0f, 0.0f, 0.0f, 0.0f};
};

Facing ComputeFacing(const FacingInputs& in) {
    const glm::vec3 d = in.direction;
    const float len = glm::length(d);
    if (len < 1e-6f) return {};
    const glm::vec3 f = d / len;
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(worldUp, f)) < 1e-6f) return {Facing::kLookAt};
    const glm::quat world = engine::LookRotation(f, worldUp);
    const glm::quat local = in.hasParent ? glm::inverse(in.parentRotation) * glm::normalize(world) : world;
    return {Facing::kTurn, glm::normalize(local)};  // as SetLocalRotation would hold it
}

/// The turns worked out lately, shared by every label: a camera pose gives each label the same direction (but for
/// the rounding of its own position) and archers stand turned alike, so a few computations serve the whole field.
engine::BitExactMemo<FacingInputs, Facing, 32> recentFacings;

}  // namespace

void LookAtCamera::Awake() {
    lookAtObject = &transform();
    text = gameObject().GetComponent<engine::TextMesh>();
    HasCamera();
}

bool LookAtCamera::FindCamera() {
    // A label may be made before the persistent scene has its camera; a pointer to a destroyed camera is never read.
    mainCamera = nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    cameraObject = engine::Ref<engine::GameObject>(&camera->gameObject());
    mainCamera = &camera->transform();
    return true;
}

void LookAtCamera::LateUpdate() {
    if (!lookAtObject || !HasCamera()) return;
    // A headshot label waits faded out for most of a battle. Whatever shows it again (a hit, its fade) runs before
    // this phase, so it is turned in the frame it first shows.
    if (text && text->color().a <= 0.0f) return;
    // The point's offset from the object is the camera's own position: every label turns the same way. This is
    // Transform::LookAt toward (camera position + own position), worked out from the parent's pose so the label's
    // own matrix is not rebuilt just to read where it stands. The direction stays (camera + position) − position,
    // rounding and all, as LookAt has it; labels with the same direction under parents turned alike share one turn.
    engine::Transform& label = *lookAtObject;
    const engine::Transform* parent = label.parent();
    const glm::vec3 position = label.positionFromParent();
    const glm::vec3 point = mainCamera->position() + position;
    const Facing& facing = recentFacings.Get(
        {point - position, parent ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent ? 1u : 0u},
        ComputeFacing);
    switch (facing.outcome) {
        case Facing::kKeep:
            return;
        case Facing::kLookAt:
            label.LookAt(point, glm::vec3(0.0f, 1.0f, 0.0f));  // looking straight up or down: the transform picks an up
            return;
        case Facing::kTurn:
            // A label already turned so (the camera and its parent stood still) is left alone, and so is all below it.
            label.SetNormalizedLocalRotation(facing.local);
            return;
    }
}
