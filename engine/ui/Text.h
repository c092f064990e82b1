#pragma once
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// Where a text sits inside its rectangle.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// A screen text drawn inside its object's RectTransform.
class Text : public Component {
public:
    /// The string shown, UTF-8.
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Height of a line in canvas units. Usually 48.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    /// Colour and alpha, each 0 to 1. Usually white.
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    /// Opacity, 0 to 1 (the colour's alpha).
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    /// Usually MiddleCenter.
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    /// Whether taps stop at this text. Usually false, so a label never steals the tap of the button it sits on.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    std::string text_;
    float fontSize_ = 48.0f;
    glm::vec4 color_{1.0f};
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool raycastTarget_ = false;
};

}  // namespace engine
