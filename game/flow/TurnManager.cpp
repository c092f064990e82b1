#include "game/flow/TurnManager.h"

#include "game/core/BusSystem.h"

void TurnManager::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &TurnManager::LevelStart);
    subscriptions.Add(BusSystem::OnTurnTypeChange, this, &TurnManager::TurnTypeChange);
}

void TurnManager::LevelStart() { StartRoutine(LevelStartSetCamera()); }

void TurnManager::TurnTypeChange(TurnType type) {
    turnType = type;
    // Every arrow contact announces a turn; each gets its own camera change, none replaces another.
    StartRoutine(CameraTurnChange());
}

engine::Routine TurnManager::LevelStartSetCamera() {
    BusSystem::CallCameraChange(CameraType::Player);
    co_await engine::WaitForSeconds(INTRO_PLAYER_SECONDS);
    BusSystem::CallCameraChange(CameraType::Enemy);
    co_await engine::WaitForSeconds(INTRO_ENEMY_SECONDS);
    BusSystem::CallCameraChange(CameraType::Player);
    co_await engine::WaitForSeconds(INTRO_RETURN_SECONDS);
    // The aiming starts in the player's turn, so this first camera-ready hands the bows to the player.
    BusSystem::CallCameraReady();
    BusSystem::CallTurnPlayerUI();
}

engine::Routine TurnManager::CameraTurnChange() {
    co_await engine::WaitForSeconds(cameraChangeWaitDuration);
    // Read now, not at the start: a later announcement during the wait decides which side is filmed.
    switch (turnType) {
        case TurnType::Player: BusSystem::CallCameraChange(CameraType::Player); break;
        case TurnType::Enemy: BusSystem::CallCameraChange(CameraType::Enemy); break;
        case TurnType::None: break;
    }
    co_await engine::WaitForSeconds(CAMERA_SETTLE_SECONDS);
    BusSystem::CallCameraReady();
}
