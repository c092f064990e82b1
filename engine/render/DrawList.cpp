#include "engine/render/DrawList.h"

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

const Material& DrawList::DefaultMaterial() {
    static const Material white("Default", glm::vec4(1.0f));
    return white;
}

bool DrawList::Drawable(const Mesh& mesh) {
    auto [it, firstSight] = checked_.try_emplace(&mesh);
    Verdict& v = it->second;
    // Judged again whenever the mesh's sizes change, so a mesh filled in after it was first seen is fine.
    if (!firstSight && v.positions == mesh.positions.size() && v.indices == mesh.indices.size() &&
        v.shapes == mesh.blendShapes.size())
        return v.ok;
    v = {mesh.positions.size(), mesh.indices.size(), mesh.blendShapes.size(), false};
    const std::string problem = MeshProblem(mesh);
    v.ok = problem.empty();
    if (!v.ok) Log::Error("mesh \"{}\" is not drawn: {}", mesh.name, problem);
    return v.ok;
}

void DrawList::Build(const Scene& scene, glm::vec3 cameraPosition, glm::vec3 cameraForward) {
    entries_.clear();
    int order = 0;
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
        ++order;
        if (&r->scene() != &scene || !r->isLive() || !r->mesh || r->mesh->indices.empty()) continue;
        if (!Drawable(*r->mesh)) continue;
        Entry e;
        e.key.mesh = r->mesh;
        e.key.material = r->sharedMaterial() ? r->sharedMaterial() : &DefaultMaterial();
        e.key.transparent = e.key.material->color().a < 1.0f;
        if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r);
            skinned && HasActiveBlendShapes(*r->mesh, skinned->blendShapeWeights()))
            e.key.deformed = skinned;
        e.model = r->transform().drawnMatrix();  // simulated bodies between their last two steps
        e.depth = glm::dot(glm::vec3(e.model[3]) - cameraPosition, cameraForward);
        e.order = order;
        entries_.push_back(e);
    }
    Group();
}

void DrawList::Group() {
    const std::less<const void*> before;
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        if (a.key.transparent != b.key.transparent) return !a.key.transparent;
        if (a.key.transparent) {
            if (a.depth != b.depth) return a.depth > b.depth;  // far first, so nearer glass blends over it
            return a.order < b.order;
        }
        if (a.key.material != b.key.material) return before(a.key.material, b.key.material);
        if (a.key.mesh != b.key.mesh) return before(a.key.mesh, b.key.mesh);
        if (a.key.deformed != b.key.deformed) return before(a.key.deformed, b.key.deformed);
        if (a.depth != b.depth) return a.depth < b.depth;  // near first: what they hide fails the depth test
        return a.order < b.order;
    });
    batches_.clear();
    models_.clear();
    triangles_ = 0;
    for (const Entry& e : entries_) {
        const bool joins = !batches_.empty() && batches_.back().key == e.key && !e.key.deformed;
        if (!joins) batches_.push_back({e.key, static_cast<int>(models_.size()), 0, e.depth});
        ++batches_.back().instanceCount;
        models_.push_back(e.model);
        triangles_ += e.key.mesh->triangleCount();
    }
    // Opaque batches from the one with the nearest instance on: a software rasterizer then rejects most of the
    // ground hidden under trampolines and archers before shading it. Glass keeps its far-to-near order.
    const auto glass =
        std::find_if(batches_.begin(), batches_.end(), [](const MeshBatch& b) { return b.key.transparent; });
    std::stable_sort(batches_.begin(), glass,
                     [](const MeshBatch& a, const MeshBatch& b) { return a.nearest < b.nearest; });
}

}  // namespace engine
