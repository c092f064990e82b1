#include "game/flow/LightningManager.h"

#include "engine/render/Light.h"
#include "game/core/BusSystem.h"

void LightningManager::OnEnable() { subscriptions.Add(BusSystem::OnDayOrNight, this, &LightningManager::DayOrNight); }

void LightningManager::OnDisable() { subscriptions.Release(); }

void LightningManager::DayOrNight(SkyboxType type) {
    if (!directionalLight) return;
    switch (type) {
        case SkyboxType::Night: directionalLight->SetIntensity(NIGHT_INTENSITY); break;
        case SkyboxType::Day: directionalLight->SetIntensity(DAY_INTENSITY); break;
    }
}
