#include "content/art/SceneryLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "content/art/MeshBuilder.h"

using SceneryLibrary::TORCH_POST_HEIGHT;
using SceneryLibrary::TOWER_TORCH_COUNT;
using SceneryLibrary::TowerTorchSpot;

namespace {

// The palette of the surroundings: saturated, a few tones per material, darker toward the ground.
const glm::vec3 kGrass{0.36f, 0.68f, 0.27f};
const glm::vec3 kGrassDark{0.31f, 0.61f, 0.25f};
const glm::vec3 kGrassLight{0.42f, 0.74f, 0.29f};
const glm::vec3 kEarth{0.55f, 0.38f, 0.23f};
const glm::vec3 kEarthDark{0.40f, 0.27f, 0.17f};
const glm::vec3 kStone{0.66f, 0.64f, 0.62f};
const glm::vec3 kStoneDark{0.48f, 0.47f, 0.48f};
const glm::vec3 kStoneLight{0.80f, 0.77f, 0.72f};
const glm::vec3 kRoof{0.76f, 0.25f, 0.18f};
const glm::vec3 kWood{0.52f, 0.33f, 0.18f};
const glm::vec3 kWoodDark{0.34f, 0.22f, 0.13f};
const glm::vec3 kIron{0.22f, 0.22f, 0.25f};
const glm::vec3 kGold{1.0f, 0.78f, 0.22f};
const glm::vec3 kOpening{0.08f, 0.06f, 0.06f};
const glm::vec3 kLeaf{0.30f, 0.64f, 0.24f};
const glm::vec3 kLeafLight{0.45f, 0.78f, 0.27f};
const glm::vec3 kPine{0.15f, 0.45f, 0.30f};
const glm::vec3 kPineLight{0.22f, 0.56f, 0.34f};

constexpr int kTowerSides = 10;
constexpr float kMerlonRadius = 2.55f;
constexpr float kMerlonTop = 10.3f;

/// A repeatable number in [0, 1) from a seed and an index.
float Hash01(unsigned seed, unsigned index) {
    unsigned h = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

glm::vec3 OnCircle(float radius, float degrees, float y) {
    const float a = glm::radians(degrees);
    return {radius * std::sin(a), y, radius * std::cos(a)};  // 0° is +z, 90° is +x
}

engine::Mesh MakeTower() {
    MeshBuilder b("Tower");
    b.Color(kStoneDark).Frustum({0, 0, 0}, 2.95f, 2.7f, 0.8f, kTowerSides);  // plinth
    // The shaft in courses of two stone tones, narrowing a little toward the top.
    constexpr int kCourses = 6;
    const float courseHeight = (8.6f - 0.8f) / kCourses;
    for (int k = 0; k < kCourses; ++k) {
        const float r0 = 2.5f - 0.03f * static_cast<float>(k), r1 = r0 - 0.03f;
        b.Color(k % 2 == 0 ? kStone : kStoneLight)
            .Frustum({0, 0.8f + courseHeight * static_cast<float>(k), 0}, r0, r1, courseHeight, kTowerSides,
                     k % 2 == 0 ? 0.0f : 18.0f);
    }
    b.Color(kStoneDark).Frustum({0, 8.6f, 0}, 2.32f, 2.8f, 0.5f, kTowerSides);  // corbels
    b.Color(kStone).Frustum({0, 9.1f, 0}, 2.8f, 2.8f, 0.5f, kTowerSides);       // the walk
    for (int k = 0; k < kTowerSides; ++k) {                                     // merlons
        const float angle = 360.0f * (static_cast<float>(k) + 0.5f) / kTowerSides;
        b.Color(k % 2 == 0 ? kStoneLight : kStone)
            .Push(OnCircle(kMerlonRadius, angle, 9.6f), {0, angle, 0})
            .Box({0, 0.35f, 0}, {0.75f, 0.7f, 0.45f})
            .Pop();
    }
    b.Color(kRoof).Frustum({0, 9.6f, 0}, 2.15f, 0.0f, 3.4f, kTowerSides);  // the pointed roof
    b.Color(kGold).Beam({0, 12.9f, 0}, {0, 13.7f, 0}, 0.08f);
    // Door and windows on the +z side, which faces the battlefield.
    b.Color(kWoodDark).Box({0, 1.05f, 2.5f}, {1.1f, 1.7f, 0.3f});
    b.Color(kOpening).Prism({0, 2.1f, 2.5f}, {1.1f, 0.45f, 0.3f});
    b.Color(kIron).Box({0, 1.05f, 2.66f}, {1.14f, 0.08f, 0.04f});
    for (float angle : {-50.0f, 0.0f, 50.0f})
        for (float y : {4.6f, 6.9f}) {
            if (angle != 0.0f && y < 5.0f) continue;
            b.Color(kOpening).Push(OnCircle(2.42f, angle, y), {0, angle, 0}).Box({0, 0, 0}, {0.32f, 0.9f, 0.2f}).Pop();
        }
    // Iron cups on four merlons, where the torches burn at night.
    for (int k = 0; k < TOWER_TORCH_COUNT; ++k) {
        const glm::vec3 spot = TowerTorchSpot(k);
        b.Color(kIron).Frustum({spot.x, kMerlonTop, spot.z}, 0.13f, 0.22f, 0.22f, 6);
    }
    return b.Build();
}

engine::Mesh MakeFlame() {
    MeshBuilder b("Flame");
    // Three tongues of fire, the middle one tallest: bright core, orange outside (the material glows).
    b.Color(glm::vec3(1.0f, 0.75f, 0.55f)).Frustum({0, 0, 0}, 0.2f, 0.0f, 0.55f, 5);
    b.Color(glm::vec3(1.0f, 0.55f, 0.4f)).Frustum({0.08f, 0, 0.05f}, 0.12f, 0.0f, 0.36f, 4, 30.0f);
    b.Color(glm::vec3(1.0f, 0.55f, 0.4f)).Frustum({-0.07f, 0, -0.06f}, 0.12f, 0.0f, 0.32f, 4, 10.0f);
    b.Color(glm::vec3(1.2f, 1.2f, 1.0f)).Frustum({0, 0, 0}, 0.09f, 0.0f, 0.3f, 4, 45.0f);
    return b.Build();
}

engine::Mesh MakeTorchPost() {
    MeshBuilder b("TorchPost");
    b.Color(kStoneDark).Frustum({0, 0, 0}, 0.3f, 0.22f, 0.25f, 6);
    b.Color(kWood).Frustum({0, 0.2f, 0}, 0.08f, 0.06f, TORCH_POST_HEIGHT - 0.4f, 5);
    b.Color(kIron).Frustum({0, TORCH_POST_HEIGHT - 0.22f, 0}, 0.1f, 0.19f, 0.22f, 6);
    return b.Build();
}

engine::Mesh MakeRock(int i) {
    MeshBuilder b("Rock" + std::to_string(i));
    const float s = 1.0f + 0.35f * static_cast<float>(i);
    b.Color(kStone).Lump({0, 0.15f * s, 0}, glm::vec3(0.62f, 0.48f, 0.52f) * s, 6, 4, 0.18f, 11u + static_cast<unsigned>(i));
    b.Color(kStoneDark).Lump({0.5f * s, 0.05f, 0.3f * s}, glm::vec3(0.32f, 0.26f, 0.3f) * s, 5, 3, 0.2f, 23u + static_cast<unsigned>(i));
    if (i == 1) b.Color(kGrassDark).Lump({-0.1f, 0.58f * s, 0.0f}, glm::vec3(0.38f, 0.08f, 0.3f) * s, 6, 2, 0.1f, 5u);  // moss
    return b.Build();
}

engine::Mesh MakeTree(int i) {
    MeshBuilder b("Tree" + std::to_string(i));
    switch (i) {
        case 0:  // a round leafy tree
            b.Color(kWood).Frustum({0, 0, 0}, 0.24f, 0.15f, 2.0f, 6);
            b.Color(kLeaf).Lump({0, 2.7f, 0}, {1.35f, 1.15f, 1.35f}, 7, 4, 0.14f, 3u);
            b.Color(kLeafLight).Lump({0.55f, 3.45f, 0.25f}, {0.85f, 0.72f, 0.85f}, 6, 3, 0.15f, 4u);
            b.Color(kLeafLight).Lump({-0.6f, 3.0f, -0.45f}, {0.8f, 0.7f, 0.8f}, 6, 3, 0.15f, 5u);
            break;
        case 1:  // a pine: three cones on a short trunk
            b.Color(kWoodDark).Frustum({0, 0, 0}, 0.2f, 0.13f, 1.2f, 5);
            b.Color(kPine).Frustum({0, 0.9f, 0}, 1.5f, 0.0f, 2.3f, 7);
            b.Color(kPineLight).Frustum({0, 2.0f, 0}, 1.15f, 0.0f, 2.0f, 7, 20.0f);
            b.Color(kPine).Frustum({0, 3.0f, 0}, 0.8f, 0.0f, 1.7f, 7, 40.0f);
            break;
        default:  // a bush
            b.Color(kLeaf).Lump({0, 0.35f, 0}, {0.75f, 0.55f, 0.7f}, 6, 3, 0.15f, 7u);
            b.Color(kLeafLight).Lump({0.5f, 0.3f, 0.3f}, {0.5f, 0.42f, 0.5f}, 6, 3, 0.15f, 8u);
            b.Color(kGrassDark).Lump({-0.45f, 0.25f, -0.2f}, {0.5f, 0.38f, 0.45f}, 6, 3, 0.15f, 9u);
            break;
    }
    return b.Build();
}

engine::Mesh MakeBannerPole() {
    MeshBuilder b("BannerPole");
    b.Color(kStoneDark).Frustum({0, 0, 0}, 0.32f, 0.22f, 0.28f, 6);
    b.Color(kWood).Beam({0, 0.1f, 0}, {0, 3.4f, 0}, 0.11f);
    b.Color(kWoodDark).Beam({0, 3.2f, -0.75f}, {0, 3.2f, 0.75f}, 0.08f);
    b.Color(kGold).Lump({0, 3.5f, 0}, glm::vec3(0.1f), 5, 3);
    return b.Build();
}

engine::Mesh MakeBannerCloth() {
    MeshBuilder b("BannerCloth");
    // Hangs in the y-z plane, facing ±x where the battle cameras look from; a gentle wave, a swallowtail end and
    // a pale stripe down the middle.
    constexpr float kTop = 3.15f, kBottom = 1.55f, kHalfWidth = 0.68f;
    constexpr int kStrips = 4;
    for (int k = 0; k < kStrips; ++k) {
        const float z0 = -kHalfWidth + 2 * kHalfWidth * static_cast<float>(k) / kStrips;
        const float z1 = -kHalfWidth + 2 * kHalfWidth * static_cast<float>(k + 1) / kStrips;
        const float x0 = 0.07f * std::sin(static_cast<float>(k) * 1.7f), x1 = 0.07f * std::sin(static_cast<float>(k + 1) * 1.7f);
        // The tail: the outer strips reach lower than the middle ones.
        const float bottom0 = kBottom + (k == 0 ? 0.0f : 0.35f * (1.0f - std::fabs(static_cast<float>(k) - 2.0f) / 2.0f));
        const float bottom1 = kBottom + (k + 1 == kStrips ? 0.0f : 0.35f * (1.0f - std::fabs(static_cast<float>(k + 1) - 2.0f) / 2.0f));
        b.Color(k == 1 || k == 2 ? glm::vec3(1.0f) : glm::vec3(0.82f));
        b.Face({x0, bottom0, z0}, {x1, bottom1, z1}, {x1, kTop, z1}, {x0, kTop, z0});
    }
    b.Color(glm::vec3(2.2f, 2.0f, 1.4f)).Push({0.03f, 2.55f, 0}, {45, 0, 0}).Box({0, 0, 0}, {0.03f, 0.32f, 0.32f}).Pop();
    return b.Build();
}

/// Adds the parts of the rectangle [x0, x1] × [z0, z1] that lie outside every rectangle of `dryLand` (min x, min z,
/// max x, max z) as flat faces at y = 0.
void AddWaterOutside(MeshBuilder& b, glm::vec4 cell, std::span<const glm::vec4> dryLand) {
    if (cell.x >= cell.z || cell.y >= cell.w) return;
    for (std::size_t k = 0; k < dryLand.size(); ++k) {
        const glm::vec4 land = dryLand[k];
        if (land.x >= cell.z || land.z <= cell.x || land.y >= cell.w || land.w <= cell.y) continue;  // apart
        // Around the land: the strips left and right of it, then the pieces in front of and behind it.
        const std::span<const glm::vec4> rest = dryLand.subspan(k + 1);
        AddWaterOutside(b, {cell.x, cell.y, land.x, cell.w}, rest);
        AddWaterOutside(b, {land.z, cell.y, cell.z, cell.w}, rest);
        const float x0 = std::max(cell.x, land.x), x1 = std::min(cell.z, land.z);
        AddWaterOutside(b, {x0, cell.y, x1, land.y}, rest);
        AddWaterOutside(b, {x0, land.w, x1, cell.w}, rest);
        return;
    }
    const glm::vec3 a(cell.x, 0.0f, cell.y);
    const float dx = cell.z - cell.x, dz = cell.w - cell.y;
    b.Face(a, a + glm::vec3(0, 0, dz), a + glm::vec3(dx, 0, dz), a + glm::vec3(dx, 0, 0));
}

engine::Mesh MakeFirefly() {
    MeshBuilder b("Firefly");
    b.Lump({0, 0, 0}, {0.11f, 0.15f, 0.11f}, 4, 2);
    return b.Build();
}

engine::Mesh MakeCloud() {
    MeshBuilder b("Cloud");
    b.Color(glm::vec3(1.0f)).Lump({0, 0, 0}, {3.0f, 1.2f, 1.8f}, 7, 4, 0.1f, 31u);
    b.Color(glm::vec3(0.95f)).Lump({2.4f, -0.3f, 0.3f}, {2.0f, 0.9f, 1.4f}, 6, 3, 0.1f, 32u);
    b.Color(glm::vec3(0.92f)).Lump({-2.5f, -0.35f, -0.2f}, {1.8f, 0.8f, 1.3f}, 6, 3, 0.1f, 33u);
    return b.Build();
}

template <int N>
std::array<engine::Mesh, N> MakeAll(engine::Mesh (*make)(int)) {
    std::array<engine::Mesh, N> all;
    for (int i = 0; i < N; ++i) all[static_cast<std::size_t>(i)] = make(i);
    return all;
}

}  // namespace

namespace SceneryLibrary {

glm::vec3 TowerTorchSpot(int index) {
    // Four merlons spread round the top, so two or three torches show from any side.
    constexpr std::array<int, TOWER_TORCH_COUNT> kMerlons = {0, 3, 5, 8};
    const int merlon = kMerlons[static_cast<std::size_t>(std::clamp(index, 0, TOWER_TORCH_COUNT - 1))];
    const float angle = 360.0f * (static_cast<float>(merlon) + 0.5f) / kTowerSides;
    return OnCircle(kMerlonRadius, angle, kMerlonTop + 0.18f);
}

const engine::Mesh& Tower() {
    static const engine::Mesh mesh = MakeTower();
    return mesh;
}

const engine::Mesh& Flame() {
    static const engine::Mesh mesh = MakeFlame();
    return mesh;
}

const engine::Mesh& TorchPost() {
    static const engine::Mesh mesh = MakeTorchPost();
    return mesh;
}

const engine::Mesh& Rock(int index) {
    static const std::array<engine::Mesh, ROCK_COUNT> meshes = MakeAll<ROCK_COUNT>(MakeRock);
    return meshes[static_cast<std::size_t>(std::clamp(index, 0, ROCK_COUNT - 1))];
}

const engine::Mesh& Tree(int index) {
    static const std::array<engine::Mesh, TREE_COUNT> meshes = MakeAll<TREE_COUNT>(MakeTree);
    return meshes[static_cast<std::size_t>(std::clamp(index, 0, TREE_COUNT - 1))];
}

const engine::Mesh& BannerPole() {
    static const engine::Mesh mesh = MakeBannerPole();
    return mesh;
}

const engine::Mesh& BannerCloth() {
    static const engine::Mesh mesh = MakeBannerCloth();
    return mesh;
}

engine::Mesh Field(const char* name, glm::vec3 size, unsigned seed) {
    MeshBuilder b(name);
    const glm::vec3 half = size * 0.5f;
    // A grass top laid in patches of three greens over earth walls. The grass comes first and the block has no top
    // or bottom face, so each pixel of the field is shaded once: the walls behind it fail the depth test.
    constexpr float kPatch = 4.0f;
    const int nx = std::max(1, static_cast<int>(size.x / kPatch)), nz = std::max(1, static_cast<int>(size.z / kPatch));
    const float sx = size.x / static_cast<float>(nx), sz = size.z / static_cast<float>(nz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const float h = Hash01(seed, static_cast<unsigned>(i * 131 + j));
            b.Color(h < 0.25f ? kGrassDark : (h > 0.8f ? kGrassLight : kGrass));
            const glm::vec3 a(-half.x + sx * static_cast<float>(i), 0.005f, -half.z + sz * static_cast<float>(j));
            b.Face(a, a + glm::vec3(0, 0, sz), a + glm::vec3(sx, 0, sz), a + glm::vec3(sx, 0, 0));
        }
    b.Color(kEarth).Walls({0, -half.y, 0}, size);
    b.Color(kEarthDark).Walls({0, -size.y + 0.1f, 0}, {size.x + 0.3f, 0.2f, size.z + 0.3f});
    // Tufts of grass: small three-sided cones.
    const int tufts = static_cast<int>(size.x * size.z / 18.0f);
    for (int k = 0; k < tufts; ++k) {
        const glm::vec3 at(-half.x + size.x * Hash01(seed + 1u, static_cast<unsigned>(k)), 0.0f,
                           -half.z + size.z * Hash01(seed + 2u, static_cast<unsigned>(k)));
        b.Color(Hash01(seed + 3u, static_cast<unsigned>(k)) < 0.5f ? kGrassDark : kGrassLight)
            .Frustum(at, 0.16f, 0.0f, 0.3f, 3, 360.0f * Hash01(seed + 4u, static_cast<unsigned>(k)));
    }
    return b.Build();
}

engine::Mesh Sea(std::span<const glm::vec4> dryLand) {
    MeshBuilder b("WaterSurface");
    // Big cells of slightly different blues: reads as water from the battle cameras without any texture.
    constexpr float kSize = 360.0f;
    constexpr int kCells = 24;
    constexpr float kStep = kSize / kCells;
    // The cut is a little smaller than the land: the water runs under the land's edge, so no seam opens there.
    constexpr float kOverlap = 0.1f;
    std::vector<glm::vec4> land(dryLand.begin(), dryLand.end());
    for (glm::vec4& l : land) l += glm::vec4(kOverlap, kOverlap, -kOverlap, -kOverlap);
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const float shade = 0.9f + 0.2f * Hash01(77u, static_cast<unsigned>(i * kCells + j));
            b.Color(glm::vec3(shade, shade, 1.0f));
            const float x = -kSize * 0.5f + kStep * static_cast<float>(i), z = -kSize * 0.5f + kStep * static_cast<float>(j);
            AddWaterOutside(b, {x, z, x + kStep, z + kStep}, land);
        }
    return b.Build();
}

const engine::Mesh& Firefly() {
    static const engine::Mesh mesh = MakeFirefly();
    return mesh;
}

const engine::Mesh& Cloud() {
    static const engine::Mesh mesh = MakeCloud();
    return mesh;
}

}  // namespace SceneryLibrary
