#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

/// How big an archer stands for its rank and how it is held during a drag. Each rank grows the body a little
/// (about its feet), and the higher ranks add a cape and then an aura in colours of their own, so a stronger archer
/// reads as one at a glance. Only the look grows: the hit zones, the ragdoll's pivot for the aim and the bow holder
/// keep the place and size they have at Rank1, so growing changes nothing the arrows meet.
///
/// The body is scaled in two parts: the hips and legs about the feet, the upper body about the aim pivot (which
/// stays where it is, so the bow and the head zone turn about the same point at every rank). The head's joint stays
/// put too; its look is raised onto the grown shoulders instead.
class ArcherStature : public engine::Component {
public:
    /// Body scale of rank `rank` (0 = Rank1): 1 at Rank1, growing evenly to about 1.17 at Rank14.
    static float Growth(int rank);
    /// Length scale of the cape at rank `rank`, 0 below the first rank that wears one.
    static float CapeLength(int rank);
    /// First rank (0 = Rank1) with a cape and first with an aura.
    static constexpr int CAPE_FIRST_RANK = 2;
    static constexpr int AURA_FIRST_RANK = 9;

    /// The body as the template builds it; every one but the hips may be missing.
    engine::Transform* hips = nullptr;
    engine::Transform* spineAim = nullptr;
    engine::Transform* spine = nullptr;
    engine::Transform* chest = nullptr;
    engine::Transform* head = nullptr;
    /// Parent of the head's visible meshes (face and helmets), raised onto the grown shoulders.
    engine::Transform* headLook = nullptr;
    engine::Transform* headZone = nullptr;
    engine::Transform* bodyZone = nullptr;
    /// Parent of the bow holder, kept at its Rank1 pose.
    engine::Transform* rig = nullptr;
    /// Over the head: they rise with the archer.
    engine::Transform* healthBar = nullptr;
    engine::Transform* rankLabel = nullptr;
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

    /// Stands the archer at the size and with the regalia of rank `rank` (0 = Rank1).
    void SetRank(int rank);
    /// Lifts the archer off the board (a drag picked it up) or sets it down again, over a fraction of a second.
    void SetLifted(bool lifted);
    /// Sets it down at once (the drag was cut short).
    void SetDown();
    /// A short head-shake of the whole body with a hop: the drop was refused.
    void Refuse();

    /// How far the archer is lifted, 0 (standing) … 1 (held).
    float lift() const { return lift_; }
    /// Whether a lift, a set-down or a refusal is still moving the body.
    bool moving() const { return lift_ != liftTarget_ || refuseTime_ >= 0.0f; }
    int rank() const { return rank_; }

    /// Eases the lift and plays the refusal.
    void Update() override;
    /// Back on its feet at its rank's size: an archer returning to its pool is never left lifted.
    void OnDisable() override;

private:
    struct Rest {
        glm::vec3 hips, spineAim, chest, head, headZone, bodyZone, rig, healthBar, rankLabel;
    };
    /// Reads the Rank1 pose from the body, once, before the first change.
    void CaptureRest();
    /// Poses the body for the rank, the lift and the refusal's moment.
    void Pose();
    void ShowRegalia();

    Rest rest_{};
    bool captured_ = false;
    int rank_ = 0;
    float lift_ = 0.0f;
    float liftTarget_ = 0.0f;
    /// Seconds into the refusal, or below 0 when none plays.
    float refuseTime_ = -1.0f;
};
