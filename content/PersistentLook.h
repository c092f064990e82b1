#pragma once

namespace engine {
class GameObject;
class Light;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace engine

/// The parts of the look that live for the whole run, as AddLook made them.
struct LookObjects {
    /// The sun (or the moon): the scene's directional light, which the LightningManager brightens or dims.
    engine::Light* sun = nullptr;
    /// The sea around and between the levels' fields; its material takes the camera's position and size.
    engine::MeshRenderer* water = nullptr;
};

/// Adds the run-long look under `root`: "Sun" (the directional light, with the LightningManager that sets its
/// intensity and the day or night colour and ambient light that go with it) and "Water" (the sea under every
/// level, in MaterialLibrary::Water()). Sets the ambient light of a day. Call while the persistent scene builds,
/// before the first level loads, so the light hears that level's day or night.
LookObjects AddLook(engine::Scene& scene, engine::Transform& root);

/// Puts the camera parts of the look on the main camera object (which must carry the engine camera): the
/// CameraManager that hands the camera to the health bars at level start, and the WaterRippleCamera that feeds
/// `look.water`'s material. Call while the persistent scene builds.
void AddMainCameraParts(engine::GameObject& mainCamera, const LookObjects& look);
