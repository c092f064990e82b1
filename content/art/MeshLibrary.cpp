#include "content/art/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Vertex colours multiply the material: 1 keeps it, below darkens (leather, shadowed folds), above lightens
// (polished rims). Gilded trims are a warm tint over the steel.
const glm::vec3 kKeep{1.0f};
const glm::vec3 kLeather{0.42f, 0.30f, 0.22f};
const glm::vec3 kDarkFold{0.72f};
const glm::vec3 kPolished{1.25f};
const glm::vec3 kGilt{1.55f, 1.2f, 0.45f};
const glm::vec3 kPlume{1.7f, 0.45f, 0.4f};
const glm::vec3 kGem{0.6f, 2.2f, 2.4f};
const glm::vec3 kBowString{1.7f, 1.65f, 1.5f};

/// A limb of a bow from the grip outward: `sign` +1 up, −1 down; bends back toward the archer (−z) and, for the
/// recurve bows, flicks forward at the tip. Returns the tip.
glm::vec3 BowLimb(MeshBuilder& b, int i, float sign) {
    const float half = 0.52f + 0.05f * static_cast<float>(i);
    const float bend = 0.13f + 0.012f * static_cast<float>(i);
    const bool recurve = i >= 3;
    const float thick = 0.05f + 0.006f * static_cast<float>(i);
    constexpr int kSegments = 4;
    glm::vec3 previous(0.0f, sign * 0.1f, 0.0f);
    for (int k = 1; k <= kSegments; ++k) {
        const float t = static_cast<float>(k) / kSegments;
        glm::vec3 p(0.0f, sign * (0.1f + (half - 0.1f) * t), -bend * t * t);
        if (recurve && k == kSegments) p.z += 0.09f;
        b.Beam(previous, p, thick * (1.0f - 0.35f * t));
        previous = p;
    }
    return previous;
}

engine::Mesh MakeBow(int i) {
    MeshBuilder b("Bow" + std::to_string(i));
    const float thick = 0.05f + 0.006f * static_cast<float>(i);
    // Grip wrapped in leather, then the limbs, then the string between the tips.
    b.Color(kLeather).Box({0, 0, 0}, {thick * 1.7f, 0.24f, thick * 1.7f});
    b.Color(kKeep);
    const glm::vec3 top = BowLimb(b, i, 1.0f);
    const glm::vec3 bottom = BowLimb(b, i, -1.0f);
    b.Color(kBowString).Beam(top + glm::vec3(0, 0, -0.01f), bottom + glm::vec3(0, 0, -0.01f), 0.014f);
    // Higher ranks: polished tip caps, then a gem in the grip, then blades at the tips, then wings at the grip.
    if (i >= 2) {
        b.Color(kPolished);
        for (const glm::vec3& tip : {top, bottom}) b.Box(tip, glm::vec3(thick * 1.3f));
    }
    if (i >= 4) b.Color(kGem).Lump({0, 0, thick * 0.9f}, glm::vec3(0.045f), 5, 2);
    if (i >= 5) {
        b.Color(kPolished);
        b.Push(top, {0, 0, 0}).Prism({0, 0.08f, 0.02f}, {0.07f, 0.16f, 0.03f}).Pop();
        b.Push(bottom, {0, 0, 180}).Prism({0, 0.08f, 0.02f}, {0.07f, 0.16f, 0.03f}).Pop();
    }
    if (i >= 6) {
        b.Color(kGem);
        for (float sign : {1.0f, -1.0f})
            b.Push({0, sign * 0.2f, 0.03f}, {sign > 0 ? -35.0f : 215.0f, 0, 0}).Prism({0, 0.1f, 0}, {0.1f, 0.2f, 0.025f}).Pop();
    }
    return b.Build();
}

engine::Mesh MakeArmor(int i) {
    MeshBuilder b("Armor" + std::to_string(i));
    switch (i) {
        case 0:  // breastplate over the chest, with a gilded ridge down the front
            b.Push({0, 0, 0}, {0, 0, 0}, {1, 1, 0.74f}).Frustum({0, -0.19f, 0}, 0.275f, 0.335f, 0.38f, 8, 22.5f).Pop();
            b.Color(kGilt).Box({0, 0.0f, 0.245f}, {0.06f, 0.32f, 0.04f});
            break;
        case 1:  // belt with a buckle and two hanging plates
            b.Push({0, 0, 0}, {0, 0, 0}, {1, 1, 0.74f}).Frustum({0, -0.05f, 0}, 0.27f, 0.27f, 0.13f, 8, 22.5f).Pop();
            b.Color(kGilt).Box({0, 0.015f, 0.205f}, {0.11f, 0.09f, 0.04f});
            b.Color(kPolished);
            for (float x : {-0.12f, 0.12f}) b.Box({x, -0.15f, 0.17f}, {0.15f, 0.18f, 0.03f});
            break;
        case 2:  // left pauldron
        case 3:  // right pauldron: a rounded shoulder plate over a gilded lame
            b.Lump({0, 0.05f, 0.03f}, {0.14f, 0.1f, 0.16f}, 6, 3);
            b.Color(kGilt).Box({0, -0.01f, 0.03f}, {0.22f, 0.04f, 0.26f});
            break;
        case 4:  // gorget around the neck
            b.Frustum({0, -0.04f, 0}, 0.21f, 0.15f, 0.1f, 8, 22.5f);
            b.Color(kGilt).Frustum({0, -0.05f, 0}, 0.22f, 0.22f, 0.025f, 8, 22.5f);
            break;
        case 5:  // left greave
        case 6:  // right greave: the shin plate and a gilded knee cop
            b.Frustum({0, -0.42f, 0}, 0.095f, 0.11f, 0.42f, 6);
            b.Color(kGilt).Lump({0, 0.0f, 0.06f}, {0.075f, 0.065f, 0.055f}, 6, 3);
            break;
        default:  // back plate with a gilded emblem
            b.Box({0, 0, 0}, {0.44f, 0.52f, 0.05f});
            b.Color(kGilt).Push({0, 0.04f, -0.035f}, {0, 0, 45}).Box({0, 0, 0}, {0.14f, 0.14f, 0.03f}).Pop();
            break;
    }
    return b.Build();
}

/// The dome of a helmet over a head at the origin (0.18 m in radius): three rings narrowing to a point.
void HelmetDome(MeshBuilder& b, float grow, float height) {
    const float r = 0.195f + grow;
    b.Frustum({0, 0.0f, 0}, r, r * 0.93f, 0.08f, 8, 22.5f);
    b.Frustum({0, 0.08f, 0}, r * 0.93f, r * 0.6f, 0.07f + height * 0.5f, 8, 22.5f);
    b.Frustum({0, 0.15f + height * 0.5f, 0}, r * 0.6f, 0.0f, 0.05f + height * 0.5f, 8, 22.5f);
}

engine::Mesh MakeHelmet(int i) {
    const float grow = 0.008f * static_cast<float>(i);
    MeshBuilder b("Helmet" + std::to_string(i));
    HelmetDome(b, grow, 0.02f * static_cast<float>(i));
    b.Color(kDarkFold).Frustum({0, -0.01f, 0}, 0.205f + grow, 0.205f + grow, 0.035f, 8, 22.5f);  // rim band
    b.Color(kPolished);
    if (i >= 1) b.Box({0, -0.06f, 0.2f + grow}, {0.045f, 0.15f, 0.03f});  // nose guard
    if (i >= 2) b.Prism({0, 0.22f + grow * 2.0f, 0}, {0.05f, 0.12f + grow, 0.34f + grow});  // crest
    if (i >= 3) {
        for (float x : {-0.185f - grow, 0.185f + grow}) b.Box({x, -0.08f, 0.05f}, {0.04f, 0.18f, 0.18f});  // cheeks
        b.Box({0, -0.07f, -0.18f - grow}, {0.32f, 0.15f, 0.04f});  // neck guard
    }
    if (i >= 4) {
        b.Color(kGilt);
        for (int k = 0; k < 8; ++k) {  // a crown of spikes round the rim
            const float a = 6.2831853f * (static_cast<float>(k) + 0.5f) / 8.0f;
            b.Frustum({0.19f * std::cos(a), 0.06f, 0.19f * std::sin(a)}, 0.03f, 0.0f, 0.09f, 4);
        }
        b.Color(kPlume);  // a plume sweeping back from the top
        b.Lump({0, 0.38f, -0.04f}, {0.05f, 0.1f, 0.07f}, 5, 3);
        b.Lump({0, 0.4f, -0.15f}, {0.045f, 0.08f, 0.09f}, 5, 3);
        b.Lump({0, 0.33f, -0.25f}, {0.04f, 0.07f, 0.08f}, 5, 3);
    }
    return b.Build();
}

engine::Mesh MakeCape() {
    MeshBuilder b("Cape");
    // A four-sided frustum turned 45 degrees and flattened: a panel 0.42 m wide at the shoulders, 0.62 m at the hem.
    b.Push({0, 0, -0.03f}, {0, 0, 0}, {1, 1, 0.09f}).Frustum({0, -1.0f, 0}, 0.44f, 0.3f, 1.0f, 4, 45.0f).Pop();
    b.Color(kGilt).Box({0, -0.02f, 0.0f}, {0.46f, 0.06f, 0.06f});     // clasp bar across the shoulders
    b.Color(kGilt).Box({0, -0.96f, -0.035f}, {0.6f, 0.07f, 0.03f});   // hem
    return b.Build();
}

engine::Mesh MakeAuraGlow() {
    MeshBuilder b("AuraGlow");
    b.Frustum({0, 0.02f, 0}, 0.7f, 0.4f, 1.7f, 10);
    return b.Build();
}

engine::Mesh MakeAuraRing() {
    MeshBuilder b("AuraRing");
    constexpr int kSegments = 18;
    constexpr float kRadius = 0.8f;
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = 6.2831853f * static_cast<float>(k) / kSegments;
        const float a1 = 6.2831853f * static_cast<float>(k + 1) / kSegments;
        b.Beam({kRadius * std::cos(a0), 0.05f, kRadius * std::sin(a0)}, {kRadius * std::cos(a1), 0.05f, kRadius * std::sin(a1)},
               0.09f);
    }
    return b.Build();
}

engine::Mesh MakeLiftShadow() {
    MeshBuilder b("LiftShadow");
    b.Frustum({0, 0, 0}, 0.6f, 0.6f, 0.01f, 14);
    return b.Build();
}

engine::Mesh MakePlatform(int i) {
    MeshBuilder b("Platform" + std::to_string(i));
    const glm::vec3 size = MeshLibrary::PlatformSize(i);
    const glm::vec3 half = size * 0.5f;
    // A timber deck: a darker frame round the slab, planks across it in three alternating shades, posts below.
    b.Color(glm::vec3(0.62f)).Box({0, -0.04f, 0}, {size.x, size.y - 0.08f, size.z});
    constexpr float kPlank = 0.55f;
    const int planks = static_cast<int>(size.x / kPlank);
    const float step = size.x / static_cast<float>(planks);
    for (int k = 0; k < planks; ++k) {
        const float shade = k % 3 == 0 ? 1.0f : (k % 3 == 1 ? 0.88f : 1.1f);
        b.Color(glm::vec3(shade));
        b.Box({-half.x + step * (static_cast<float>(k) + 0.5f), half.y - 0.04f, 0}, {step - 0.05f, 0.08f, size.z - 0.3f});
    }
    b.Color(glm::vec3(0.55f));
    for (float z : {-half.z + 0.08f, half.z - 0.08f}) b.Box({0, half.y - 0.06f, z}, {size.x, 0.12f, 0.16f});
    for (float x : {-half.x + 0.08f, half.x - 0.08f}) b.Box({x, half.y - 0.06f, 0}, {0.16f, 0.12f, size.z});
    return b.Build();
}

engine::Mesh MakeBed() {
    MeshBuilder b("TrampolineBed");
    // The sheet in rings of shade round a bright bull's-eye, so the squash reads from far away.
    const float step = kBedSize / static_cast<float>(kBedCells);
    const float start = -kBedSize * 0.5f;
    for (int i = 0; i < kBedCells; ++i) {
        for (int j = 0; j < kBedCells; ++j) {
            const int ring = std::max(std::abs(2 * i - (kBedCells - 1)), std::abs(2 * j - (kBedCells - 1))) / 2;
            b.Color(ring == 0 ? glm::vec3(3.6f, 2.8f, 0.9f) : (ring == 1 ? glm::vec3(0.75f) : glm::vec3(1.0f)));
            const glm::vec3 a(start + step * static_cast<float>(i), 0.0f, start + step * static_cast<float>(j));
            b.Face(a, a + glm::vec3(0, 0, step), a + glm::vec3(step, 0, step), a + glm::vec3(step, 0, 0));
        }
    }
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
    const float rim = 0.16f, outer = 2 * kTrampolineHalfWidth;
    const float mid = kTrampolineHalfWidth - rim * 0.5f;
    // Padded rim in two alternating colours (the material's orange and a pale stripe), steel springs to the
    // sheet, dark legs on feet.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float offset = (side % 2 == 0) ? mid : -mid;
        constexpr int kPads = 4;
        const float span = alongX ? outer : outer - 2 * rim;
        for (int k = 0; k < kPads; ++k) {
            b.Color((k + side) % 2 == 0 ? kKeep : glm::vec3(1.05f, 1.5f, 3.0f));
            const float along = -span * 0.5f + span * (static_cast<float>(k) + 0.5f) / kPads;
            const glm::vec3 size = alongX ? glm::vec3(span / kPads, rim * 0.8f, rim) : glm::vec3(rim, rim * 0.8f, span / kPads);
            b.Box(alongX ? glm::vec3(along, -0.05f, offset) : glm::vec3(offset, -0.05f, along), size);
        }
    }
    b.Color(glm::vec3(0.3f, 0.3f, 0.35f));
    for (float x : {-mid, mid})
        for (float z : {-mid, mid}) {
            b.Beam({x, -0.1f, z}, {x * 1.06f, -0.47f, z * 1.06f}, 0.09f);
            b.Box({x * 1.06f, -0.48f, z * 1.06f}, {0.18f, 0.04f, 0.18f});
        }
    return b.Build();
}

}  // namespace

namespace MeshLibrary {

const engine::Mesh& Hips() {
    static const engine::Mesh mesh = MeshBuilder("Hips")
                                         .Color(kDarkFold)
                                         .Push({0, 0, 0}, {0, 0, 0}, {1, 1, 0.7f})
                                         .Frustum({0, -0.12f, 0}, 0.23f, 0.25f, 0.24f, 8, 22.5f)
                                         .Build();
    return mesh;
}

const engine::Mesh& Spine() {
    static const engine::Mesh mesh = MeshBuilder("Spine")
                                         .Push({0, 0, 0}, {0, 0, 0}, {1, 1, 0.7f})
                                         .Frustum({0, -0.15f, 0}, 0.22f, 0.25f, 0.3f, 8, 22.5f)
                                         .Build();
    return mesh;
}

const engine::Mesh& Chest() {
    // Broad at the shoulders, narrow at the waist: the archer's silhouette is a wedge.
    static const engine::Mesh mesh = MeshBuilder("Chest")
                                         .Push({0, 0, 0}, {0, 0, 0}, {1, 1, 0.66f})
                                         .Frustum({0, -0.17f, 0}, 0.25f, 0.31f, 0.34f, 8, 22.5f)
                                         .Pop()
                                         .Color(glm::vec3(1.2f))
                                         .Frustum({0, 0.15f, 0}, 0.13f, 0.09f, 0.06f, 6)  // collar
                                         .Build();
    return mesh;
}

const engine::Mesh& Head() {
    static const engine::Mesh mesh = [] {
        MeshBuilder b("Head");
        b.Lump({0, 0, 0}, {0.17f, 0.18f, 0.17f}, 8, 4);
        b.Color(glm::vec3(0.92f)).Box({0, -0.02f, 0.175f}, {0.05f, 0.07f, 0.05f});  // nose
        b.Color(glm::vec3(0.08f, 0.07f, 0.07f));
        for (float x : {-0.065f, 0.065f}) b.Box({x, 0.025f, 0.16f}, {0.04f, 0.05f, 0.02f});  // eyes
        return b.Build();
    }();
    return mesh;
}

const engine::Mesh& Arm() {
    static const engine::Mesh mesh = [] {
        MeshBuilder b("Arm");
        b.Push({0, 0, 0}, {90, 0, 0}).Frustum({0, 0, 0}, 0.08f, 0.065f, 0.4f, 6);
        b.Color(kDarkFold).Frustum({0, 0.36f, 0}, 0.075f, 0.075f, 0.08f, 6);  // cuff
        return b.Build();
    }();
    return mesh;
}

const engine::Mesh& Hand() {
    static const engine::Mesh mesh = MeshBuilder("Hand").Lump({0, 0, 0}, {0.07f, 0.07f, 0.08f}, 6, 3).Build();
    return mesh;
}

const engine::Mesh& Leg() {
    static const engine::Mesh mesh = [] {
        MeshBuilder b("Leg");
        b.Color(kDarkFold).Frustum({0, -0.68f, 0}, 0.075f, 0.1f, 0.68f, 6);
        b.Color(glm::vec3(0.35f, 0.28f, 0.22f)).Box({0, -0.72f, 0.04f}, {0.16f, 0.16f, 0.27f});  // boot
        return b.Build();
    }();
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

const engine::Mesh& Cape() {
    static const engine::Mesh mesh = MakeCape();
    return mesh;
}

const engine::Mesh& AuraGlow() {
    static const engine::Mesh mesh = MakeAuraGlow();
    return mesh;
}

const engine::Mesh& AuraRing() {
    static const engine::Mesh mesh = MakeAuraRing();
    return mesh;
}

const engine::Mesh& LiftShadow() {
    static const engine::Mesh mesh = MakeLiftShadow();
    return mesh;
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
