/*
 * Checks meshes and turns them into the data a renderer needs. MeshProblem is the gate:
 * BuildFlatVertices uses the indices unchecked, so a mesh must pass it first. ApplyBlendShapes can
 * then produce deformed positions, which BuildFlatVertices takes in place of the mesh's own to
 * write three separate corners per triangle. ClosedWinding runs the check itself and answers from
 * the undeformed positions.
 */
#include "engine/render/MeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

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
    // Either list may be the longer one: weights without a shape and shapes without a weight have
    // no effect.
    const std::size_t shapes = std::min(mesh.blendShapes.size(), weights.size());
    for (std::size_t s = 0; s < shapes; ++s)
        if (weights[s] != 0.0f) return true;
    return false;
}

void ApplyBlendShapes(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& out) {
    out.assign(mesh.positions.begin(), mesh.positions.end());
    const std::size_t shapes = std::min(mesh.blendShapes.size(), weights.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        // Weights are not clamped: 50 adds half of each offset, 150 one and a half times it, and a
        // negative weight moves the other way.
        const float w = weights[s] / 100.0f;
        const std::vector<glm::vec3>& offsets = mesh.blendShapes[s];
        // A shape of the wrong length is skipped whole, as the loop below would read past its end.
        if (w == 0.0f || offsets.size() != out.size()) continue;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += offsets[i] * w;
    }
}

int ClosedWinding(const Mesh& mesh) {
    if (mesh.indices.size() < 12 || !MeshProblem(mesh).empty()) return 0;  // a closed solid has four faces or more
    // Corners welded by position: flat-shaded meshes repeat a corner for every face that meets there.
    std::map<std::array<std::uint32_t, 3>, std::uint32_t> ids;
    std::vector<std::uint32_t> weld(mesh.positions.size());
    std::vector<glm::dvec3> unique;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        std::array<std::uint32_t, 3> key;
        // The key is the exact bits of the three floats, so corners that differ by a rounding
        // error stay separate and leave the mesh open.
        std::memcpy(key.data(), &p[0], sizeof key);
        // The new id is the next index into `unique`, so ids and `unique` stay in step only if a
        // fresh key is always followed by the append.
        const auto [it, fresh] = ids.try_emplace(key, static_cast<std::uint32_t>(unique.size()));
        if (fresh) unique.emplace_back(p);
        weld[i] = it->second;
    }
    // Closed and consistently wound: every directed edge is met once, by its reverse.
    std::unordered_map<std::uint64_t, int> edges;
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t v[3] = {weld[mesh.indices[t]], weld[mesh.indices[t + 1]], weld[mesh.indices[t + 2]]};
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;  // a sliver hides nothing and closes nothing
        for (int e = 0; e < 3; ++e) {
            // Ids are 32 bits wide, and held as 64 here so that a directed edge packs into one
            // key. Triangle (0,1,2) leaves 0→1, 1→2 and 2→0 waiting; a neighbour (1,0,3) then
            // removes 0→1 and adds 0→3 and 3→1.
            const std::uint64_t a = v[e], b = v[(e + 1) % 3];
            if (auto it = edges.find((b << 32) | a); it != edges.end()) {
                if (--it->second == 0) edges.erase(it);
            } else if (++edges[(a << 32) | b] > 1) {
                return 0;  // two faces on the same side of an edge: not one closed surface
            }
        }
        // Signed volume of the tetrahedron between the origin and this face. Over a closed surface
        // the parts outside the solid cancel, so the sum does not depend on where the origin lies.
        volume += glm::dot(unique[v[0]], glm::cross(unique[v[1]], unique[v[2]])) / 6.0;
    }
    // An edge still waiting has no face on its other side, so the surface has a border.
    if (!edges.empty()) return 0;
    glm::dvec3 lo = unique.front(), hi = unique.front();
    for (const glm::dvec3& p : unique) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const double size = glm::length(hi - lo);
    // The limit grows with the cube of the bounding diagonal, so scaling a mesh does not change
    // the answer: a unit cube has volume 1 against a limit of about 0.0005.
    if (std::abs(volume) <= 1e-4 * size * size * size) return 0;  // a double-sided sheet encloses nothing
    return volume > 0.0 ? 1 : -1;
}

void BuildFlatVertices(const Mesh& mesh, const std::vector<glm::vec3>& positions, std::vector<FlatVertex>& out) {
    out.clear();
    out.reserve(mesh.indices.size());
    // Compared with the positions passed in, which must be at least as many as the indices reach.
    // Missing normals or colours fall back to the face normal and white.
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
