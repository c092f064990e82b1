/*
 * Switches between the level's cameras by priority alone: a camera change on the bus drops all
 * four to 0 and raises the chosen one. The arrow camera is also passed on at level start and given
 * a new follow target whenever the followed arrow changes.
 */
#include "game/presentation/VirtualCameraManager.h"

#include "engine/camera/VirtualCamera.h"
#include "game/core/BusSystem.h"

namespace {

void SetPriority(engine::VirtualCamera* camera, int priority) {
    if (camera) camera->SetPriority(priority);
}

}  // namespace

void VirtualCameraManager::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &VirtualCameraManager::LevelStart);
    subscriptions.Add(BusSystem::OnCameraChange, this, &VirtualCameraManager::CameraChange);
    subscriptions.Add(BusSystem::OnArrowFollowChange, this, &VirtualCameraManager::ChangeFollowedArrow);
}

void VirtualCameraManager::LevelStart() { BusSystem::CallCameraReference(arrowCamera); }

void VirtualCameraManager::CameraChange(CameraType type) {
    // Lowering all four first means the previous camera need not be remembered, and two can never
    // share the live priority.
    SetPriority(mergeCamera, 0);
    SetPriority(arrowCamera, 0);
    SetPriority(enemyCamera, 0);
    SetPriority(playerCamera, 0);
    switch (type) {
        case CameraType::Player: SetPriority(playerCamera, LIVE_PRIORITY); break;
        case CameraType::Enemy: SetPriority(enemyCamera, LIVE_PRIORITY); break;
        case CameraType::Arrow: SetPriority(arrowCamera, LIVE_PRIORITY); break;
        case CameraType::Merge: SetPriority(mergeCamera, LIVE_PRIORITY); break;
    }
}

void VirtualCameraManager::ChangeFollowedArrow(engine::Transform* arrowTransform) {
    if (arrowCamera) arrowCamera->SetFollow(arrowTransform);
}
