#include "content/art/BattleMeshes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace {

/// An icosahedron: twenty faces are round enough for a dot a few pixels wide.
engine::Mesh MakeAimDot() {
    constexpr float t = 1.618034f;  // the golden ratio puts the twelve corners on one sphere
    const std::array<glm::vec3, 12> corners{{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                             {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                             {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}}};
    constexpr std::array<std::array<int, 3>, 20> faces{{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                        {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                        {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                        {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}}};
    engine::Mesh mesh;
    mesh.name = "AimDot";
    for (const auto& face : faces) {
        std::array<glm::vec3, 3> p;
        for (int k = 0; k < 3; ++k)
            p[static_cast<std::size_t>(k)] =
                glm::normalize(corners[static_cast<std::size_t>(face[static_cast<std::size_t>(k)])]) *
                BattleMeshes::AIM_DOT_RADIUS;
        glm::vec3 normal = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        // Every face must face outward, whichever way round the table lists its corners.
        if (glm::dot(normal, p[0] + p[1] + p[2]) < 0.0f) {
            std::swap(p[1], p[2]);
            normal = -normal;
        }
        for (const glm::vec3& corner : p) {
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
            mesh.positions.push_back(corner);
            mesh.normals.push_back(normal);
        }
    }
    return mesh;
}

/// One flat band between radii `inner` and `outer` (fractions of the target's radius), facing +y, in `color`.
void AddBand(engine::Mesh& mesh, float inner, float outer, glm::vec4 color) {
    constexpr int kSegments = 40;  // round at any size a phone shows it
    constexpr float kTurn = 6.2831853f;
    const float r0 = inner * BattleMeshes::LANDING_TARGET_RADIUS, r1 = outer * BattleMeshes::LANDING_TARGET_RADIUS;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = kTurn * static_cast<float>(i) / kSegments, a1 = kTurn * static_cast<float>(i + 1) / kSegments;
        const glm::vec3 d0{std::cos(a0), 0.0f, std::sin(a0)}, d1{std::cos(a1), 0.0f, std::sin(a1)};
        const std::array<glm::vec3, 4> quad{d0 * r0, d0 * r1, d1 * r1, d1 * r0};
        for (const int k : {0, 1, 2, 0, 2, 3}) {
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
            mesh.positions.push_back(quad[static_cast<std::size_t>(k)]);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.colors.push_back(color);
        }
    }
}

engine::Mesh MakeLandingTarget() {
    const glm::vec4 edge{0.04f, 0.04f, 0.06f, 1.0f};
    const glm::vec4 bright{1.0f, 0.92f, 0.35f, 1.0f};  // warm yellow: unlike grass, water, sky and both armies
    engine::Mesh mesh;
    mesh.name = "LandingTarget";
    // Outward: the centre dot, its edge, a see-through gap (the ground shows), the ring's inner edge, the ring, its
    // outer edge. The bands never overlap, so nothing flickers.
    AddBand(mesh, 0.0f, 0.2f, bright);
    AddBand(mesh, 0.2f, 0.3f, edge);
    AddBand(mesh, 0.5f, 0.58f, edge);
    AddBand(mesh, 0.58f, 0.86f, bright);
    AddBand(mesh, 0.86f, 1.0f, edge);
    return mesh;
}

}  // namespace

namespace BattleMeshes {

const engine::Mesh& LandingTarget() {
    static const engine::Mesh mesh = MakeLandingTarget();
    return mesh;
}

engine::Material& LandingTargetMaterial() {
    static engine::Material material("LandingTarget", glm::vec4(1.8f, 1.8f, 1.8f, 1.0f));
    return material;
}

const engine::Mesh& AimDot() {
    static const engine::Mesh mesh = MakeAimDot();
    return mesh;
}

engine::Material& AimDotLive() {
    static engine::Material material("AimDotLive", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    return material;
}

engine::Material& AimDotLastShot() {
    static engine::Material material("AimDotLastShot", glm::vec4(0.55f, 0.6f, 0.7f, 1.0f));
    return material;
}

}  // namespace BattleMeshes
