/*
 * Feeds an enemy archer's rank into the shared gear rebuild, on activation and whenever the bus
 * event is raised.
 */
#include "game/setup/EnemyRank.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"

void EnemyRank::OnEnable() {
    subscriptions.Add(BusSystem::OnEnemyRankChange, this, &EnemyRank::EnemyRankChange);
    // Raised after subscribing, so this archer hears its own call.
    BusSystem::CallEnemyRankChange();
}

void EnemyRank::OnDisable() {
    EnemyRankType = ::EnemyRankType::Rank1;
    // Bow and helmet may stay: Rank1's step replaces both.
    TakeOffArmor();
}

void EnemyRank::EnemyRankChange() { RebuildGear(static_cast<int>(EnemyRankType)); }

// False at Rank11, so Rank9's bow 4 stays until Rank13 brings bow 6.
bool EnemyRank::TakesBow(const RankGearStep& step) const { return step.enemyTakesBow; }

engine::MeshRenderer* EnemyRank::HelmetRenderer(int helmet) const {
    engine::GameObject* object = At(helmets, helmet);
    return object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
}
