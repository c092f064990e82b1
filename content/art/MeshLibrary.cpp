#include "content/art/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/art/MeshBuilder.h"

namespace {

// The grid the platforms carry: rows 3.5 m apart toward −x from the front row at x = 0, three columns at z = 0 and
// ±3.5, each trampoline 2.6 m across. A platform reaches 0.45 m past the outer trampolines on every side.
constexpr float kSlotSpacing = 3.5f;
constexpr float kTrampolineHalfWidth = 1.3f;
constexpr float kPlatformMargin = 0.45f;
constexpr float kPlatformThickness = 0.4f;

/// Bed sheet and the depth of its squash at full weight.
constexpr float kBedSize = 2.4f;
constexpr int kBedCells = 6;
constexpr float kBedSquashDepth = 0.5f;

int Clamped(int index, int count) { return std::clamp(index, 0, count - 1); }

template <int N>
std::array<engine::Mesh, N> MakeAll(engine::Mesh (*make)(int)) {
    std::array<engine::Mesh, N> all;
    for (int i = 0; i < N; ++i) all[static_cast<std::size_t>(i)] = make(i);
    return all;
}

template <int N>
const engine::Mesh& Pick(const std::array<engine::Mesh, N>& meshes, int index) {
    return meshes[static_cast<std::size_t>(Clamped(index, N))];
}

engine::Mesh MakeBow(int i) {
    const float length = 1.05f + 0.08f * static_cast<float>(i);
    const float thickness = 0.05f + 0.008f * static_cast<float>(i);
    MeshBuilder b("Bow" + std::to_string(i));
    // Grip in the hand, two limbs bending back toward the archer, and a string between their tips.
    b.Box({0, 0, 0}, {thickness * 1.4f, 0.22f, thickness * 1.4f});
    b.Box({0, length * 0.28f, -0.06f}, {thickness, length * 0.36f, thickness});
    b.Box({0, -length * 0.28f, -0.06f}, {thickness, length * 0.36f, thickness});
    b.Box({0, 0, -0.16f}, {0.012f, length * 0.92f, 0.012f});
    if (i >= 4) b.Prism({0, length * 0.5f, -0.1f}, {thickness * 2.0f, 0.12f, thickness});  // ornate tips
    return b.Build();
}

engine::Mesh MakeArmor(int i) {
    MeshBuilder b("Armor" + std::to_string(i));
    switch (i) {
        case 0: b.Box({0, 0, 0.02f}, {0.56f, 0.38f, 0.36f}); break;            // breastplate over the chest
        case 1: b.Box({0, 0, 0}, {0.5f, 0.2f, 0.34f}); break;                  // belt over the hips
        case 2:                                                                 // left pauldron
        case 3: b.Box({0, 0.07f, 0}, {0.2f, 0.12f, 0.24f}); break;             // right pauldron
        case 4: b.Box({0, 0, 0}, {0.36f, 0.1f, 0.32f}); break;                 // gorget at the neck
        case 5:                                                                 // left greave
        case 6: b.Box({0, -0.2f, 0}, {0.2f, 0.4f, 0.22f}); break;              // right greave
        default: b.Box({0, 0, 0}, {0.46f, 0.62f, 0.05f}); break;               // back plate
    }
    return b.Build();
}

engine::Mesh MakeHelmet(int i) {
    const float grow = 0.02f * static_cast<float>(i);
    MeshBuilder b("Helmet" + std::to_string(i));
    b.Box({0, 0.12f + grow * 0.5f, 0}, {0.34f + grow, 0.12f + grow, 0.34f + grow});  // the cap
    if (i >= 1) b.Box({0, 0.0f, 0.17f + grow * 0.5f}, {0.05f, 0.16f, 0.03f});           // nose guard
    if (i >= 2) b.Prism({0, 0.26f + grow, 0}, {0.08f, 0.12f + grow, 0.3f});            // crest
    if (i >= 3) b.Box({0, 0.0f, 0}, {0.36f + grow, 0.2f, 0.36f + grow});                // cheek guards
    if (i >= 4) b.Prism({0, 0.42f, -0.05f}, {0.06f, 0.22f, 0.12f});                     // plume
    return b.Build();
}

engine::Mesh MakePlatform(int i) {
    MeshBuilder b("Platform" + std::to_string(i));
    b.Box({0, 0, 0}, MeshLibrary::PlatformSize(i));
    return b.Build();
}

engine::Mesh MakeBed() {
    MeshBuilder b("TrampolineBed");
    b.Grid({0, 0, 0}, kBedSize, kBedCells);
    engine::Mesh& mesh = b.mesh();
    // The squash: deepest in the middle, nothing at the rim the sheet is fixed to.
    std::vector<glm::vec3> squash;
    squash.reserve(mesh.positions.size());
    const float half = kBedSize * 0.5f;
    for (const glm::vec3& p : mesh.positions) {
        const float fx = 1.0f - (p.x / half) * (p.x / half), fz = 1.0f - (p.z / half) * (p.z / half);
        squash.emplace_back(0.0f, -kBedSquashDepth * std::max(fx, 0.0f) * std::max(fz, 0.0f), 0.0f);
    }
    mesh.blendShapes.push_back(std::move(squash));
    return b.Build();
}

engine::Mesh MakeFrame() {
    MeshBuilder b("TrampolineFrame");
    const float rim = 0.12f, outer = 2 * kTrampolineHalfWidth;
    const float mid = kTrampolineHalfWidth - rim * 0.5f;
    b.Box({0, -0.06f, mid}, {outer, rim, rim});
    b.Box({0, -0.06f, -mid}, {outer, rim, rim});
    b.Box({mid, -0.06f, 0}, {rim, rim, outer - 2 * rim});
    b.Box({-mid, -0.06f, 0}, {rim, rim, outer - 2 * rim});
    for (float x : {-mid, mid})
        for (float z : {-mid, mid}) b.Box({x, -0.31f, z}, {0.08f, 0.38f, 0.08f});
    return b.Build();
}

}  // namespace

namespace MeshLibrary {

const engine::Mesh& Hips() {
    static const engine::Mesh mesh = MeshBuilder("Hips").Box({0, 0, 0}, {0.44f, 0.22f, 0.28f}).Build();
    return mesh;
}

const engine::Mesh& Spine() {
    static const engine::Mesh mesh = MeshBuilder("Spine").Box({0, 0, 0}, {0.4f, 0.3f, 0.25f}).Build();
    return mesh;
}

const engine::Mesh& Chest() {
    static const engine::Mesh mesh = MeshBuilder("Chest").Box({0, 0, 0}, {0.5f, 0.34f, 0.3f}).Build();
    return mesh;
}

const engine::Mesh& Head() {
    static const engine::Mesh mesh = MeshBuilder("Head").Box({0, 0, 0}, {0.3f, 0.3f, 0.3f}).Build();
    return mesh;
}

const engine::Mesh& Arm() {
    static const engine::Mesh mesh = MeshBuilder("Arm").Box({0, 0, 0.2f}, {0.12f, 0.12f, 0.44f}).Build();
    return mesh;
}

const engine::Mesh& Hand() {
    static const engine::Mesh mesh = MeshBuilder("Hand").Box({0, 0, 0}, {0.12f, 0.12f, 0.12f}).Build();
    return mesh;
}

const engine::Mesh& Leg() {
    static const engine::Mesh mesh = MeshBuilder("Leg").Box({0, -0.4f, 0}, {0.16f, 0.8f, 0.18f}).Build();
    return mesh;
}

const engine::Mesh& Bow(int index) {
    static const std::array<engine::Mesh, BOW_COUNT> meshes = MakeAll<BOW_COUNT>(MakeBow);
    return Pick<BOW_COUNT>(meshes, index);
}

const engine::Mesh& Armor(int index) {
    static const std::array<engine::Mesh, ARMOR_COUNT> meshes = MakeAll<ARMOR_COUNT>(MakeArmor);
    return Pick<ARMOR_COUNT>(meshes, index);
}

const engine::Mesh& Helmet(int index) {
    static const std::array<engine::Mesh, HELMET_COUNT> meshes = MakeAll<HELMET_COUNT>(MakeHelmet);
    return Pick<HELMET_COUNT>(meshes, index);
}

const engine::Mesh& TrampolineBed() {
    static const engine::Mesh mesh = MakeBed();
    return mesh;
}

const engine::Mesh& TrampolineFrame() {
    static const engine::Mesh mesh = MakeFrame();
    return mesh;
}

const engine::Mesh& Platform(int index) {
    static const std::array<engine::Mesh, PLATFORM_COUNT> meshes = MakeAll<PLATFORM_COUNT>(MakePlatform);
    return Pick<PLATFORM_COUNT>(meshes, index);
}

glm::vec3 PlatformSize(int index) {
    const int rows = Clamped(index, PLATFORM_COUNT) + 1;
    const float length = kSlotSpacing * static_cast<float>(rows - 1) + 2 * (kTrampolineHalfWidth + kPlatformMargin);
    const float width = 2 * kSlotSpacing + 2 * (kTrampolineHalfWidth + kPlatformMargin);
    return {length, kPlatformThickness, width};
}

}  // namespace MeshLibrary
