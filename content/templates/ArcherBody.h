#pragma once
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace engine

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
    engine::Transform* chest = nullptr;
    engine::Transform* head = nullptr;
};

/// Builds an archer's body under `root` (its feet at the root's origin, facing the root's +z): "Hips" → "Spine" →
/// "Chest" → "Head", arms ("LeftArm" → "LeftHand" holding the bows, "RightArm" → "RightHand") and legs, each with a
/// mesh, the clothed parts in `cloth`. Every piece of gear starts hidden; a rank change shows what the rank wears.
ArcherGear BuildArcherBody(engine::Scene& scene, engine::Transform& root, engine::Material& cloth);
