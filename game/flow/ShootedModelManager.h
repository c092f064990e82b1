#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Subscriptions.h"
#include "game/core/GameTypes.h"

/// Tells the bows and the pooled arrows at the level start whether this level shoots arrows or spears.
class ShootedModelManager : public engine::Component {
public:
    /// The missile of both sides in this level.
    ShootedModelType shootedModelType = ShootedModelType::Arrow;

    /// Listens to the level start.
    void OnEnable() override;
    /// Leaves the bus: a level being torn down announces no missile at the next start.
    void OnDisable() override;

    /// Announces the level's missile, then notes it in the debug log.
    void LevelStart();

private:
    engine::Subscriptions subscriptions;
};
