#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// The procedural shapes an Image can draw (the game ships no bitmaps).
enum class ImageShape {
    RoundedRect,  ///< the rectangle with corners rounded by `cornerRadius`
    Circle,       ///< the largest circle inside the rectangle
    Icon,         ///< a named procedural icon (`iconName`) fitted into the rectangle
};

/// How a fill amount below 1 cuts the shape.
enum class FillMethod {
    Horizontal,  ///< keeps the left part: a health bar that empties towards the left
    Vertical,    ///< keeps the bottom part
    Radial,      ///< keeps a clockwise sector from the top
};

/// A coloured shape filling its object's RectTransform; a raycast target takes taps and blocks what is under it.
class Image : public Component {
public:
    /// Colour and alpha, each 0 to 1. Usually white.
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    /// Opacity, 0 to 1 (the colour's alpha).
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    /// Share of the shape drawn, 0 to 1 (clamped). Usually 1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    /// How a fill below 1 cuts the shape. Usually Horizontal.
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }

    /// The procedural shape drawn. Usually RoundedRect.
    ImageShape shape() const { return shape_; }
    void SetShape(ImageShape shape) { shape_ = shape; }
    /// Corner radius of a RoundedRect, canvas units.
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    /// Name of the procedural icon drawn by an Icon shape (the renderer knows the names).
    const std::string& iconName() const { return iconName_; }
    /// Makes this an Icon image drawing the named icon.
    void SetIcon(std::string name);

    /// Whether taps stop at this image. Usually true.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    glm::vec4 color_{1.0f};
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    ImageShape shape_ = ImageShape::RoundedRect;
    float cornerRadius_ = 0.0f;
    std::string iconName_;
    bool raycastTarget_ = true;
};

}  // namespace engine
