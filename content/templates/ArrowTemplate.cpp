/*
 * Makes a builder for one projectile that can serve as arrow or spear: a physics root carrying two
 * models, a trail and a head fire. Each run creates new objects in the given scene, while the
 * meshes and materials come from ArrowMeshes. The Arrow component is added last because it is
 * handed pointers to the other parts. The game data is not read, so the builder captures nothing
 * and does not depend on that data's lifetime.
 */
#include "content/templates/ArrowTemplate.h"

#include "content/GameData.h"
#include "content/art/ArrowMeshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Arrow.h"

namespace {

// The renderer is given the addresses of the mesh and material, not copies, so both must outlive
// the model.
engine::GameObject& Model(engine::Scene& scene, const char* name, engine::Transform& parent, const engine::Mesh& mesh,
                          engine::Material& material) {
    engine::GameObject& model = scene.CreateGameObject(name, &parent);
    auto& renderer = model.AddComponent<engine::MeshRenderer>();
    renderer.mesh = &mesh;
    renderer.SetSharedMaterial(&material);
    return model;
}

}  // namespace

engine::Template MakeArrowTemplate(const GameData&) {
    return [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("Arrow");
        auto& body = root.AddComponent<engine::RigidBody>();
        body.SetMass(ARROW_MASS);
        body.SetContinuousCollision(true);  // a 0.1 m thin box at 20–40 m/s would pass through a hit zone otherwise
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.SetCenter({0.0f, 0.0f, 0.0f});
        // The length runs along z, the flight direction. At length 1 the box spans z -0.5 to 0.5,
        // so the head fire at 0.5 sits on its front face and the trail at -0.45 starts just inside
        // its back.
        box.SetSize({Arrow::BOX_THICKNESS, Arrow::BOX_THICKNESS, Arrow::ARROW_BOX_LENGTH});

        // Both models hang under one parent, so the Arrow can move them together through
        // modelsParent without moving the collider, the trail or the fire.
        engine::GameObject& models = scene.CreateGameObject("Models", &root.transform());
        engine::GameObject& arrowModel =
            Model(scene, "ArrowModel", models.transform(), ArrowMeshes::Arrow(), ArrowMeshes::Shaft());
        engine::GameObject& spearModel =
            Model(scene, "SpearModel", models.transform(), ArrowMeshes::Spear(), ArrowMeshes::Shaft());
        // Exactly one model shows at the start, so a new projectile looks like an arrow.
        spearModel.SetActive(false);

        engine::GameObject& trailObject = scene.CreateGameObject("Trail", &root.transform());
        trailObject.transform().SetLocalPosition({0.0f, 0.0f, ARROW_TRAIL_Z});
        auto& trail = trailObject.AddComponent<engine::TrailRenderer>();

        engine::GameObject& headFire =
            Model(scene, "HeadFire", root.transform(), ArrowMeshes::HeadFire(), ArrowMeshes::Fire());
        headFire.transform().SetLocalPosition({0.0f, 0.0f, ARROW_HEAD_Z});
        headFire.SetActive(false);

        auto& arrow = root.AddComponent<Arrow>();
        arrow.modelsParent = &models.transform();
        arrow.arrowModel = &arrowModel;
        arrow.spearModel = &spearModel;
        arrow.arrowTransform = &root.transform();
        arrow.arrowRigidbody = &body;
        arrow.arrowCollider = &box;
        arrow.trail = &trail;
        arrow.arrowHeadFireParticle = &headFire;
        return root;
    };
}
