#pragma once
#include <glm/vec3.hpp>

namespace engine {

class Material;

/// The three colours of the sky: straight up, at the horizon and straight down.
struct SkyGradient {
    glm::vec3 top;
    glm::vec3 horizon;
    glm::vec3 bottom;

    /// The sky of a sky material: its vector properties "_TopColor", "_HorizonColor" and "_BottomColor"; a missing
    /// top takes the material's colour, a missing horizon a paler top, a missing bottom a darker horizon.
    /// Without a material, the clear day sky.
    static SkyGradient FromMaterial(const Material* sky);
    /// The clear day sky drawn when no sky material is set.
    static SkyGradient Day();
};

/// The look of the environment shared by every camera: the sky material and the ambient light.
class RenderSettings {
public:
    /// The sky material (the day or night sky), or nullptr for the default day sky. Not owned.
    static Material* skybox() { return skybox_; }
    static void SetSkybox(Material* material) { skybox_ = material; }
    /// Light that reaches every surface from all around, each channel 0 to 1, added to the directional light.
    static glm::vec3 ambientLight() { return ambient_; }
    static void SetAmbientLight(glm::vec3 color) { ambient_ = color; }
    /// Back to no sky material and the default ambient light (a new game session, tests).
    static void Reset();

private:
    static inline Material* skybox_ = nullptr;
    static inline glm::vec3 ambient_{0.38f, 0.40f, 0.46f};
};

}  // namespace engine
