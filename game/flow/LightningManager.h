#pragma once
#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class Light;
}

/// Dims the sun for night levels and brightens it for day levels, whenever day or night is announced.
class LightningManager : public engine::Component {
public:
    /// The scene's directional light.
    engine::Light* directionalLight = nullptr;

    /// Intensity of the directional light by day and by night.
    static constexpr float DAY_INTENSITY = 1.5f;
    static constexpr float NIGHT_INTENSITY = 1.0f;

    /// Throws MissingPart when the template wired no directionalLight.
    void Awake() override;
    /// Listens to day-or-night announcements.
    void OnEnable() override;

    /// Night sets the light's intensity to 1.0, Day to 1.5; any other value leaves it.
    void DayOrNight(SkyboxType type);

private:
};
