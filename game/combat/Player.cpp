/*
 * Ties the archer core to the player's pool, amount announcement and trampoline flexing. One
 * amount change brings a separate position report from each listening archer that has a parent to
 * report.
 */
#include "game/combat/Player.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"
#include "game/core/AnimationNames.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/setup/PlayerRank.h"

namespace {
const ArcherSideRules PLAYER_RULES{&Pooling::Player, &BusSystem::CallPlayerAmountChange, /*flexesTrampolines=*/true};
}  // namespace

Player::Player() : Archer(PLAYER_RULES) {}

// An archer without a rank uses index 0.
int Player::RankIndex() const { return playerRank ? static_cast<int>(playerRank->PlayerRankType) : 0; }

void Player::SubscribeSide() { subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &Player::AmountChange); }

// Read at activation and at a merge only: a battle's hits are never healed by a rank rebuild.
void Player::TakeRankHealth() { TakeFullHealth(); }

void Player::ColliderDetection(PlayerColliderType kind, int damageAmount) {
    TakeHit(kind == PlayerColliderType::Head, damageAmount);
}

void Player::LevelStart() {
    Archer::LevelStart();
    if (animator) animator->SetTrigger(AnimationNames::Idle);
}

void Player::AmountChange() {
    // With no bobbing transform, or none above it, there is no place to report and the archer
    // stays silent.
    if (!bobbingTransform || !bobbingTransform->parent()) return;
    BusSystem::CallPlayerPositions(bobbingTransform->parent()->localPosition());
}
