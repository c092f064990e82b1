#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// How the shape shader fills a triangle.
enum class ShapeKind {
    Solid = 0,        ///< the plain colour (icon pieces, particles, trails)
    RoundedRect = 1,  ///< a rectangle of half size shape.xy with corners rounded by shape.z, smooth edges
    Circle = 2,       ///< the circle of radius min(shape.x, shape.y); shape.z > 0 leaves a ring that thick
    Glyph = 3,        ///< a character from the font's distance-field atlas at `uv`
};

/// A corner of a 2D or 3D shape: every UI image and text, every 3D label, and later particles and trails are
/// drawn from these with one shader, so a whole layer is a single draw call.
struct ShapeVertex {
    glm::vec3 position{0.0f};  ///< world position (screen pixels, z = 0, for screen canvases)
    glm::vec4 color{1.0f};
    glm::vec2 local{0.0f};     ///< position in the shape's own frame, origin at its centre, in its own units
    glm::vec4 shape{0.0f};     ///< half width, half height, corner radius or ring thickness, kind
    glm::vec4 fill{0.0f, 0.0f, 1.0f, 0.0f};  ///< position in the image's rectangle (0 … 1), fill amount, method
    glm::vec2 uv{0.0f};        ///< atlas coordinates (glyphs)
};

/// Which shape shader a triangle is drawn with; the renderer draws each run of triangles of one variant with its
/// own. A software rasterizer runs every branch of a shader on every pixel whatever the condition, so the common
/// shapes get shaders without the code they never need.
enum class ShapeVariant {
    Solid = 0,        ///< ShapeKind::Solid, wholly filled
    RoundedRect = 1,  ///< ShapeKind::RoundedRect, wholly filled
    Circle = 2,       ///< ShapeKind::Circle, wholly filled
    Glyph = 3,        ///< ShapeKind::Glyph, wholly filled
    Any = 4,          ///< any kind, filled in part (bars, radial timers)
};
inline constexpr int kShapeVariantCount = 5;

/// The variant a corner's shape needs (the corners of one triangle always share it).
inline ShapeVariant ShapeVariantOf(const ShapeVertex& v) {
    if (v.fill.z < 1.0f) return ShapeVariant::Any;
    const int kind = static_cast<int>(v.shape.w + 0.5f);
    return kind >= 1 && kind <= 3 ? static_cast<ShapeVariant>(kind) : ShapeVariant::Solid;
}

}  // namespace engine
