#include "game/flow/ShootedModelManager.h"

#include "engine/scene/Log.h"
#include "game/core/BusSystem.h"

void ShootedModelManager::OnEnable() { BusSystem::OnNewLevelStart.Add(this, &ShootedModelManager::LevelStart); }

void ShootedModelManager::OnDisable() { BusSystem::OnNewLevelStart.Remove(this, &ShootedModelManager::LevelStart); }

void ShootedModelManager::LevelStart() {
    BusSystem::CallShootedModelChange(shootedModelType);
    engine::Log::Debug("Level Start: {}", ToString(shootedModelType));
}
