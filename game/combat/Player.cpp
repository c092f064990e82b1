#include "game/combat/Player.h"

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
#include "game/setup/PlayerRank.h"

void Player::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &Player::LevelStart);
    subscriptions.Add(BusSystem::OnLevelDone, this, &Player::LevelDone);
    subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &Player::AmountChange);
    TakeRankHealth();
}

void Player::TakeRankHealth() {
    // Read at activation and at a merge only: a battle's hits are never healed by a rank rebuild.
    const std::size_t rank = playerRank ? static_cast<std::size_t>(playerRank->PlayerRankType) : 0;
    const IntVariable* health = rank < rankHealth.size() ? rankHealth[rank] : nullptr;
    playerMaxHealth = health ? health->Value : 0;
    playerHealth = playerMaxHealth;
    ArcherHealth::ResetDisplay(healthBar, healthBarCanvasGameObject, headshotText);
}

void Player::OnDisable() {
    subscriptions.Release();
    // Level end and death stop the bobbing first; this catches an archer taken away while it still bobs, whose
    // sequence would otherwise go on moving it in the pool and fight the next one.
    KillBobbing();
    if (playerRagdoll) playerRagdoll->ChangeRagdoll(false);
}

void Player::ColliderDetection(PlayerColliderType kind, int damageAmount) {
    if (kind == PlayerColliderType::Head) {
        DecreasePlayerHealth(ArcherHealth::HeadDamage(damageAmount));
        ArcherHealth::FlashHeadshot(scene(), headshotText);
    } else {
        DecreasePlayerHealth(damageAmount);
    }
    if (bloodParticle) bloodParticle->Play();
    if (playerAnimator) playerAnimator->SetTrigger(AnimationNames::TakeDamage);
}

void Player::DecreasePlayerHealth(int damage) {
    playerHealth -= damage;
    ArcherHealth::ShowHealth(scene(), healthBar, playerHealth, playerMaxHealth);
    if (playerHealth > 0) return;

    if (healthBarCanvasGameObject) healthBarCanvasGameObject->SetActive(false);
    KillBobbing();
    if (playerRagdoll) playerRagdoll->ChangeRagdoll(true);
    playerHealth = std::clamp(playerHealth, 0, std::max(playerMaxHealth, 0));
    StartRoutine(PutPoolPlayer());
}

engine::Routine Player::PutPoolPlayer() {
    co_await engine::WaitForSeconds(ArcherHealth::RETURN_TO_POOL_SECONDS);
    // Returning deactivates the archer, which ends any later death's routine still waiting: counted once.
    if (Pooling* pools = Pooling::Instance()) pools->Player.PutItem(gameObject());
    BusSystem::CallPlayerAmountChange();
}

void Player::MovementUpDown() {
    if (!playerTransform) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    upDownMovementSequence = tweens.NewSequence();
    upDownMovementSequence.AppendCallback([this] { PlayerMoveUpStart(); })
        .Append(tweens.LocalMoveY(*playerTransform, jumpTopPosY, moveTopDuration).SetEase(moveUp))
        .Append(tweens.LocalMoveY(*playerTransform, jumpBottomPosY, moveBottomDuration).SetEase(moveDown))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(gameObject());
}

void Player::PlayerMoveUpStart() { BusSystem::CallPlayTrampolineAnimation(); }

void Player::LevelStart() {
    if (jump) {
        KillBobbing();  // a second battle start must not leave two sequences fighting over the height
        MovementUpDown();
    }
    if (playerAnimator) playerAnimator->SetTrigger(AnimationNames::Idle);
}

void Player::LevelDone(bool /*isWin*/) {
    if (jump) KillBobbing();
    if (playerRagdoll) playerRagdoll->ChangeRagdoll(false);
}

void Player::AmountChange() {
    if (!playerTransform || !playerTransform->parent()) return;
    BusSystem::CallPlayerPositions(playerTransform->parent()->localPosition());
}

void Player::KillBobbing() { upDownMovementSequence.Kill(true); }
