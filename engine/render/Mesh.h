#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A triangle mesh in model space, flat-shaded by the renderer. Optional blend shapes hold per-vertex position
/// offsets; a renderer's weight w (0 … 100) adds w/100 of shape i's offsets.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   ///< one per position; empty: the renderer derives face normals
    std::vector<glm::vec4> colors;    ///< one per position; empty: white (the material colour tints it)
    std::vector<std::uint32_t> indices;  ///< three per triangle
    std::vector<std::vector<glm::vec3>> blendShapes;  ///< each one offset per position

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
