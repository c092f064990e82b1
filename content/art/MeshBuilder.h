#pragma once
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

/// Builds flat-shaded low-poly meshes out of boxes, prisms, frustums, beams and lumps. Every face gets its own
/// corners with the face's normal, and its corners run so that cross(b − a, c − a) points out of the solid.
/// Faces carry the current vertex colour (white until set), which tints the material's colour, so one mesh and one
/// material can show a trunk and its crown, a blade and its gilded rim.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    /// Colour of the faces added from now on, linear RGBA; multiplies the material's colour.
    MeshBuilder& Color(glm::vec4 color);
    MeshBuilder& Color(glm::vec3 rgb) { return Color(glm::vec4(rgb, 1.0f)); }
    /// Places the faces added from now on by `placement` (after the placements pushed before) until Pop.
    MeshBuilder& Push(const glm::mat4& placement);
    /// Shorthand: move to `offset`, then turn by Euler degrees (z, then x, then y), then scale.
    MeshBuilder& Push(glm::vec3 offset, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));
    /// Drops the last placement pushed.
    MeshBuilder& Pop();

    /// Adds a box of `size` metres (full edge lengths) centred on `center`.
    MeshBuilder& Box(glm::vec3 center, glm::vec3 size);
    /// Adds a box's four upright faces only, for a block whose top is laid otherwise and whose bottom nobody sees:
    /// a software rasterizer shades every face a camera looks through, hidden or not.
    MeshBuilder& Walls(glm::vec3 center, glm::vec3 size);
    /// Adds a prism whose triangle (base along x, apex up) is `size.x` wide and `size.y` high, `size.z` deep,
    /// its bounding box centred on `center`.
    MeshBuilder& Prism(glm::vec3 center, glm::vec3 size);
    /// Adds a flat grid of `cells` × `cells` quads facing +y, `size` × `size` metres, centred on `center`.
    MeshBuilder& Grid(glm::vec3 center, float size, int cells);
    /// Adds an upright `sides`-sided frustum from `base` up `height` metres: corner radius `bottomRadius` below,
    /// `topRadius` above (0 makes a cone), turned by `turnDegrees` about y, with its caps.
    MeshBuilder& Frustum(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides,
                         float turnDegrees = 0.0f);
    /// Adds a square beam `thickness` metres across from point `a` to point `b` (a limb, a pole, a plank).
    MeshBuilder& Beam(glm::vec3 a, glm::vec3 b, float thickness);
    /// Adds a lumpy low-poly ball (a rock, a crown of leaves, a head) with radii per axis, `sides` around and
    /// `rings` from pole to pole (at least 2); every corner moves in or out by up to `roughness` of its radius, the
    /// same for the same `seed`.
    MeshBuilder& Lump(glm::vec3 center, glm::vec3 radii, int sides, int rings, float roughness = 0.0f,
                      unsigned seed = 1);
    /// Adds a single quad a → b → c → d (its front is the side cross(b − a, c − a) points to).
    MeshBuilder& Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);

    /// Number of positions so far.
    int positionCount() const { return static_cast<int>(mesh_.positions.size()); }
    /// The mesh being built; blend shapes are added to it directly.
    engine::Mesh& mesh() { return mesh_; }
    /// Hands the finished mesh over.
    engine::Mesh Build() { return std::move(mesh_); }

private:
    /// A quad or triangle whose winding is turned so its normal points away from `inside` (both in local space).
    void QuadOut(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside);
    void TriangleOut(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    MeshBuilder& BoxFaces(glm::vec3 center, glm::vec3 size, bool topAndBottom);
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    glm::vec3 Place(glm::vec3 p) const;
    void Corner(glm::vec3 placed, glm::vec3 normal);

    engine::Mesh mesh_;
    glm::vec4 color_{1.0f};
    std::vector<glm::mat4> placements_;
};
