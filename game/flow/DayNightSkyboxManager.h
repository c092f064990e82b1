#pragma once
#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

/// Gives a level its time of day: the sky material, the night particles and the towers' torches, and announces day
/// or night when the level loads and again when it starts.
class DayNightSkyboxManager : public engine::Component {
public:
    /// Sky material of a day level.
    engine::Material* dayMaterial = nullptr;
    /// Sky material of a night level.
    engine::Material* nightMaterial = nullptr;
    /// This level's time of day.
    SkyboxType skyboxType = SkyboxType::Day;
    /// Parent of the night particle effects (fireflies, embers), shown only at night.
    engine::GameObject* nightParticlesParent = nullptr;
    /// Parent of the torches on the enemy's tower, lit only at night.
    engine::GameObject* enemyTowerTorchsParent = nullptr;
    /// Parent of the torches on the player's tower, lit only at night.
    engine::GameObject* playerTowerTorchsParent = nullptr;

    /// Throws MissingPart when the template left a sky material or one of the three night objects unwired.
    void Awake() override;
    /// Announces the time of day, applies its look, then listens to the level start.
    void OnEnable() override;

    /// Announces the time of day again, for everything that has started listening since the load.
    void LevelStart();
    /// Night: the night sky and the three night objects shown; Day: the day sky and the three hidden; any other
    /// value changes nothing.
    void SkyboxChange(SkyboxType type);

private:
};
