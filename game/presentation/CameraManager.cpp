#include "game/presentation/CameraManager.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"

void CameraManager::Awake() { mainCamera = gameObject().GetComponent<engine::Camera>(); }

void CameraManager::OnEnable() { BusSystem::OnNewLevelStart.Add(this, &CameraManager::LevelStart); }

void CameraManager::OnDisable() { BusSystem::OnNewLevelStart.Remove(this, &CameraManager::LevelStart); }

void CameraManager::LevelStart() { BusSystem::CallHealthBarCameraReference(mainCamera); }
