#include "game/setup/ArcherStature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

/// Body scale gained per rank: gentle enough that neighbours stand close, Rank14 a head above Rank1's plume.
constexpr float kGrowthPerRank = 0.013f;
/// The cape of the first rank that wears one, and how much longer each rank above makes it.
constexpr float kCapeFirstLength = 0.45f;
constexpr float kCapeGrowthPerRank = 0.05f;
/// The aura widens a little and its glow rises with every rank above the first that has one.
constexpr float kAuraGrowthPerRank = 0.05f;
constexpr float kAuraFirstHeight = 0.7f;
constexpr float kAuraHeightPerRank = 0.16f;

/// A held archer rises this far (metres) and grows by this share, over this many seconds.
constexpr float kLiftHeight = 0.9f;
constexpr float kLiftGrow = 0.15f;
constexpr float kLiftSeconds = 0.14f;

/// The refusal: a decaying head-shake of the body (degrees of yaw, shakes a second) with one hop (metres).
constexpr float kRefuseSeconds = 0.5f;
constexpr float kRefuseYaw = 18.0f;
constexpr float kRefuseShakes = 4.5f;
constexpr float kRefuseHop = 0.3f;
constexpr float kPi = 3.14159265f;

template <class T>
T* Entry(const std::vector<T*>& list, int index) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

void Place(engine::Transform* t, glm::vec3 local) {
    if (t) t->SetLocalPosition(local);
}

void Size(engine::Transform* t, float scale) {
    if (t) t->SetLocalScale(glm::vec3(scale));
}

glm::vec3 LocalOf(const engine::Transform* t) { return t ? t->localPosition() : glm::vec3(0.0f); }

}  // namespace

float ArcherStature::Growth(int rank) { return 1.0f + kGrowthPerRank * static_cast<float>(std::clamp(rank, 0, 13)); }

float ArcherStature::CapeLength(int rank) {
    if (rank < CAPE_FIRST_RANK) return 0.0f;
    return kCapeFirstLength + kCapeGrowthPerRank * static_cast<float>(std::min(rank, 13) - CAPE_FIRST_RANK);
}

void ArcherStature::CaptureRest() {
    if (captured_) return;
    captured_ = true;
    rest_ = {LocalOf(hips),     LocalOf(spineAim), LocalOf(chest),     LocalOf(head),     LocalOf(headZone),
             LocalOf(bodyZone), LocalOf(rig),      LocalOf(healthBar), LocalOf(rankLabel)};
}

void ArcherStature::SetRank(int rank) {
    CaptureRest();
    rank_ = std::clamp(rank, 0, 13);
    ShowRegalia();
    Pose();
}

void ArcherStature::SetLifted(bool lifted) {
    CaptureRest();
    liftTarget_ = lifted ? 1.0f : 0.0f;
}

void ArcherStature::SetDown() {
    CaptureRest();
    lift_ = liftTarget_ = 0.0f;
    refuseTime_ = -1.0f;
    Pose();
}

void ArcherStature::Refuse() {
    CaptureRest();
    refuseTime_ = 0.0f;
}

void ArcherStature::Update() {
    // An aura stays with the living: a fallen archer's rig is gone, and the glow goes with it.
    if (aura) aura->SetActive(rank_ >= AURA_FIRST_RANK && (!rig || rig->gameObject().activeSelf()));
    if (!moving()) return;
    const float dt = engine::Time::deltaTime();
    const float step = dt / kLiftSeconds;
    lift_ = liftTarget_ > lift_ ? std::min(liftTarget_, lift_ + step) : std::max(liftTarget_, lift_ - step);
    if (refuseTime_ >= 0.0f) {
        refuseTime_ += dt;
        if (refuseTime_ >= kRefuseSeconds) refuseTime_ = -1.0f;
    }
    Pose();
}

void ArcherStature::OnDisable() {
    if (captured_) SetDown();
}

void ArcherStature::ShowRegalia() {
    if (cape) {
        const float length = CapeLength(rank_);
        cape->SetActive(length > 0.0f);
        cape->transform().SetLocalScale({1.0f, std::max(length, 0.01f), 1.0f});
        if (capeRenderer)
            if (engine::Material* color = Entry(capeColors, rank_ - CAPE_FIRST_RANK)) capeRenderer->SetSharedMaterial(color);
    }
    if (aura) {
        aura->SetActive(rank_ >= AURA_FIRST_RANK);
        if (auraGlowRenderer)
            if (engine::Material* glow = Entry(auraGlows, rank_ - AURA_FIRST_RANK)) auraGlowRenderer->SetSharedMaterial(glow);
        if (auraRingRenderer)
            if (engine::Material* ring = Entry(auraRings, rank_ - AURA_FIRST_RANK)) auraRingRenderer->SetSharedMaterial(ring);
    }
}

void ArcherStature::Pose() {
    const float eased = lift_ * lift_ * (3.0f - 2.0f * lift_);
    float yaw = 0.0f, hop = 0.0f;
    if (refuseTime_ >= 0.0f) {
        const float t = refuseTime_ / kRefuseSeconds;
        yaw = kRefuseYaw * std::sin(2.0f * kPi * kRefuseShakes * refuseTime_) * (1.0f - t);
        hop = kRefuseHop * std::sin(kPi * t);
    }
    const float s = Growth(rank_) * (1.0f + kLiftGrow * eased);
    const float inverse = 1.0f / s;
    const glm::vec3 up(0.0f, kLiftHeight * eased + hop, 0.0f);

    // Lower body about the feet.
    Place(hips, rest_.hips * s + up);
    Size(hips, s);
    if (hips) hips->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    // The aim pivot and the body zone undo the hips' scale, so they keep their Rank1 place and size.
    Place(spineAim, rest_.spineAim * inverse + rest_.hips * (inverse - 1.0f));
    Size(spineAim, inverse);
    Place(bodyZone, rest_.bodyZone * inverse + rest_.hips * (inverse - 1.0f));
    Size(bodyZone, inverse);
    // Upper body about the pivot; the head's joint, its zone and the bow holder's rig keep their Rank1 place.
    Size(spine, s);
    Place(head, rest_.head * inverse + rest_.chest * (inverse - 1.0f));
    Place(headLook, (rest_.chest + rest_.head) * (s - 1.0f) * inverse);
    Place(headZone, rest_.headZone * inverse);
    Size(headZone, inverse);
    Place(rig, rest_.rig * inverse + rest_.chest * (inverse - 1.0f));
    Size(rig, inverse);

    Place(healthBar, rest_.healthBar * s + up);
    Place(rankLabel, rest_.rankLabel * s + up);
    if (aura) {
        aura->transform().SetLocalPosition(up);
        const float above = static_cast<float>(std::max(rank_ - AURA_FIRST_RANK, 0));
        const float wide = s * (1.0f + kAuraGrowthPerRank * above);
        aura->transform().SetLocalScale({wide, s * (kAuraFirstHeight + kAuraHeightPerRank * above), wide});
    }
    if (liftShadow) liftShadow->SetActive(lift_ > 0.0f);
}
