#include "game/combat/Enemy.h"

#include "game/combat/ArcherHealth.h"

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

void Enemy::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &Enemy::LevelStart);
    subscriptions.Add(BusSystem::OnLevelDone, this, &Enemy::LevelDone);
    // The maximum is read only here: it holds for the whole battle.
    const std::size_t rank = enemyRank ? static_cast<std::size_t>(enemyRank->EnemyRankType) : 0;
    const IntVariable* health = rank < rankHealth.size() ? rankHealth[rank] : nullptr;
    enemyMaxHealth = health ? health->Value : 0;
    enemyHealth = enemyMaxHealth;
    ArcherHealth::ResetDisplay(healthBar, healthBarCanvasGameObject, headshotText);
}

void Enemy::OnDisable() {
    subscriptions.Release();
    KillBobbing();
    if (enemyRagdoll) enemyRagdoll->ChangeRagdoll(false);
}

void Enemy::ColliderDetection(EnemyColliderType kind, int damageAmount) {
    if (kind == EnemyColliderType::Head) {
        DecreaseEnemyHealth(ArcherHealth::HeadDamage(damageAmount));
        ArcherHealth::FlashHeadshot(scene(), headshotText);
    } else {
        DecreaseEnemyHealth(damageAmount);
    }
    if (bloodParticle) bloodParticle->Play();
    if (enemyAnimator) enemyAnimator->SetTrigger(AnimationNames::TakeDamage);
}

void Enemy::DecreaseEnemyHealth(int damage) {
    enemyHealth -= damage;
    ArcherHealth::ShowHealth(scene(), healthBar, enemyHealth, enemyMaxHealth);
    if (enemyHealth > 0) return;

    if (healthBarCanvasGameObject) healthBarCanvasGameObject->SetActive(false);
    KillBobbing();
    if (enemyRagdoll) enemyRagdoll->ChangeRagdoll(true);
    enemyHealth = std::clamp(enemyHealth, 0, std::max(enemyMaxHealth, 0));
    StartRoutine(PutPoolPlayer());
}

engine::Routine Enemy::PutPoolPlayer() {
    co_await engine::WaitForSeconds(ArcherHealth::RETURN_TO_POOL_SECONDS);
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
