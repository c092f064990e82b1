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
#include "game/setup/ArcherStature.h"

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

engine::Transform& Bone(engine::Scene& scene, const std::string& name, engine::Transform& parent, glm::vec3 local) {
    engine::Transform& bone = scene.CreateGameObject(name, &parent).transform();
    bone.SetLocalPosition(local);
    return bone;
}

/// "<Bone>Look" under the bone, drawing its mesh; added to `looks`.
engine::Transform& Look(engine::Scene& scene, engine::Transform& bone, const engine::Mesh& mesh, engine::Material& material,
                        std::vector<engine::Transform*>& looks) {
    engine::Transform& look = Part(scene, bone.gameObject().name() + "Look", bone, {0, 0, 0}, mesh, material).transform();
    looks.push_back(&look);
    return look;
}

engine::GameObject& Gear(engine::Scene& scene, const std::string& name, engine::Transform& parent, glm::vec3 local,
                         const engine::Mesh& mesh, engine::Material& material) {
    engine::GameObject& gear = Part(scene, name, parent, local, mesh, material);
    gear.SetActive(false);
    return gear;
}

/// Where the cape hangs on the chest, and how far its hem swings out behind (degrees).
const glm::vec3 kCapeOnChest{0.0f, 0.14f, -0.2f};
constexpr float kCapeTilt = 10.0f;

}  // namespace

ArcherGear BuildArcherBody(engine::Scene& scene, engine::Transform& root, engine::Material& cloth) {
    namespace Mesh = MeshLibrary;
    namespace Mat = MaterialLibrary;
    engine::Material& skin = Mat::Skin();

    // The skeleton: bones only. Each part draws through a look under its bone (see ArcherStature), so a rank can
    // grow the figure without moving or scaling anything the battle's physics reads.
    engine::Transform& hips = Bone(scene, "Hips", root, {0, 0.95f, 0});
    // The bow bends the upper body by setting this pivot's world Euler angles to (0, 180, pitch) while the player
    // aims. An archer faces +x (yaw 90), so the pivot rests at yaw 90 in the archer's frame, where (0, 180, 0) is
    // its rest pose, and its roll tilts the chest up and down along the line of fire; the spine under it turns back.
    engine::Transform& spineAim = Bone(scene, "SpineAim", hips, {0, 0.26f, 0});
    spineAim.SetLocalEulerAngles({0, 90, 0});
    engine::Transform& spine = Bone(scene, "Spine", spineAim, {0, 0, 0});
    spine.SetLocalEulerAngles({0, -90, 0});
    engine::Transform& chest = Bone(scene, "Chest", spine, {0, 0.32f, 0});
    engine::Transform& head = Bone(scene, "Head", chest, {0, 0.34f, 0});
    engine::Transform& leftArm = Bone(scene, "LeftArm", chest, {-0.31f, 0.08f, 0});
    engine::Transform& leftHand = Bone(scene, "LeftHand", leftArm, {0, 0, 0.46f});
    engine::Transform& rightArm = Bone(scene, "RightArm", chest, {0.31f, 0.08f, 0});
    engine::Transform& rightHand = Bone(scene, "RightHand", rightArm, {0, 0, 0.46f});
    engine::Transform& leftLeg = Bone(scene, "LeftLeg", hips, {-0.12f, -0.08f, 0});
    engine::Transform& rightLeg = Bone(scene, "RightLeg", hips, {0.12f, -0.08f, 0});

    ArcherGear gear;
    engine::Transform& hipsLook = Look(scene, hips, Mesh::Hips(), cloth, gear.lowerLooks);
    engine::Transform& spineLook = Look(scene, spine, Mesh::Spine(), cloth, gear.upperLooks);
    engine::Transform& chestLook = Look(scene, chest, Mesh::Chest(), cloth, gear.upperLooks);
    engine::Transform& headLook = Look(scene, head, Mesh::Head(), skin, gear.upperLooks);
    engine::Transform& leftArmLook = Look(scene, leftArm, Mesh::Arm(), cloth, gear.upperLooks);
    Look(scene, leftHand, Mesh::Hand(), skin, gear.upperLooks);
    engine::Transform& rightArmLook = Look(scene, rightArm, Mesh::Arm(), cloth, gear.upperLooks);
    Look(scene, rightHand, Mesh::Hand(), skin, gear.upperLooks);
    engine::Transform& leftLegLook = Look(scene, leftLeg, Mesh::Leg(), cloth, gear.lowerLooks);
    engine::Transform& rightLegLook = Look(scene, rightLeg, Mesh::Leg(), cloth, gear.lowerLooks);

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
    for (engine::Transform* look : {&hipsLook, &spineLook, &chestLook, &leftArmLook, &rightArmLook, &leftLegLook, &rightLegLook})
        gear.clothRenderers.push_back(look->gameObject().GetComponent<engine::MeshRenderer>());
    // The bows hang on the hand's bone itself (the bow hides them all with the hand for spears), each its own look.
    for (int i = 0; i < Mesh::BOW_COUNT; ++i) {
        gear.bows.push_back(&Gear(scene, "Bow" + std::to_string(i), leftHand, {0, 0, 0.02f}, Mesh::Bow(i), Mat::Bow(i)));
        gear.upperLooks.push_back(&gear.bows.back()->transform());
    }

    // Where each armour piece sits, in armour order: breastplate, belt, pauldrons, gorget, greaves, back plate.
    struct Placement {
        engine::Transform* on;
        glm::vec3 local;
    };
    const Placement armorPlaces[Mesh::ARMOR_COUNT] = {
        {&chestLook, {0, 0, 0}},     {&hipsLook, {0, 0, 0}},        {&leftArmLook, {0, 0, 0}},
        {&rightArmLook, {0, 0, 0}},  {&chestLook, {0, 0.19f, 0}},   {&leftLegLook, {0, -0.3f, 0}},
        {&rightLegLook, {0, -0.3f, 0}}, {&spineLook, {0, 0.12f, -0.16f}},
    };
    for (int i = 0; i < Mesh::ARMOR_COUNT; ++i)
        gear.armors.push_back(&Gear(scene, "Armor" + std::to_string(i), *armorPlaces[i].on, armorPlaces[i].local,
                                    Mesh::Armor(i), Mat::Armor()));

    const std::vector<engine::Material*>& helmetColors = Mat::HelmetColors();
    for (int i = 0; i < Mesh::HELMET_COUNT; ++i) {
        engine::GameObject& helmet =
            Gear(scene, "Helmet" + std::to_string(i), headLook, {0, 0, 0}, Mesh::Helmet(i), *helmetColors[static_cast<std::size_t>(i)]);
        gear.helmets.push_back(&helmet);
        gear.helmetRenderers.push_back(helmet.GetComponent<engine::MeshRenderer>());
    }

    // The cape hangs from the top of the chest's back, tilted out a little so it clears the back plate.
    gear.cape = &Gear(scene, "Cape", chestLook, kCapeOnChest, Mesh::Cape(), *Mat::CapeColors().front());
    gear.cape->transform().SetLocalEulerAngles({kCapeTilt, 0, 0});
    gear.aura = &Gear(scene, "Aura", root, {0, 0, 0}, Mesh::AuraGlow(), *Mat::AuraGlows().front());
    gear.auraRing = Part(scene, "AuraRing", gear.aura->transform(), {0, 0, 0}, Mesh::AuraRing(), *Mat::AuraRings().front())
                         .GetComponent<engine::MeshRenderer>();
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

/// The shadow a held archer casts lies on the board under the drag height (the held root floats 0.35 m up).
constexpr float kLiftShadowDrop = -0.3f;

ArcherStature& AddStature(engine::Scene& scene, engine::GameObject& root, const ArcherGear& gear,
                          const ArcherCombat& combat) {
    auto& stature = root.AddComponent<ArcherStature>();
    for (engine::Transform* look : gear.lowerLooks) stature.AddLook(*look, nullptr);
    for (engine::Transform* look : gear.upperLooks) stature.AddLook(*look, gear.spineAim);
    stature.hips = gear.hips;
    stature.rig = &combat.ragdoll->rig->transform();
    stature.healthBar = &combat.healthBarCanvas->transform();
    stature.hitLabelPoint = &combat.headshotText->transform();
    stature.cape = gear.cape;
    stature.capeRenderer = gear.cape->GetComponent<engine::MeshRenderer>();
    stature.aura = gear.aura;
    stature.auraGlowRenderer = gear.aura->GetComponent<engine::MeshRenderer>();
    stature.auraRingRenderer = gear.auraRing;
    stature.capeColors = MaterialLibrary::CapeColors();
    stature.auraGlows = MaterialLibrary::AuraGlows();
    stature.auraRings = MaterialLibrary::AuraRings();
    stature.liftShadow = &Gear(scene, "LiftShadow", root.transform(), {0, kLiftShadowDrop, 0}, MeshLibrary::LiftShadow(),
                               MaterialLibrary::LiftShadow());
    return stature;
}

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

    combat.stature = &AddStature(scene, root, gear, combat);
    return combat;
}
