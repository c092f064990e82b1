#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// A directional light (the sun or the moon): it shines along its object's forward axis from infinitely far.
class Scene;

class Light : public Component {
public:
    /// Colour of the light, each channel 0 to 1. Usually white.
    glm::vec3 color() const { return color_; }
    void SetColor(glm::vec3 color) { color_ = color; }
    /// Brightness multiplier of the colour: 1.5 a bright day, 1 a night. Usually 1.
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }

    /// The light the renderer uses: the first live light of the scene, or nullptr.
    static Light* sun(const Scene& scene);
    /// Every live light, in the order they became live.
    static const std::vector<Light*>& allLights() { return live_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 color_{1.0f};
    float intensity_ = 1.0f;

    static inline std::vector<Light*> live_;
};

}  // namespace engine
