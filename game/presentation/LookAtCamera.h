#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class TextMesh;
class Transform;
}

/// Keeps an object (a rank label, the headshot label) turned the way the camera looks from the world's origin,
/// so every such label in the field faces the same way and reads upright.
class LookAtCamera : public engine::Component {
public:
    /// The transform turned: its own.
    engine::Transform* lookAtObject = nullptr;
    /// The transform of the engine's main camera (found when created, or at the first frame one exists).
    engine::Transform* mainCamera = nullptr;

    /// Takes its own transform and the main camera's.
    void Awake() override;
    /// After every update: points the forward axis at (camera position + own position), world up kept up. A label
    /// already turned so is not touched, and nothing below it goes out of date; nor is a text faded out to nothing.
    void LateUpdate() override;

private:
    /// True when the main camera is known and alive; finds it again when there was none or it was destroyed.
    bool HasCamera() { return (mainCamera && cameraObject) || FindCamera(); }
    /// Looks up the engine's main camera: true when there is one.
    bool FindCamera();

    engine::Ref<engine::GameObject> cameraObject;
    /// The text on the same object, if any: while it is fully transparent nobody sees which way it faces.
    const engine::TextMesh* text = nullptr;
};
