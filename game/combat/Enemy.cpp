/*
 * Gives the shared archer core the enemy's pool, amount announcement and rank index, and reduces
 * each typed hit to head or not.
 */
#include "game/combat/Enemy.h"

#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"

namespace {
const ArcherSideRules ENEMY_RULES{&Pooling::Enemy, &BusSystem::CallEnemyAmountChange, /*flexesTrampolines=*/false};
}  // namespace

Enemy::Enemy() : Archer(ENEMY_RULES) {}

// An archer without a rank uses index 0.
int Enemy::RankIndex() const { return enemyRank ? static_cast<int>(enemyRank->EnemyRankType) : 0; }

void Enemy::ColliderDetection(EnemyColliderType kind, int damageAmount) {
    TakeHit(kind == EnemyColliderType::Head, damageAmount);
}
