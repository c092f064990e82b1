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
/// How far a hovered archer's label rises (metres): over the top of a held archer above it.
constexpr float kHoverLabelRise = 1.5f;

template <class T>
T* Entry(const std::vector<T*>& list, int index) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

glm::vec3 LocalOf(const engine::Transform* t) { return t ? t->localPosition() : glm::vec3(0.0f); }

}  // namespace

float ArcherStature::Growth(int rank) { return 1.0f + kGrowthPerRank * static_cast<float>(std::clamp(rank, 0, 13)); }

float ArcherStature::CapeLength(int rank) {
    if (rank < CAPE_FIRST_RANK) return 0.0f;
    return kCapeFirstLength + kCapeGrowthPerRank * static_cast<float>(std::min(rank, 13) - CAPE_FIRST_RANK);
}

void ArcherStature::AddLook(engine::Transform& look, engine::Transform* anchor) {
    looks_.push_back({&look, anchor, glm::vec3(0.0f), glm::vec3(0.0f)});
}

void ArcherStature::CaptureRest() {
    if (captured_) return;
    captured_ = true;
    for (Look& l : looks_) {
        l.rest = l.look->localPosition();
        const engine::Transform* bone = l.look->parent();
        if (!bone) continue;
        const glm::vec3 anchor = l.anchor ? l.anchor->position() : transform().position();
        l.spread = bone->InverseTransformDirection(bone->position() - anchor);
    }
    if (hips) {
        hipsRest_ = hips->localPosition();
        hipsRestRotation_ = hips->localRotation();
    }
    healthBarRest_ = LocalOf(healthBar);
    rankLabelRest_ = LocalOf(rankLabel);
    hitLabelPointRest_ = LocalOf(hitLabelPoint);
}

void ArcherStature::SetRank(int rank) {
    CaptureRest();
    rank_ = std::clamp(rank, 0, 13);
    fallen_ = rig && !rig->gameObject().activeSelf();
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

void ArcherStature::SetHovered(bool hovered) {
    CaptureRest();
    if (hovered == hovered_) return;
    hovered_ = hovered;
    Pose();
}

void ArcherStature::Update() {
    // A fallen archer's rig is gone: its aura goes with it, and its looks settle onto the tumbling bones.
    const bool fallen = rig && !rig->gameObject().activeSelf();
    if (aura) aura->SetActive(rank_ >= AURA_FIRST_RANK && !fallen);
    if (fallen != fallen_) {
        fallen_ = fallen;
        Pose();
    }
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
    if (!captured_) return;
    hovered_ = false;
    SetDown();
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
        aura->SetActive(rank_ >= AURA_FIRST_RANK && !fallen_);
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
    const glm::vec3 up(0.0f, kLiftHeight * eased + hop, 0.0f);

    for (const Look& l : looks_) {
        // A fallen archer's looks sit on their own bones, which tumble apart.
        l.look->SetLocalPosition(fallen_ ? l.rest * s : l.rest * s + l.spread * (s - 1.0f));
        l.look->SetLocalScale(glm::vec3(s));
    }
    // Only a lift or a refusal moves a bone, and only during setup: at rest the hips get their exact Rank1 pose.
    if (hips) {
        hips->SetLocalPosition(hipsRest_ + up);
        if (refuseTime_ >= 0.0f) hips->SetLocalEulerAngles({0.0f, yaw, 0.0f});
        else hips->SetLocalRotation(hipsRestRotation_);
    }
    if (healthBar) healthBar->SetLocalPosition(healthBarRest_ * s + up);
    if (hitLabelPoint) hitLabelPoint->SetLocalPosition(hitLabelPointRest_ * s + up);
    if (rankLabel) rankLabel->SetLocalPosition(rankLabelRest_ * s + up + glm::vec3(0.0f, hovered_ ? kHoverLabelRise : 0.0f, 0.0f));
    if (aura) {
        const float above = static_cast<float>(std::max(rank_ - AURA_FIRST_RANK, 0));
        const float wide = s * (1.0f + kAuraGrowthPerRank * above);
        aura->transform().SetLocalPosition(up);
        aura->transform().SetLocalScale({wide, s * (kAuraFirstHeight + kAuraHeightPerRank * above), wide});
    }
    if (liftShadow) liftShadow->SetActive(lift_ > 0.0f);
}
