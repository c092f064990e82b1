/*
 * Sets the directional light's intensity from the day-or-night announcements heard on the bus.
 */
#include "game/flow/LightningManager.h"

#include "engine/render/Light.h"
#include "game/core/BusSystem.h"
#include "game/core/RequiredPart.h"

void LightningManager::Awake() { RequirePart(directionalLight, *this, "LightningManager", "directionalLight"); }

void LightningManager::OnEnable() { subscriptions.Add(BusSystem::OnDayOrNight, this, &LightningManager::DayOrNight); }

void LightningManager::DayOrNight(SkyboxType type) {
    engine::Light& light = RequirePart(directionalLight, *this, "LightningManager", "directionalLight");
    // Each case sets a fixed intensity, not a factor, so hearing Night at the load and again at
    // the level start still gives 1.0.
    switch (type) {
        case SkyboxType::Night: light.SetIntensity(NIGHT_INTENSITY); break;
        case SkyboxType::Day: light.SetIntensity(DAY_INTENSITY); break;
    }
}
