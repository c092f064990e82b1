#include "game/combat/Enemy.h"

#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/setup/EnemyRank.h"

void Enemy::OnEnable() {
    BusSystem::OnNewLevelStart.Add(this, &Enemy::LevelStart);
    BusSystem::OnLevelDone.Add(this, &Enemy::LevelDone);
    const std::size_t rank = enemyRank ? static_cast<std::size_t>(enemyRank->EnemyRankType) : 0;
    const IntVariable* health = rank < rankHealth.size() ? rankHealth[rank] : nullptr;
    enemyMaxHealth = health ? health->Value : 0;
    enemyHealth = enemyMaxHealth;
}

void Enemy::OnDisable() {
    BusSystem::OnNewLevelStart.Remove(this, &Enemy::LevelStart);
    BusSystem::OnLevelDone.Remove(this, &Enemy::LevelDone);
}

// Bobbing starts here once archers bob; the handler already holds its place in the bus order.
void Enemy::LevelStart() {}

// Bobbing stops and the ragdoll switches off here once archers bob and fall.
void Enemy::LevelDone(bool /*isWin*/) {}
