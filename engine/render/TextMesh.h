#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// Text drawn in the 3D world at its object's pose (rank labels, the headshot label), facing along the
/// object's forward axis. Size is the height of a capital letter in world units.
///
/// The text lies in the object's local x-y plane and reads left to right along +x when seen looking along the
/// object's forward axis; the middle of its capital letters sits at the object's origin.
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.5f;
    /// 0 left, 0.5 centred, 1 right of the object's origin.
    float anchorX = 0.5f;
    /// Turns the text to face the rendering camera (a billboard) instead of the object's forward. Usually off.
    bool faceCamera = false;

    /// Colour with alpha, as the fade tweens read and write it.
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }

    /// Every live text mesh of every scene, in the order they became live (the renderer draws these).
    static const std::vector<TextMesh*>& allTextMeshes() { return live_; }

    // A subclass that overrides these calls them, or it is never drawn.
    void OnEnable() override { live_.push_back(this); }
    void OnDisable() override { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

private:
    glm::vec4 color_{1.0f};

    static inline std::vector<TextMesh*> live_;
};

}  // namespace engine
