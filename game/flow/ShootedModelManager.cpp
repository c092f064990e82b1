/*
 * Announces the level's missile type over the bus when the level starts, then logs the same value.
 */
#include "game/flow/ShootedModelManager.h"

#include "engine/scene/Log.h"
#include "game/core/BusSystem.h"

void ShootedModelManager::OnEnable() { subscriptions.Add(BusSystem::OnNewLevelStart, this, &ShootedModelManager::LevelStart); }

void ShootedModelManager::LevelStart() {
    BusSystem::CallShootedModelChange(shootedModelType);
    engine::Log::Debug("Level Start: {}", ToString(shootedModelType));
}
