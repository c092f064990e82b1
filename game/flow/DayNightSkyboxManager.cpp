/*
 * Sets the look of one level's time of day and broadcasts it over the bus. Enabling announces the
 * type and then switches the sky and the night objects, while the level start repeats the
 * announcement alone. Awake checks the wired parts before either step needs them.
 */
#include "game/flow/DayNightSkyboxManager.h"

#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"
#include "game/core/RequiredPart.h"

void DayNightSkyboxManager::Awake() {
    RequirePart(dayMaterial, *this, "DayNightSkyboxManager", "dayMaterial");
    RequirePart(nightMaterial, *this, "DayNightSkyboxManager", "nightMaterial");
    RequirePart(nightParticlesParent, *this, "DayNightSkyboxManager", "nightParticlesParent");
    RequirePart(playerTowerTorchsParent, *this, "DayNightSkyboxManager", "playerTowerTorchsParent");
    RequirePart(enemyTowerTorchsParent, *this, "DayNightSkyboxManager", "enemyTowerTorchsParent");
}

void DayNightSkyboxManager::OnEnable() {
    BusSystem::CallDayOrNight(skyboxType);
    SkyboxChange(skyboxType);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &DayNightSkyboxManager::LevelStart);
}

void DayNightSkyboxManager::LevelStart() {
    // The sky is already right; the pooled arrows and the light may have subscribed only since the load.
    BusSystem::CallDayOrNight(skyboxType);
}

void DayNightSkyboxManager::SkyboxChange(SkyboxType type) {
    bool night;
    switch (type) {
        case SkyboxType::Night: night = true; break;
        case SkyboxType::Day: night = false; break;
        // Returns before the sky or an object is touched, so `night` is never read unset.
        default: return;
    }
    engine::RenderSettings::SetSkybox(night ? nightMaterial : dayMaterial);
    // Day passes false here, which also hides night objects the template left active.
    for (engine::GameObject* nightObject : {nightParticlesParent, playerTowerTorchsParent, enemyTowerTorchsParent})
        RequirePart(nightObject, *this, "DayNightSkyboxManager", "night object").SetActive(night);
}
