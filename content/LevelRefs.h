#pragma once

namespace engine {
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace engine
struct GameData;
struct LevelData;
struct SharedData;

/// What the builders of a level's parts are handed: the data, the shared variables, and the objects of the
/// level template that several parts wire to. Made by MakeLevelTemplate while the template builds.
struct LevelRefs {
    const GameData* data = nullptr;
    const LevelData* level = nullptr;
    SharedData* shared = nullptr;
    engine::GameObject* root = nullptr;              ///< the level instance's root
    engine::Transform* playersParent = nullptr;      ///< parent of the trampolines (the grid's frame)
    engine::Transform* enemysParent = nullptr;       ///< parent of the enemy archers on the field
    engine::Transform* enemyPlacePointsParent = nullptr;  ///< its children are the spawn points, in order
    engine::VirtualCamera* playerCamera = nullptr;
    engine::VirtualCamera* enemyCamera = nullptr;
    engine::VirtualCamera* arrowCamera = nullptr;
    engine::VirtualCamera* mergeCamera = nullptr;
};
