#include "game/flow/DayNightSkyboxManager.h"

#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void DayNightSkyboxManager::OnEnable() {
    BusSystem::CallDayOrNight(skyboxType);
    SkyboxChange(skyboxType);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &DayNightSkyboxManager::LevelStart);
}

void DayNightSkyboxManager::OnDisable() { subscriptions.Release(); }

void DayNightSkyboxManager::LevelStart() {
    // The sky is already right; the pooled arrows and the light may have subscribed only since the load.
    BusSystem::CallDayOrNight(skyboxType);
}

void DayNightSkyboxManager::SkyboxChange(SkyboxType type) {
    bool night;
    switch (type) {
        case SkyboxType::Night: night = true; break;
        case SkyboxType::Day: night = false; break;
        default: return;
    }
    engine::RenderSettings::SetSkybox(night ? nightMaterial : dayMaterial);
    SetShown(nightParticlesParent, night);
    SetShown(playerTowerTorchsParent, night);
    SetShown(enemyTowerTorchsParent, night);
}
