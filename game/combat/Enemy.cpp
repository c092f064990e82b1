#include "game/combat/Enemy.h"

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
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"

namespace {

constexpr float HEALTH_BAR_SECONDS = 0.5f;
constexpr float HEADSHOT_FADE_DELAY = 0.75f;
constexpr float HEADSHOT_FADE_SECONDS = 2.25f;
constexpr float RETURN_TO_POOL_SECONDS = 2.2f;

/// One and a half times the damage, in single precision, rounded to the nearest integer with halves to even
/// (15 → 22, 25 → 38) under the default rounding mode.
int HeadDamage(int damage) { return static_cast<int>(std::nearbyint(static_cast<float>(damage) * 1.5f)); }

}  // namespace

void Enemy::OnEnable() {
    BusSystem::OnNewLevelStart.Add(this, &Enemy::LevelStart);
    BusSystem::OnLevelDone.Add(this, &Enemy::LevelDone);
    // The maximum is read only here: it holds for the whole battle.
    const std::size_t rank = enemyRank ? static_cast<std::size_t>(enemyRank->EnemyRankType) : 0;
    const IntVariable* health = rank < rankHealth.size() ? rankHealth[rank] : nullptr;
    enemyMaxHealth = health ? health->Value : 0;
    enemyHealth = enemyMaxHealth;
    if (healthBar) healthBar->SetFillAmount(1.0f);
    if (healthBarCanvasGameObject) healthBarCanvasGameObject->SetActive(true);
    if (headshotText) headshotText->SetColor({1.0f, 0.0f, 0.0f, 0.0f});
}

void Enemy::OnDisable() {
    BusSystem::OnNewLevelStart.Remove(this, &Enemy::LevelStart);
    BusSystem::OnLevelDone.Remove(this, &Enemy::LevelDone);
    KillBobbing();
    if (enemyRagdoll) enemyRagdoll->ChangeRagdoll(false);
}

void Enemy::ColliderDetection(EnemyColliderType kind, int damageAmount) {
    if (kind == EnemyColliderType::Head) {
        DecreaseEnemyHealth(HeadDamage(damageAmount));
        if (headshotText) {
            headshotText->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
            engine::TweenFade(engine::TweenManager::Of(scene()), *headshotText, 0.0f, HEADSHOT_FADE_SECONDS)
                .SetDelay(HEADSHOT_FADE_DELAY);
        }
    } else {
        DecreaseEnemyHealth(damageAmount);
    }
    if (bloodParticle) bloodParticle->Play();
    if (enemyAnimator) enemyAnimator->SetTrigger(AnimationNames::TakeDamage);
}

void Enemy::DecreaseEnemyHealth(int damage) {
    enemyHealth -= damage;
    if (healthBar) {
        // An archer without a health entry has no maximum: its bar reads empty rather than dividing by zero.
        const float share = enemyMaxHealth > 0 ? static_cast<float>(enemyHealth) / static_cast<float>(enemyMaxHealth) : 0.0f;
        engine::TweenFillAmount(engine::TweenManager::Of(scene()), *healthBar, std::clamp(share, 0.0f, 1.0f),
                                HEALTH_BAR_SECONDS);
    }
    if (enemyHealth > 0) return;

    if (healthBarCanvasGameObject) healthBarCanvasGameObject->SetActive(false);
    KillBobbing();
    if (enemyRagdoll) enemyRagdoll->ChangeRagdoll(true);
    enemyHealth = std::clamp(enemyHealth, 0, std::max(enemyMaxHealth, 0));
    StartRoutine(PutPoolPlayer());
}

engine::Routine Enemy::PutPoolPlayer() {
    co_await engine::WaitForSeconds(RETURN_TO_POOL_SECONDS);
    // Returning deactivates the archer, which ends any later death's routine still waiting: counted once.
    if (Pooling* pools = Pooling::Instance()) pools->Enemy.PutItem(gameObject());
    BusSystem::CallEnemyAmountChange();
}

void Enemy::MovementUpDown() {
    if (!enemyTransform) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    upDownMovementSequence = tweens.NewSequence();
    upDownMovementSequence.Append(tweens.LocalMoveY(*enemyTransform, jumpTopPosY, moveTopDuration).SetEase(moveUp))
        .Append(tweens.LocalMoveY(*enemyTransform, jumpBottomPosY, moveBottomDuration).SetEase(moveDown))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(gameObject());
}

void Enemy::LevelStart() {
    if (!jump) return;
    KillBobbing();  // a second battle start must not leave two sequences fighting over the height
    MovementUpDown();
}

void Enemy::LevelDone(bool /*isWin*/) {
    if (jump) KillBobbing();
    if (enemyRagdoll) enemyRagdoll->ChangeRagdoll(false);
}

void Enemy::KillBobbing() { upDownMovementSequence.Kill(true); }
