#pragma once
#include <vector>

namespace engine {
class Animator;
class Canvas;
class GameObject;
class Image;
class Material;
class MeshRenderer;
class ParticleSystem;
class Scene;
class TextMesh;
class Transform;
}  // namespace engine
class Ragdoll;
class ArcherStature;

/// The gear of an archer that its rank switches, in the order the rank tables index it.
struct ArcherGear {
    /// "Bow0" … "Bow6", in the left hand.
    std::vector<engine::GameObject*> bows;
    /// "Armor0" … "Armor7", on the body parts.
    std::vector<engine::GameObject*> armors;
    /// "Helmet0" … "Helmet4", on the head.
    std::vector<engine::GameObject*> helmets;
    /// The renderer of each helmet, same order.
    std::vector<engine::MeshRenderer*> helmetRenderers;
    /// The body part transforms by name, for the parts that later hang hit zones and bones on them.
    engine::Transform* hips = nullptr;
    engine::Transform* spine = nullptr;
    /// The pivot the player's bow turns with the aim (see BuildArcherBody).
    engine::Transform* spineAim = nullptr;
    engine::Transform* chest = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* leftArm = nullptr;
    engine::Transform* leftHand = nullptr;
    engine::Transform* rightArm = nullptr;
    engine::Transform* leftLeg = nullptr;
    engine::Transform* rightLeg = nullptr;
    /// The renderers of the clothed parts, the hips first; they share `cloth`.
    std::vector<engine::MeshRenderer*> clothRenderers;
    /// What draws the body (see ArcherStature): the hips' and legs' looks, which grow about the feet, and the
    /// upper body's and the bows', which grow about the aim pivot.
    std::vector<engine::Transform*> lowerLooks;
    std::vector<engine::Transform*> upperLooks;
    engine::Material* cloth = nullptr;
    /// Rank regalia, hidden until a rank shows them: "Cape" on the chest's back, "Aura" round the feet (its glass
    /// on the object, its ground ring on the child "AuraRing").
    engine::GameObject* cape = nullptr;
    engine::GameObject* aura = nullptr;
    engine::MeshRenderer* auraRing = nullptr;
};

/// The tags and physics layers of one side's archers.
struct ArcherSide {
    const char* headTag;
    const char* bodyTag;
    const char* hitZoneLayer;
    const char* bowLayer;
};
inline constexpr ArcherSide PLAYER_SIDE{"PlayerHead", "PlayerBody", "PlayerHitZone", "PlayerBow"};
inline constexpr ArcherSide ENEMY_SIDE{"EnemyHead", "EnemyBody", "EnemyHitZone", "EnemyBow"};

/// What an archer fights with, for the side's template to wire into its Player or Enemy and its bow.
struct ArcherCombat {
    /// "HeadHitZone" on the head and "BodyHitZone" on the hips: kinematic boxes tagged for the side.
    engine::GameObject* headZone = nullptr;
    engine::GameObject* bodyZone = nullptr;
    engine::Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
    /// "HealthBarCanvas", a world-space canvas above the archer, and its fill image.
    engine::GameObject* healthBarCanvas = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Image* healthBar = nullptr;
    /// "HeadshotText": "HEADSHOT!", transparent until a head hit.
    engine::TextMesh* headshotText = nullptr;
    engine::ParticleSystem* blood = nullptr;
    /// "BowHolder" in the left hand's place, where the held arrow lies along the archer's forward; it carries the
    /// side's bow component. Its child "BowTrigger" is the "Bow" trigger volume around the held projectile.
    engine::GameObject* bowHolder = nullptr;
    engine::GameObject* bowTrigger = nullptr;
    /// On the root: the body's size and regalia per rank and its lift during a drag ("LiftShadow" under the feet).
    ArcherStature* stature = nullptr;
};


/// Builds an archer's body under `root` (its feet at the root's origin, facing the root's +z): "Hips" → "Spine" →
/// "Chest" → "Head", arms ("LeftArm" → "LeftHand" holding the bows, "RightArm" → "RightHand") and legs, each with a
/// mesh on a "<Part>Look" child (the clothed parts in `cloth`), the armour and helmets on the looks. Every piece of
/// gear and regalia starts hidden; a rank change shows what the rank wears.
ArcherGear BuildArcherBody(engine::Scene& scene, engine::Transform& root, engine::Material& cloth);

/// Gives a built body what it needs in battle: a ragdoll bone (RigidBody and BoxCollider on "Ragdoll", out of the
/// world while the archer lives) on each of the hips, spine, chest, head, arms and legs, joined by character joints
/// so the body folds like one; the head and body hit zones; the animator; the ragdoll switch with its gray
/// material; the health bar, the headshot label and the blood; the bow holder with its trigger inside "Rig",
/// which the ragdoll takes away at death; and the stature that sizes the body per rank. The root must be the
/// archer's root object.
ArcherCombat BuildArcherCombat(engine::Scene& scene, engine::GameObject& root, const ArcherGear& gear,
                               const ArcherSide& side);

/// The material a fallen archer's clothes turn to.
engine::Material& RagdollGray();
