#pragma once
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/ShapeVertex.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine {

struct TextBlock;

/// How much of a shape is kept, over which rectangle the fill is measured.
struct ShapeFill {
    float amount = 1.0f;
    FillMethod method = FillMethod::Horizontal;
    Rect frame;  ///< the image's own rectangle; an empty one means the shape's own
};

/// Appends shapes to a vertex list as triangles (six vertices a quad). Rectangles are given in a local space
/// that `toWorld` maps to the world; the shader's edges stay one pixel wide at any scale.
class ShapeBuilder {
public:
    explicit ShapeBuilder(std::vector<ShapeVertex>& out) : out_(out) {}

    /// A rectangle with rounded corners (radius in local units, clamped to half the shorter side).
    void AddRoundedRect(const glm::mat4& toWorld, const Rect& rect, float radius, glm::vec4 color,
                        const ShapeFill& fill = {});
    /// The largest circle inside the rectangle; a ring when `ring` (local units) is above 0.
    void AddCircle(const glm::mat4& toWorld, const Rect& rect, glm::vec4 color, const ShapeFill& fill = {},
                   float ring = 0.0f);
    /// A named procedural icon fitted, square, into the rectangle. Returns false (drawing nothing) for an
    /// unknown name.
    bool AddIcon(const glm::mat4& toWorld, const Rect& rect, std::string_view name, glm::vec4 color,
                 const ShapeFill& fill = {});
    /// The glyphs of a laid-out block, moved by `offset` (local units).
    void AddText(const glm::mat4& toWorld, const TextBlock& block, glm::vec2 offset, glm::vec4 color,
                 const ShapeFill& fill = {});
    /// A plain world-space triangle.
    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);

private:
    /// A quad centred at `center` (local units) with half size `half`, turned by `angle` degrees.
    void AddQuad(const glm::mat4& toWorld, glm::vec2 center, glm::vec2 half, float angleDegrees, ShapeKind kind,
                 float param, glm::vec4 color, const ShapeFill& fill, const Rect& frame);
    glm::vec4 FillOf(glm::vec2 localPoint, const ShapeFill& fill, const Rect& frame) const;

    std::vector<ShapeVertex>& out_;
};

}  // namespace engine
