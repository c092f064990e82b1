#include "game/combat/Archer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "game/combat/Ragdoll.h"
#include "game/core/AnimationNames.h"
#include "game/core/BusSystem.h"
#include "game/core/HitReport.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"

namespace {

constexpr float RETURN_TO_POOL_SECONDS = 2.2f;
constexpr float HEALTH_BAR_SECONDS = 0.5f;
constexpr float HEADSHOT_FADE_DELAY = 0.75f;
constexpr float HEADSHOT_FADE_SECONDS = 2.25f;

// One and a half times the damage, in single precision, rounded to the nearest integer with halves to even
// (15 → 22, 25 → 38) under the default rounding mode.
int HeadDamage(int damage) { return static_cast<int>(std::nearbyint(static_cast<float>(damage) * 1.5f)); }

// A head hit bleeds twice as much as a body hit.
constexpr int HEAD_BLOOD_FACTOR = 2;

// The label turns opaque red and fades out over 2.25 s after 0.75 s; earlier fades go on. The label is the
// archer's record of the flash; the screen's hit labels are what a player reads (see HitListener).
void FlashHeadshot(engine::Scene& scene, engine::TextMesh* headshotText) {
    if (!headshotText) return;
    headshotText->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    engine::TweenFade(engine::TweenManager::Of(scene), *headshotText, 0.0f, HEADSHOT_FADE_SECONDS)
        .SetDelay(HEADSHOT_FADE_DELAY);
}

void ShowHealth(engine::Scene& scene, engine::Image* healthBar, int health, int maxHealth) {
    if (!healthBar) return;
    // An archer without a health entry has no maximum: its bar reads empty rather than dividing by zero.
    const float share = maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
    engine::TweenFillAmount(engine::TweenManager::Of(scene), *healthBar, std::clamp(share, 0.0f, 1.0f),
                            HEALTH_BAR_SECONDS);
}

}  // namespace

void Archer::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &Archer::LevelStart);
    subscriptions.Add(BusSystem::OnLevelDone, this, &Archer::LevelDone);
    SubscribeSide();
    TakeFullHealth();
}

void Archer::TakeFullHealth() {
    const std::size_t index = static_cast<std::size_t>(std::max(RankIndex(), 0));
    const IntVariable* entry = index < rankHealth.size() ? rankHealth[index] : nullptr;
    maxHealth = entry ? entry->Value : 0;
    health = maxHealth;
    if (healthBar) healthBar->SetFillAmount(1.0f);
    if (healthBarCanvasGameObject) healthBarCanvasGameObject->SetActive(true);
    if (headshotText) headshotText->SetColor({1.0f, 0.0f, 0.0f, 0.0f});
}

void Archer::OnDisable() {
    // Level end and death stop the bobbing first; this catches an archer taken away while it still bobs, whose
    // sequence would otherwise go on moving it in the pool and fight the next one.
    KillBobbing();
    if (ragdoll) ragdoll->ChangeRagdoll(false);
}

void Archer::TakeHit(bool head, int damage) {
    const int taken = head ? HeadDamage(damage) : damage;
    // Told before the health drops: a fatal hit deactivates nothing yet, and the label's place is still the head's.
    const glm::vec3 overHead = headshotText ? headshotText->transform().position() : transform().position();
    HitListener::Tell({overHead, taken, head});
    DecreaseHealth(taken);
    if (head) FlashHeadshot(scene(), headshotText);
    if (bloodParticle) {
        const int burst = bloodParticle->burstCount;
        if (head) bloodParticle->burstCount = burst * HEAD_BLOOD_FACTOR;
        bloodParticle->Play();
        bloodParticle->burstCount = burst;
    }
    if (animator) animator->SetTrigger(AnimationNames::TakeDamage);
}

void Archer::DecreaseHealth(int damage) {
    health -= damage;
    ShowHealth(scene(), healthBar, health, maxHealth);
    if (health > 0) return;

    if (healthBarCanvasGameObject) healthBarCanvasGameObject->SetActive(false);
    KillBobbing();
    if (ragdoll) ragdoll->ChangeRagdoll(true);
    health = std::clamp(health, 0, std::max(maxHealth, 0));
    StartRoutine(PutInPool());
}

engine::Routine Archer::PutInPool() {
    co_await engine::WaitForSeconds(RETURN_TO_POOL_SECONDS);
    // Returning deactivates the archer, which ends any later death's routine still waiting: counted once.
    if (Pooling* pools = Pooling::Find(scene())) (pools->*rules.pool).PutItem(gameObject());
    rules.announceAmountChange();
}

void Archer::MovementUpDown() {
    if (!bobbingTransform) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    upDownMovementSequence = tweens.NewSequence();
    if (rules.flexesTrampolines) upDownMovementSequence.AppendCallback([] { BusSystem::CallPlayTrampolineAnimation(); });
    upDownMovementSequence.Append(tweens.LocalMoveY(*bobbingTransform, jumpTopPosY, moveTopDuration).SetEase(moveUp))
        .Append(tweens.LocalMoveY(*bobbingTransform, jumpBottomPosY, moveBottomDuration).SetEase(moveDown))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(gameObject());
}

void Archer::LevelStart() {
    if (!jump) return;
    KillBobbing();
    MovementUpDown();
}

void Archer::LevelDone(bool /*isWin*/) {
    if (jump) KillBobbing();
    if (ragdoll) ragdoll->ChangeRagdoll(false);
}

void Archer::KillBobbing() { upDownMovementSequence.Kill(true); }
