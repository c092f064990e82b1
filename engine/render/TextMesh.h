#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// Text drawn in the 3D world at its object's pose (rank labels, the headshot label), facing along the
/// object's forward axis. Size is the height of a capital letter in world units.
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.5f;
    /// 0 left, 0.5 centred, 1 right of the object's origin.
    float anchorX = 0.5f;

    /// Colour with alpha, as the fade tweens read and write it.
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }

private:
    glm::vec4 color_{1.0f};
};

}  // namespace engine
