#include "engine/render/MeshGeometry.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace engine {

std::string MeshProblem(const Mesh& mesh) {
    const std::size_t n = mesh.positions.size();
    if (mesh.indices.size() % 3 != 0)
        return std::to_string(mesh.indices.size()) + " indices is not a whole number of triangles";
    for (std::size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= n)
            return "index " + std::to_string(i) + " is " + std::to_string(mesh.indices[i]) + " but there are only " +
                   std::to_string(n) + " positions";
    if (!mesh.normals.empty() && mesh.normals.size() != n)
        return std::to_string(mesh.normals.size()) + " normals for " + std::to_string(n) + " positions";
    if (!mesh.colors.empty() && mesh.colors.size() != n)
        return std::to_string(mesh.colors.size()) + " colours for " + std::to_string(n) + " positions";
    for (std::size_t s = 0; s < mesh.blendShapes.size(); ++s)
        if (mesh.blendShapes[s].size() != n)
            return "blend shape " + std::to_string(s) + " has " + std::to_string(mesh.blendShapes[s].size()) +
                   " offsets for " + std::to_string(n) + " positions";
    return {};
}

bool HasActiveBlendShapes(const Mesh& mesh, const std::vector<float>& weights) {
    const std::size_t shapes = std::min(mesh.blendShapes.size(), weights.size());
    for (std::size_t s = 0; s < shapes; ++s)
        if (weights[s] != 0.0f) return true;
    return false;
}

void ApplyBlendShapes(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& out) {
    out.assign(mesh.positions.begin(), mesh.positions.end());
    const std::size_t shapes = std::min(mesh.blendShapes.size(), weights.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        const float w = weights[s] / 100.0f;
        const std::vector<glm::vec3>& offsets = mesh.blendShapes[s];
        if (w == 0.0f || offsets.size() != out.size()) continue;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += offsets[i] * w;
    }
}

void BuildFlatVertices(const Mesh& mesh, const std::vector<glm::vec3>& positions, std::vector<FlatVertex>& out) {
    out.clear();
    out.reserve(mesh.indices.size());
    const bool hasNormals = mesh.normals.size() == positions.size();
    const bool hasColors = mesh.colors.size() == positions.size();
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        const glm::vec3 a = positions[ia], b = positions[ib], c = positions[ic];
        glm::vec3 face = glm::cross(b - a, c - a);
        const float length = glm::length(face);
        // A sliver with no area has no direction; up keeps it lit like the ground instead of black or NaN.
        face = length > 1e-12f ? face / length : glm::vec3(0.0f, 1.0f, 0.0f);
        for (const std::uint32_t i : {ia, ib, ic}) {
            const glm::vec3 normal = hasNormals ? mesh.normals[i] : face;
            const glm::vec4 color = hasColors ? mesh.colors[i] : glm::vec4(1.0f);
            out.push_back({positions[i], normal, color});
        }
    }
}

}  // namespace engine
