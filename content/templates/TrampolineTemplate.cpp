/*
 * Makes a builder for one trampoline: a root with the collider and the grid layer, a rigid frame,
 * and a bed that deforms. Each run looks up the layer first, so a missing one stops the build
 * before the collider and the child objects are added.
 */
#include "content/templates/TrampolineTemplate.h"

#include <stdexcept>
#include <string>

#include "content/GameData.h"
#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/setup/TrampolineBlendShapeAnimation.h"

namespace {

// A negative number means the name was not found, so the engine's own table wins and the game data
// is asked only when that lookup fails.
int GridLayer(const GameData& data) {
    int layer = engine::LayerMask::NameToLayer("Grid");
    // The engine's table is filled from data/game.json; a trampoline built before that gets the data's numbering.
    if (layer < 0) layer = data.physics.layer("Grid");
    if (layer < 0) throw std::runtime_error("trampoline: no physics layer named \"Grid\"");
    return layer;
}

}  // namespace

engine::Template MakeTrampolineTemplate(const GameData& data) {
    // The builder keeps this address and reads the layer at every build, so the game data must
    // outlive the template.
    const GameData* game = &data;
    return [game](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("Trampoline");
        root.SetLayer(GridLayer(*game));
        auto& collider = root.AddComponent<engine::BoxCollider>();
        collider.SetSize(TRAMPOLINE_BED_SIZE);
        // The centre is lowered by half the height to bring the top to y = 0: a height of 0.5
        // gives a centre at -0.25 and a box from -0.5 to 0.
        collider.SetCenter({0.0f, -TRAMPOLINE_BED_SIZE.y * 0.5f, 0.0f});

        engine::GameObject& frame = scene.CreateGameObject("Frame", &root.transform());
        auto& frameRenderer = frame.AddComponent<engine::MeshRenderer>();
        frameRenderer.mesh = &MeshLibrary::TrampolineFrame();
        frameRenderer.SetSharedMaterial(&MaterialLibrary::TrampolineFrame());

        engine::GameObject& bed = scene.CreateGameObject("Bed", &root.transform());
        auto& bedRenderer = bed.AddComponent<engine::SkinnedMeshRenderer>();
        bedRenderer.mesh = &MeshLibrary::TrampolineBed();
        bedRenderer.SetSharedMaterial(&MaterialLibrary::TrampolineBed());
        bed.AddComponent<TrampolineBlendShapeAnimation>();
        return root;
    };
}
