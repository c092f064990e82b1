#pragma once
#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned rectangle: bottom-left corner (x, y) and size, in pixels or canvas units.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True for points on the left and bottom edges and inside; the right and top edges belong to the neighbour.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace engine
