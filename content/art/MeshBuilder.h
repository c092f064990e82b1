#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

/// Builds flat-shaded placeholder meshes out of boxes and prisms. Every face gets its own corners with the face's
/// normal, and its corners run so that cross(b − a, c − a) points out of the solid.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    /// Adds a box of `size` metres (full edge lengths) centred on `center`.
    MeshBuilder& Box(glm::vec3 center, glm::vec3 size);
    /// Adds a prism whose triangle (base along x, apex up) is `size.x` wide and `size.y` high, `size.z` deep,
    /// its bounding box centred on `center`.
    MeshBuilder& Prism(glm::vec3 center, glm::vec3 size);
    /// Adds a flat grid of `cells` × `cells` quads facing +y, `size` × `size` metres, centred on `center`.
    MeshBuilder& Grid(glm::vec3 center, float size, int cells);

    /// Number of positions so far.
    int positionCount() const { return static_cast<int>(mesh_.positions.size()); }
    /// The mesh being built; blend shapes are added to it directly.
    engine::Mesh& mesh() { return mesh_; }
    /// Hands the finished mesh over.
    engine::Mesh Build() { return std::move(mesh_); }

private:
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);

    engine::Mesh mesh_;
};
