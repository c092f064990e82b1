#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Mesh;

/// One corner of a flat-shaded triangle as the GPU reads it: model-space position, normal and vertex colour.
struct FlatVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

/// What keeps a mesh from being drawn (an index past the positions, attribute lists of the wrong length, ...),
/// or an empty string when it is fine (an empty mesh is fine: it draws nothing). The renderer skips a faulty
/// mesh and says why once.
std::string MeshProblem(const Mesh& mesh);

/// True when some weight would move a vertex: a non-zero weight of a blend shape the mesh has.
bool HasActiveBlendShapes(const Mesh& mesh, const std::vector<float>& weights);

/// The mesh's positions deformed by its blend shapes: each shape i adds weights[i] / 100 of its offsets.
/// Weights past the mesh's shapes are ignored. `out` is overwritten (its capacity is reused).
void ApplyBlendShapes(const Mesh& mesh, const std::vector<float>& weights, std::vector<glm::vec3>& out);

/// Unshares the vertices so every triangle gets its own three corners, with the mesh's normals when it has them
/// and the face normal cross(b − a, c − a) otherwise, and the vertex colours (white without). `positions`
/// replaces the mesh's own (pass mesh.positions, or deformed ones). `out` is overwritten.
void BuildFlatVertices(const Mesh& mesh, const std::vector<glm::vec3>& positions, std::vector<FlatVertex>& out);

/// How a mesh that closes on itself turns its outer faces: +1 when they wind counter-clockwise seen from outside
/// (the enclosed volume is positive), -1 clockwise, 0 when it is open, flat, or not consistently wound (a sheet, a
/// flag, a mesh with a crack). Corners at the same position count as one. Only a closed mesh hides its inner faces
/// from every view, so only such a mesh may have them culled.
int ClosedWinding(const Mesh& mesh);

}  // namespace engine
