#include "content/templates/ArcherBody.h"

#include <string>

#include <glm/vec3.hpp>

#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Ragdoll.h"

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
    // The bow bends the upper body by setting this pivot's world Euler angles to (0, 180, pitch) while the player
    // aims. An archer faces +x (yaw 90), so the pivot rests at yaw 90 in the archer's frame, where (0, 180, 0) is
    // its rest pose, and its roll tilts the chest up and down along the line of fire; the spine under it turns back.
    engine::Transform& spineAim = scene.CreateGameObject("SpineAim", &hips).transform();
    spineAim.SetLocalPosition({0, 0.26f, 0});
    spineAim.SetLocalEulerAngles({0, 90, 0});
    engine::Transform& spine = Part(scene, "Spine", spineAim, {0, 0, 0}, Mesh::Spine(), cloth).transform();
    spine.SetLocalEulerAngles({0, -90, 0});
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
    gear.spine = &spine;
    gear.spineAim = &spineAim;
    gear.chest = &chest;
    gear.head = &head;
    gear.leftArm = &leftArm;
    gear.leftHand = &leftHand;
    gear.rightArm = &rightArm;
    gear.leftLeg = &leftLeg;
    gear.rightLeg = &rightLeg;
    gear.cloth = &cloth;
    for (engine::Transform* part : {&hips, &spine, &chest, &leftArm, &rightArm, &leftLeg, &rightLeg})
        gear.clothRenderers.push_back(part->gameObject().GetComponent<engine::MeshRenderer>());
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

namespace {

int Layer(const char* name) {
    const int layer = engine::PhysicsLayers::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

/// A bone's limits, each either way from the pose the archer dies in, degrees.
struct JointLimits {
    glm::vec3 anchor;      // where the bone hangs on its parent, in the bone's space
    glm::vec3 twistAxis;   // along the bone
    glm::vec3 swingAxis;
    float twist;
    float swing1;
    float swing2;
};

/// A ragdoll bone: a body and a box slightly inside the part's mesh, so that bones that are not joined do not
/// start out touching. Kinematic, without gravity and out of the world until the ragdoll switches on.
engine::RigidBody& AddBone(engine::Transform& part, glm::vec3 center, glm::vec3 size, std::vector<engine::Collider*>& colliders) {
    engine::GameObject& bone = part.gameObject();
    bone.SetLayer(Layer("Ragdoll"));
    auto& body = bone.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.3f);
    body.SetEnabled(false);
    auto& box = bone.AddComponent<engine::BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    box.SetEnabled(false);
    colliders.push_back(&box);
    return body;
}

void Join(engine::RigidBody& child, engine::RigidBody& parent, const JointLimits& limits) {
    auto& joint = child.gameObject().AddComponent<engine::CharacterJoint>();
    joint.SetConnectedBody(&parent);
    joint.SetAnchor(limits.anchor);
    joint.SetAxis(limits.twistAxis);
    joint.SetSwingAxis(limits.swingAxis);
    joint.SetTwistLimit(limits.twist);
    joint.SetSwing1Limit(limits.swing1);
    joint.SetSwing2Limit(limits.swing2);
}

engine::GameObject& HitZone(engine::Scene& scene, const char* name, engine::Transform& on, glm::vec3 local,
                            glm::vec3 size, const char* tag, int layer) {
    engine::GameObject& zone = scene.CreateGameObject(name, &on);
    zone.transform().SetLocalPosition(local);
    zone.SetTag(tag);
    zone.SetLayer(layer);
    // A body of its own keeps the zone out of the bone's shape, and it follows the bone when the archer falls.
    auto& body = zone.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    zone.AddComponent<engine::BoxCollider>().SetSize(size);
    return zone;
}

engine::Image& StretchedImage(engine::Scene& scene, const char* name, engine::Transform& parent, glm::vec4 color) {
    engine::GameObject& object = scene.CreateGameObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Placement above the archer: the bar over the helmet (and the player's rank label), the headshot label over it.
const glm::vec3 kHealthBarPosition{0.0f, 2.75f, 0.0f};
const glm::vec2 kHealthBarSize{100.0f, 14.0f};  // canvas units
constexpr float kHealthBarScale = 0.01f;         // metres per canvas unit: a bar 1 m wide
const glm::vec3 kHeadshotPosition{0.0f, 3.15f, 0.0f};
// The held projectile lies along the bow holder's forward: an arrow from z −0.5 to 0.5, a spear from −2.5 to 0. The
// trigger encloses both with 0.1 m to spare at either end.
const glm::vec3 kBowTriggerCenter{0.0f, 0.0f, -1.0f};
const glm::vec3 kBowTriggerSize{0.4f, 0.4f, 3.2f};

}  // namespace

engine::Material& RagdollGray() {
    static engine::Material gray("RagdollGray", {0.42f, 0.42f, 0.44f, 1.0f});
    return gray;
}

ArcherCombat BuildArcherCombat(engine::Scene& scene, engine::GameObject& root, const ArcherGear& gear,
                               const ArcherSide& side) {
    ArcherCombat combat;

    // Bones in the order they are pushed: the trunk from the hips up, then the limbs.
    std::vector<engine::Collider*> colliders;
    engine::RigidBody& hips = AddBone(*gear.hips, {0, 0, 0}, {0.4f, 0.2f, 0.26f}, colliders);
    engine::RigidBody& spine = AddBone(*gear.spine, {0, 0, 0}, {0.36f, 0.26f, 0.22f}, colliders);
    engine::RigidBody& chest = AddBone(*gear.chest, {0, 0, 0}, {0.46f, 0.3f, 0.27f}, colliders);
    engine::RigidBody& head = AddBone(*gear.head, {0, 0, 0}, {0.28f, 0.28f, 0.28f}, colliders);
    engine::RigidBody& leftArm = AddBone(*gear.leftArm, {0, 0, 0.22f}, {0.1f, 0.1f, 0.46f}, colliders);
    engine::RigidBody& rightArm = AddBone(*gear.rightArm, {0, 0, 0.22f}, {0.1f, 0.1f, 0.46f}, colliders);
    engine::RigidBody& leftLeg = AddBone(*gear.leftLeg, {0, -0.4f, 0}, {0.14f, 0.74f, 0.16f}, colliders);
    engine::RigidBody& rightLeg = AddBone(*gear.rightLeg, {0, -0.4f, 0}, {0.14f, 0.74f, 0.16f}, colliders);
    const glm::vec3 up{0, 1, 0}, across{1, 0, 0}, along{0, 0, 1};
    Join(spine, hips, {{0, -0.15f, 0}, up, across, 10, 25, 15});
    Join(chest, spine, {{0, -0.16f, 0}, up, across, 10, 25, 15});
    Join(head, chest, {{0, -0.16f, 0}, up, across, 30, 35, 25});
    Join(leftArm, chest, {{0, 0, 0}, along, up, 20, 60, 60});
    Join(rightArm, chest, {{0, 0, 0}, along, up, 20, 60, 60});
    Join(leftLeg, hips, {{0, 0, 0}, up, across, 10, 60, 20});
    Join(rightLeg, hips, {{0, 0, 0}, up, across, 10, 60, 20});

    // The zones cover the helmet's plume down to the chin, and the neck down to the feet, a centimetre apart so
    // that one arrow never counts as both.
    const int zoneLayer = Layer(side.hitZoneLayer);
    combat.headZone = &HitZone(scene, "HeadHitZone", *gear.head, {0, 0.03f, 0}, {0.36f, 0.38f, 0.36f}, side.headTag, zoneLayer);
    combat.bodyZone = &HitZone(scene, "BodyHitZone", *gear.hips, {0, -0.065f, 0}, {0.52f, 1.63f, 0.34f}, side.bodyTag, zoneLayer);

    combat.animator = &root.AddComponent<engine::Animator>();
    combat.animator->head = gear.head;
    combat.animator->leftArm = gear.leftArm;
    combat.animator->rightArm = gear.rightArm;

    engine::GameObject& rig = scene.CreateGameObject("Rig", gear.chest);
    combat.bowHolder = &scene.CreateGameObject("BowHolder", &rig.transform());
    // The bow is held in front of the chest, on the archer's centre line: every arrow flies straight down its
    // lane (the launch velocity has no sideways part), so a bow off to one side would shoot past the enemy.
    const glm::vec3 hand = gear.leftHand->position();
    combat.bowHolder->transform().SetPosition(glm::vec3(root.transform().position().x, hand.y, hand.z));
    combat.bowTrigger = &scene.CreateGameObject("BowTrigger", &combat.bowHolder->transform());
    combat.bowTrigger->SetTag("Bow");
    combat.bowTrigger->SetLayer(Layer(side.bowLayer));
    auto& trigger = combat.bowTrigger->AddComponent<engine::BoxCollider>();
    trigger.SetCenter(kBowTriggerCenter);
    trigger.SetSize(kBowTriggerSize);
    trigger.SetTrigger(true);

    combat.ragdoll = &root.AddComponent<Ragdoll>();
    combat.ragdoll->animator = combat.animator;
    combat.ragdoll->rig = &rig;
    combat.ragdoll->meshRenderer = gear.clothRenderers.front();
    combat.ragdoll->bodyRenderers.assign(gear.clothRenderers.begin() + 1, gear.clothRenderers.end());
    combat.ragdoll->original = gear.cloth;
    combat.ragdoll->gray = &RagdollGray();
    combat.ragdoll->ragdollPart = {&hips, &spine, &chest, &head, &leftArm, &rightArm, &leftLeg, &rightLeg};
    combat.ragdoll->ragdollColliders = colliders;

    combat.healthBarCanvas = &scene.CreateGameObject("HealthBarCanvas", &root.transform());
    combat.healthBarCanvas->transform().SetLocalPosition(kHealthBarPosition);
    combat.healthBarCanvas->transform().SetLocalScale(glm::vec3(kHealthBarScale));
    combat.canvas = &combat.healthBarCanvas->AddComponent<engine::Canvas>();
    combat.canvas->SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    combat.canvas->SetWorldSize(kHealthBarSize);
    StretchedImage(scene, "HealthBarBackground", combat.healthBarCanvas->transform(), {0.1f, 0.1f, 0.1f, 0.75f});
    combat.healthBar = &StretchedImage(scene, "HealthBarFill", combat.healthBarCanvas->transform(), {0.2f, 0.85f, 0.25f, 1.0f});
    combat.healthBar->SetFillMethod(engine::FillMethod::Horizontal);

    engine::GameObject& label = scene.CreateGameObject("HeadshotText", &root.transform());
    label.transform().SetLocalPosition(kHeadshotPosition);
    combat.headshotText = &label.AddComponent<engine::TextMesh>();
    combat.headshotText->text = "HEADSHOT!";
    combat.headshotText->characterSize = 0.35f;
    combat.headshotText->SetColor({1.0f, 0.0f, 0.0f, 0.0f});
    // Never drawn in the world, where it turns with the archer and piles up: the screen's hit labels show a head
    // hit, upright and clear of the screen's edges. The label keeps the archer's record of the flash.
    combat.headshotText->SetEnabled(false);

    // The blood sprays up and forward out of the chest, bright enough to read on grass (twice as much on the head).
    engine::GameObject& blood = scene.CreateGameObject("BloodParticle", gear.chest);
    blood.transform().SetLocalPosition({0, 0.05f, 0.12f});
    blood.transform().SetLocalEulerAngles({-55.0f, 0, 0});
    combat.blood = &blood.AddComponent<engine::ParticleSystem>();
    combat.blood->burstCount = 40;
    combat.blood->maxParticles = 160;
    combat.blood->lifetime = 0.8f;
    combat.blood->startSpeed = 4.2f;
    combat.blood->coneAngle = 50.0f;
    combat.blood->startColor = {0.88f, 0.04f, 0.06f, 1.0f};
    combat.blood->startSize = 0.17f;
    combat.blood->endSize = 0.05f;
    return combat;
}
