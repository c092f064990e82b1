#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/core/GameTypes.h"

/// Turns every turn announcement into camera work and a camera-ready signal, and films both armies before the
/// first turn. It never decides whose turn it is: arrows announce the next side when they land, the level end
/// announces None.
class TurnManager : public engine::Component {
public:
    /// Seconds between a turn announcement and the camera change.
    float cameraChangeWaitDuration = 0.0f;

    /// Seconds the introduction shows the player's side, then the enemy's, then the player's again.
    static constexpr float INTRO_PLAYER_SECONDS = 3.0f;
    static constexpr float INTRO_ENEMY_SECONDS = 2.0f;
    static constexpr float INTRO_RETURN_SECONDS = 2.25f;
    /// Seconds between a turn's camera change and its OnCameraReady.
    static constexpr float CAMERA_SETTLE_SECONDS = 0.85f;

    /// Listens to level starts and turn announcements.
    void OnEnable() override;

    /// Starts the camera introduction, which ends in OnCameraReady and OnTurnPlayerUI 7.25 s later.
    void LevelStart();
    /// Remembers `type` and starts one more camera change; earlier ones keep running.
    void TurnTypeChange(TurnType type);

    /// The side announced last; None before any announcement.
    TurnType CurrentTurnType() const { return turnType; }

private:
    engine::Routine LevelStartSetCamera();
    engine::Routine CameraTurnChange();

    TurnType turnType = TurnType::None;
};
