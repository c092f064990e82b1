#include "game/combat/Player.h"

#include "engine/scene/Transform.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/setup/PlayerRank.h"

void Player::OnEnable() {
    BusSystem::OnNewLevelStart.Add(this, &Player::LevelStart);
    BusSystem::OnLevelDone.Add(this, &Player::LevelDone);
    BusSystem::OnPlayerAmountChange.Add(this, &Player::AmountChange);
    // The maximum is read only here: a merge during setup raises the rank, not this archer's health.
    const std::size_t rank = playerRank ? static_cast<std::size_t>(playerRank->PlayerRankType) : 0;
    const IntVariable* health = rank < rankHealth.size() ? rankHealth[rank] : nullptr;
    playerMaxHealth = health ? health->Value : 0;
    playerHealth = playerMaxHealth;
}

void Player::OnDisable() {
    BusSystem::OnNewLevelStart.Remove(this, &Player::LevelStart);
    BusSystem::OnLevelDone.Remove(this, &Player::LevelDone);
    BusSystem::OnPlayerAmountChange.Remove(this, &Player::AmountChange);
}

// Bobbing and the idle pose start here once archers bob; the handler already holds its place in the bus order.
void Player::LevelStart() {}

// Bobbing stops and the ragdoll switches off here once archers bob and fall.
void Player::LevelDone(bool /*isWin*/) {}

void Player::AmountChange() {
    if (!playerTransform || !playerTransform->parent()) return;
    BusSystem::CallPlayerPositions(playerTransform->parent()->localPosition());
}
