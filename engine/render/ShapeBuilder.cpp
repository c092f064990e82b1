/*
 * Turns rectangles, circles, icons and laid-out text into triangles appended to the caller's
 * vertex list, which is never cleared here. Most shapes go through AddQuad, which leaves the
 * outline to the shader: it stores half size, one parameter and the kind in each corner, along
 * with the corner's unrotated local position. Icon triangles, glyphs and AddTriangle write their
 * vertices directly. Fill coordinates are measured by FillOf in the local space before toWorld
 * applies, so a partial fill follows the shape however it is placed.
 */
#include "engine/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Icons.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

constexpr int kQuadCorners[6] = {0, 1, 2, 0, 2, 3};  // two triangles over the corners in counter-clockwise order

// Local points lie in the z = 0 plane; w = 1 lets the matrix's translation act, and the resulting
// w is dropped, so the matrix should be affine.
glm::vec3 ToWorld(const glm::mat4& m, glm::vec2 p) { return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)); }

float Method(FillMethod m) { return static_cast<float>(static_cast<int>(m)); }

}  // namespace

// Maps a point to its share of the frame: with a frame starting at x = 10 and 200 wide, x = 60
// gives 0.25. The lower bound on the size prevents division by zero, and points outside the frame
// are not clamped to 0 … 1.
glm::vec4 ShapeBuilder::FillOf(glm::vec2 localPoint, const ShapeFill& fill, const Rect& frame) const {
    const glm::vec2 size = glm::max(frame.size(), glm::vec2(1e-6f));
    const glm::vec2 inFrame = (localPoint - frame.min()) / size;
    return {inFrame, fill.amount, Method(fill.method)};
}

void ShapeBuilder::AddQuad(const glm::mat4& toWorld, glm::vec2 center, glm::vec2 half, float angleDegrees,
                           ShapeKind kind, float param, glm::vec4 color, const ShapeFill& fill, const Rect& frame) {
    const float a = angleDegrees * 3.14159265f / 180.0f;
    const glm::vec2 axisX(std::cos(a), std::sin(a));
    // The x axis turned a quarter counter-clockwise, so positive angles turn the quad
    // counter-clockwise where y points up.
    const glm::vec2 axisY(-axisX.y, axisX.x);
    const glm::vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const glm::vec4 shape(half, param, static_cast<float>(static_cast<int>(kind)));
    for (int i : kQuadCorners) {
        // Only p is rotated; local stays axis-aligned because the shader measures edge distance in
        // the shape's own frame. At 90 degrees with half (2, 1), corner (2, 1) lands at center +
        // (-1, 2) but keeps local (2, 1).
        const glm::vec2 local = corners[i];
        const glm::vec2 p = center + axisX * local.x + axisY * local.y;
        ShapeVertex v;
        v.position = ToWorld(toWorld, p);
        v.color = color;
        v.local = local;
        v.shape = shape;
        v.fill = FillOf(p, fill, frame);
        out_.push_back(v);
    }
}

void ShapeBuilder::AddRoundedRect(const glm::mat4& toWorld, const Rect& rect, float radius, glm::vec4 color,
                                  const ShapeFill& fill) {
    const glm::vec2 half = rect.size() * 0.5f;
    // A 40 by 10 rectangle with radius 8 gets 5, which makes its ends half circles. The sides must
    // not be negative, since std::clamp needs an upper bound no lower than 0.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Rect frame = fill.frame.width > 0.0f ? fill.frame : rect;
    AddQuad(toWorld, rect.center(), half, 0.0f, ShapeKind::RoundedRect, r, color, fill, frame);
}

void ShapeBuilder::AddCircle(const glm::mat4& toWorld, const Rect& rect, glm::vec4 color, const ShapeFill& fill,
                             float ring) {
    const float radius = std::min(rect.width, rect.height) * 0.5f;
    // The frame stays the whole rectangle although the quad is only the centred square. In a 100
    // by 40 rectangle the circle spans 0.3 to 0.7 horizontally, so a horizontal amount of 0.3
    // still shows nothing of it.
    const Rect frame = fill.frame.width > 0.0f ? fill.frame : rect;
    AddQuad(toWorld, rect.center(), glm::vec2(radius), 0.0f, ShapeKind::Circle, ring, color, fill, frame);
}

bool ShapeBuilder::AddIcon(const glm::mat4& toWorld, const Rect& rect, std::string_view name, glm::vec4 color,
                           const ShapeFill& fill) {
    const std::vector<IconPart>* parts = FindIcon(name);
    if (!parts) return false;
    // Part positions and sizes are fractions of this side, with positions measured from the
    // rectangle's centre, so an icon keeps its proportions in an oblong rectangle.
    const float side = std::min(rect.width, rect.height);
    const glm::vec2 c = rect.center();
    // All parts share one frame, so a partial fill sweeps across the icon as a whole and not
    // across each part separately.
    const Rect frame = fill.frame.width > 0.0f ? fill.frame : rect;
    for (const IconPart& part : *parts) {
        // Shade scales only the colour; opacity stays the caller's.
        const glm::vec4 shaded(glm::vec3(color) * part.shade, color.a);
        switch (part.kind) {
            case IconPart::Kind::Box:
                AddQuad(toWorld, c + part.center * side, part.halfSize * side, part.angle, ShapeKind::RoundedRect,
                        part.round * side, shaded, fill, frame);
                break;
            case IconPart::Kind::Disc:
                // For a disc, the rounding value arrives in the shader as ring thickness, so 0
                // gives a full disc.
                AddQuad(toWorld, c + part.center * side, part.halfSize * side, 0.0f, ShapeKind::Circle,
                        part.round * side, shaded, fill, frame);
                break;
            case IconPart::Kind::Triangle:
                for (glm::vec2 corner : {part.a, part.b, part.c}) {
                    const glm::vec2 p = c + corner * side;
                    ShapeVertex v;
                    v.position = ToWorld(toWorld, p);
                    v.color = shaded;
                    v.shape = {0.0f, 0.0f, 0.0f, static_cast<float>(static_cast<int>(ShapeKind::Solid))};
                    v.fill = FillOf(p, fill, frame);
                    out_.push_back(v);
                }
                break;
        }
    }
    return true;
}

void ShapeBuilder::AddText(const glm::mat4& toWorld, const TextBlock& block, glm::vec2 offset, glm::vec4 color,
                           const ShapeFill& fill) {
    // The block hangs down from its top-left origin, so its bottom edge is a full height below the
    // offset: offset y = 0 and height 20 cover -20 to 0.
    const Rect ownFrame{offset.x, offset.y - block.height, block.width, block.height};
    const Rect frame = fill.frame.width > 0.0f ? fill.frame : ownFrame;
    const glm::vec4 shape(0.0f, 0.0f, 0.0f, static_cast<float>(static_cast<int>(ShapeKind::Glyph)));
    for (const GlyphQuad& g : block.glyphs) {
        const glm::vec2 lo = g.min + offset, hi = g.max + offset;
        // Corners counter-clockwise from bottom-left; the atlas runs top to bottom.
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        const glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y},
                                  {g.uvMin.x, g.uvMin.y}};
        for (int i : kQuadCorners) {
            ShapeVertex v;
            v.position = ToWorld(toWorld, corners[i]);
            v.color = color;
            v.shape = shape;
            v.fill = FillOf(corners[i], fill, frame);
            v.uv = uvs[i];
            out_.push_back(v);
        }
    }
}

void ShapeBuilder::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    for (const glm::vec3& p : {a, b, c}) {
        ShapeVertex v;
        v.position = p;
        v.color = color;
        // Solid reads no size or parameter, and the vertex's default fill amount of 1 keeps the
        // triangle whole.
        v.shape = {0.0f, 0.0f, 0.0f, static_cast<float>(static_cast<int>(ShapeKind::Solid))};
        out_.push_back(v);
    }
}

}  // namespace engine
