#pragma once
#include <optional>

#include "game/core/GameTypes.h"
#include "game/core/Pool.h"
#include "game/core/OnePerScene.h"

/// The scene component that owns the four object pools, reached as Pooling::Find(scene). Its own transform is the
/// holder under which every waiting object is parked; it lives in the persistent scene for the whole run.
class Pooling : public OnePerScene<Pooling> {
public:
    /// Arrows, for both sides.
    Pool Arrow;
    /// Trampolines of the player's field, one a slot.
    Pool Trampoline;
    /// The player's archers.
    Pool Player;
    /// Enemy archers.
    Pool Enemy;

    /// Listens to the level's look announcements (missile model, time of day) for the whole run.
    void OnEnable() override;

    /// The missile model announced last, or none before the first announcement. An arrow the pool creates after
    /// the announcements (the pool grew mid-level) takes it at once, as if it had waited in the pool all along.
    std::optional<ShootedModelType> AnnouncedModel() const { return announcedModel; }
    /// The time of day announced last, or none before the first announcement; likewise for new arrows.
    std::optional<SkyboxType> AnnouncedSky() const { return announcedSky; }

protected:
    /// Replaces each pool by a run-time copy of its configured asset and sets it up, in the order Arrow,
    /// Trampoline, Player, Enemy.
    void Initialize() override;

private:
    void ShootedModelChange(ShootedModelType type) { announcedModel = type; }
    void DayOrNight(SkyboxType type) { announcedSky = type; }

    std::optional<ShootedModelType> announcedModel;
    std::optional<SkyboxType> announcedSky;
};
