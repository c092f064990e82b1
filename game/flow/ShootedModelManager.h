#pragma once
#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

/// Tells the bows and the pooled arrows at the level start whether this level shoots arrows or spears.
class ShootedModelManager : public engine::Component {
public:
    /// The missile of both sides in this level.
    ShootedModelType shootedModelType = ShootedModelType::Arrow;

    /// Listens to the level start.
    void OnEnable() override;

    /// Announces the level's missile, then notes it in the debug log.
    void LevelStart();

private:
};
