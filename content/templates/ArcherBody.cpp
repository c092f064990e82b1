#include "content/templates/ArcherBody.h"

#include <string>

#include <glm/vec3.hpp>

#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

engine::GameObject& Part(engine::Scene& scene, const std::string& name, engine::Transform& parent, glm::vec3 local,
                         const engine::Mesh& mesh, engine::Material& material) {
    engine::GameObject& part = scene.CreateGameObject(name, &parent);
    part.transform().SetLocalPosition(local);
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.mesh = &mesh;
    renderer.SetSharedMaterial(&material);
    return part;
}

engine::GameObject& Gear(engine::Scene& scene, const std::string& name, engine::Transform& parent, glm::vec3 local,
                         const engine::Mesh& mesh, engine::Material& material) {
    engine::GameObject& gear = Part(scene, name, parent, local, mesh, material);
    gear.SetActive(false);
    return gear;
}

}  // namespace

ArcherGear BuildArcherBody(engine::Scene& scene, engine::Transform& root, engine::Material& cloth) {
    namespace Mesh = MeshLibrary;
    namespace Mat = MaterialLibrary;
    engine::Material& skin = Mat::Skin();

    engine::Transform& hips = Part(scene, "Hips", root, {0, 0.95f, 0}, Mesh::Hips(), cloth).transform();
    engine::Transform& spine = Part(scene, "Spine", hips, {0, 0.26f, 0}, Mesh::Spine(), cloth).transform();
    engine::Transform& chest = Part(scene, "Chest", spine, {0, 0.32f, 0}, Mesh::Chest(), cloth).transform();
    engine::Transform& head = Part(scene, "Head", chest, {0, 0.34f, 0}, Mesh::Head(), skin).transform();
    engine::Transform& leftArm = Part(scene, "LeftArm", chest, {-0.31f, 0.08f, 0}, Mesh::Arm(), cloth).transform();
    engine::Transform& leftHand = Part(scene, "LeftHand", leftArm, {0, 0, 0.46f}, Mesh::Hand(), skin).transform();
    engine::Transform& rightArm = Part(scene, "RightArm", chest, {0.31f, 0.08f, 0}, Mesh::Arm(), cloth).transform();
    Part(scene, "RightHand", rightArm, {0, 0, 0.46f}, Mesh::Hand(), skin);
    engine::Transform& leftLeg = Part(scene, "LeftLeg", hips, {-0.12f, -0.08f, 0}, Mesh::Leg(), cloth).transform();
    engine::Transform& rightLeg = Part(scene, "RightLeg", hips, {0.12f, -0.08f, 0}, Mesh::Leg(), cloth).transform();

    ArcherGear gear;
    gear.hips = &hips;
    gear.chest = &chest;
    gear.head = &head;
    for (int i = 0; i < Mesh::BOW_COUNT; ++i)
        gear.bows.push_back(&Gear(scene, "Bow" + std::to_string(i), leftHand, {0, 0, 0.02f}, Mesh::Bow(i), Mat::Bow(i)));

    // Where each armour piece sits, in armour order: breastplate, belt, pauldrons, gorget, greaves, back plate.
    struct Placement {
        engine::Transform* on;
        glm::vec3 local;
    };
    const Placement armorPlaces[Mesh::ARMOR_COUNT] = {
        {&chest, {0, 0, 0}},         {&hips, {0, 0, 0}},          {&leftArm, {0, 0, 0}},  {&rightArm, {0, 0, 0}},
        {&chest, {0, 0.19f, 0}},     {&leftLeg, {0, -0.3f, 0}},   {&rightLeg, {0, -0.3f, 0}},
        {&spine, {0, 0.12f, -0.16f}},
    };
    for (int i = 0; i < Mesh::ARMOR_COUNT; ++i)
        gear.armors.push_back(&Gear(scene, "Armor" + std::to_string(i), *armorPlaces[i].on, armorPlaces[i].local,
                                    Mesh::Armor(i), Mat::Armor()));

    const std::vector<engine::Material*>& helmetColors = Mat::HelmetColors();
    for (int i = 0; i < Mesh::HELMET_COUNT; ++i) {
        engine::GameObject& helmet =
            Gear(scene, "Helmet" + std::to_string(i), head, {0, 0, 0}, Mesh::Helmet(i), *helmetColors[static_cast<std::size_t>(i)]);
        gear.helmets.push_back(&helmet);
        gear.helmetRenderers.push_back(helmet.GetComponent<engine::MeshRenderer>());
    }
    return gear;
}
