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

}  // namespace engine
