#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

/// How big an archer stands for its rank and how it is held during a drag. Each rank grows the body a little, and
/// the higher ranks add a cape and then an aura in colours of their own, so a stronger archer reads as one at a
/// glance. Only the look grows: the skeleton (its bones, hit zones, aim pivot and bow holder) is never scaled or
/// moved by a rank, so growing changes nothing an arrow meets.
///
/// Each body part draws through a "look" object under its bone. A look is scaled by the rank's growth and moved so
/// that, at rest, the figure is the Rank1 figure scaled about an anchor: the feet for the hips and legs, the aim
/// pivot for the upper body (so the upper body still turns about its own middle when the bow bends it).
class ArcherStature : public engine::Component {
public:
    /// Body scale of rank `rank` (0 = Rank1): 1 at Rank1, growing evenly to about 1.17 at Rank14.
    static float Growth(int rank);
    /// Length scale of the cape at rank `rank`, 0 below the first rank that wears one.
    static float CapeLength(int rank);
    /// First rank (0 = Rank1) with a cape and first with an aura.
    static constexpr int CAPE_FIRST_RANK = 2;
    static constexpr int AURA_FIRST_RANK = 9;

    /// The hips bone: a held archer's whole skeleton is raised by it during setup, and set back exactly after.
    engine::Transform* hips = nullptr;
    /// Over the head: they rise with the archer.
    engine::Transform* healthBar = nullptr;
    engine::Transform* rankLabel = nullptr;
    /// The point a hit's label pops up from: it rises with the bar, so a tall rank's label never covers its bar.
    engine::Transform* hitLabelPoint = nullptr;
    /// The bow holder's parent, which the ragdoll switches off at death: then the looks settle onto their bones.
    engine::Transform* rig = nullptr;
    /// Shown while held.
    engine::GameObject* liftShadow = nullptr;
    /// Rank regalia and their materials, one per rank from the first that wears them.
    engine::GameObject* cape = nullptr;
    engine::GameObject* aura = nullptr;
    engine::MeshRenderer* capeRenderer = nullptr;
    engine::MeshRenderer* auraGlowRenderer = nullptr;
    engine::MeshRenderer* auraRingRenderer = nullptr;
    std::vector<engine::Material*> capeColors;
    std::vector<engine::Material*> auraGlows;
    std::vector<engine::Material*> auraRings;

    /// Adds an object that draws part of the body: it grows about `anchor` (the root's origin, the feet, when
    /// nullptr). Its parent is the bone it rides on.
    void AddLook(engine::Transform& look, engine::Transform* anchor);

    /// Stands the archer at the size and with the regalia of rank `rank` (0 = Rank1).
    void SetRank(int rank);
    /// Lifts the archer off the board (a drag picked it up) or sets it down again, over a fraction of a second.
    void SetLifted(bool lifted);
    /// Sets it down at once (the drag was cut short).
    void SetDown();
    /// A short head-shake of the whole body with a hop: the drop was refused.
    void Refuse();
    /// Raises the rank label high over the archer while a held archer hovers over it, so the held one never hides it.
    void SetHovered(bool hovered);

    /// How far the archer is lifted, 0 (standing) … 1 (held).
    float lift() const { return lift_; }
    /// Whether a lift, a set-down or a refusal is still moving the body.
    bool moving() const { return lift_ != liftTarget_ || refuseTime_ >= 0.0f; }
    int rank() const { return rank_; }

    /// Eases the lift and plays the refusal; settles the looks onto the bones of a fallen archer.
    void Update() override;
    /// Back on its feet at its rank's size: an archer returning to its pool is never left lifted.
    void OnDisable() override;

private:
    struct Look {
        engine::Transform* look;
        engine::Transform* anchor;
        glm::vec3 rest;     // its local position at Rank1
        glm::vec3 spread;   // how far it moves, in its parent's frame, per unit of growth above 1
    };
    /// Reads the Rank1 pose, once, before the first change.
    void CaptureRest();
    /// Poses the looks for the rank and the lift, and the hips bone for the lift and the refusal's moment.
    void Pose();
    void ShowRegalia();

    std::vector<Look> looks_;
    glm::vec3 hipsRest_{0.0f};
    glm::quat hipsRestRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 healthBarRest_{0.0f};
    glm::vec3 rankLabelRest_{0.0f};
    glm::vec3 hitLabelPointRest_{0.0f};
    bool captured_ = false;
    bool fallen_ = false;
    bool hovered_ = false;
    int rank_ = 0;
    float lift_ = 0.0f;
    float liftTarget_ = 0.0f;
    /// Seconds into the refusal, or below 0 when none plays.
    float refuseTime_ = -1.0f;
};
