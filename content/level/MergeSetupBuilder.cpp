#include "content/level/MergeSetupBuilder.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/SharedData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/AnimationCurve.h"
#include "game/setup/MergeTouchController.h"

namespace {

// The drag surface, in the frame of the trampoline grid (slot 0 at the origin, rows toward -x, columns at z 0 and
// ±3.5). It spans every slot with room to spare but stops short of the middle of the field, and its top lies just
// under the archers' feet so the pointer ray meets it before the ground.
const glm::vec3 kSurfaceCenter{-7.0f, -0.1f, 0.0f};
const glm::vec3 kSurfaceSize{30.0f, 0.1f, 20.0f};
/// The red point waits under the ground until the first drag.
const glm::vec3 kRedPointHidden{0.0f, -3.0f, 0.0f};
constexpr float kRedPointRadius = 0.9f;
constexpr float kRedPointLift = 0.03f;  // above the trampoline's base, so it does not flicker with the ground
constexpr int kRedPointSegments = 20;

int LayerNamed(const LevelRefs& refs, std::string_view name) {
    int layer = engine::LayerMask::NameToLayer(name);
    // The engine's table is filled from data/game.json; a level built before that still gets the data's numbering.
    if (layer < 0 && refs.data) layer = refs.data->physics.layer(name);
    if (layer < 0) throw std::runtime_error("merge setup: no physics layer named \"" + std::string(name) + "\"");
    return layer;
}

engine::AnimationCurve ToAnimationCurve(const CurveValue& curve) {
    engine::AnimationCurve result;
    for (const CurveKey& key : curve.keys) result.AddKey({key.time, key.value, key.inTangent, key.outTangent});
    return result;
}

/// A flat disc facing up, centred on its object's origin.
const engine::Mesh& RedPointMesh() {
    static const engine::Mesh mesh = [] {
        engine::Mesh m;
        m.name = "RedPoint";
        m.positions.emplace_back(0.0f, kRedPointLift, 0.0f);
        for (int i = 0; i < kRedPointSegments; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kRedPointSegments;
            m.positions.emplace_back(kRedPointRadius * std::cos(angle), kRedPointLift, kRedPointRadius * std::sin(angle));
        }
        for (int i = 0; i < kRedPointSegments; ++i) {
            const auto next = static_cast<std::uint32_t>((i + 1) % kRedPointSegments + 1);
            m.indices.insert(m.indices.end(), {0u, next, static_cast<std::uint32_t>(i + 1)});
        }
        return m;
    }();
    return mesh;
}

engine::Material& RedPointMaterial() {
    static engine::Material material("RedPoint", glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
    return material;
}

/// Where a point of the grid's frame lies in the level root's space (the grid parent need not be a direct child).
glm::vec3 InRootSpace(const LevelRefs& refs, glm::vec3 gridPoint) {
    const glm::vec3 world = refs.playersParent ? refs.playersParent->TransformPoint(gridPoint) : gridPoint;
    return refs.root->transform().InverseTransformPoint(world);
}

engine::GameObject& AddDragSurface(engine::Scene& scene, const LevelRefs& refs) {
    engine::GameObject& surface = scene.CreateGameObject("MovementGrid", &refs.root->transform());
    surface.SetLayer(LayerNamed(refs, "MovementGrid"));
    surface.transform().SetLocalPosition(InRootSpace(refs, kSurfaceCenter));
    surface.AddComponent<engine::BoxCollider>().SetSize(kSurfaceSize);
    return surface;
}

engine::GameObject& AddRedPoint(engine::Scene& scene, const LevelRefs& refs) {
    engine::GameObject& point = scene.CreateGameObject("RedPoint", &refs.root->transform());
    point.transform().SetLocalPosition(InRootSpace(refs, kRedPointHidden));
    auto& renderer = point.AddComponent<engine::MeshRenderer>();
    renderer.mesh = &RedPointMesh();
    renderer.SetSharedMaterial(&RedPointMaterial());
    return point;
}

}  // namespace

void AddMergeSetup(engine::Scene& scene, const LevelRefs& refs) {
    if (!refs.root) throw std::runtime_error("merge setup: the level has no root");
    LayerNamed(refs, "Grid");  // the controller casts against it; a data file without it is a fault, said early
    AddDragSurface(scene, refs);
    engine::GameObject& redPoint = AddRedPoint(scene, refs);

    auto& controller = scene.CreateGameObject("MergeTouchController", &refs.root->transform())
                           .AddComponent<MergeTouchController>();
    controller.levelTransform = &refs.root->transform();
    controller.redPoint = &redPoint.transform();
    controller.ranksData = refs.shared ? &refs.shared->RanksData : nullptr;
    if (refs.level) {
        controller.mergeRotateCurve = ToAnimationCurve(refs.level->tuning.merge.mergeRotateCurve);
        controller.mergeRotateDuration = refs.level->tuning.merge.mergeRotateDuration;
    }
}
