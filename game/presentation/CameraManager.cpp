/*
 * Looks up the camera once on its own object, then publishes that pointer on the bus at each level
 * start, null included.
 */
#include "game/presentation/CameraManager.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"

void CameraManager::Awake() { mainCamera = gameObject().GetComponent<engine::Camera>(); }

void CameraManager::OnEnable() { subscriptions.Add(BusSystem::OnNewLevelStart, this, &CameraManager::LevelStart); }

void CameraManager::LevelStart() { BusSystem::CallHealthBarCameraReference(mainCamera); }
