#pragma once
// What the merge tests stand on, in the game's tests and the content's: a player archer as the pools lend it, pools
// lending only those, and a camera looking straight down at the ground.
#include "engine/camera/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Pooling.h"
#include "game/setup/PlayerRank.h"

namespace mergetest {

/// A player archer as the pools lend it: root tagged "Player" with its rank and a rank label.
inline engine::GameObject& BuildArcher(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("PlayerArcher");
    root.SetTag("Player");
    engine::GameObject& labelGroup = scene.CreateGameObject("RankNumberUI", &root.transform());
    auto& label = scene.CreateGameObject("RankText", &labelGroup.transform()).AddComponent<engine::TextMesh>();
    root.AddComponent<PlayerRank>().rankTextMesh = &label;
    return root;
}

/// The main camera 20 m above the origin looking straight down: screen up is +z, screen right is +x.
inline engine::Camera& AddTopDownCamera(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 20, 0});
    cameraObject.transform().SetEulerAngles({90, 0, 0});
    return cameraObject.AddComponent<engine::Camera>();
}

/// The pools under `root`, lending only player archers (BuildArcher), `archers` of them made ahead.
inline Pooling& AddArcherPools(engine::Scene& scene, engine::GameObject& root, int archers) {
    Pooling& pools = scene.CreateGameObject("Pooling", &root.transform()).AddComponent<Pooling>();
    for (Pool* pool : {&pools.Arrow, &pools.Trampoline, &pools.Enemy}) pool->PreloadAmount = 0;
    pools.Player.Prefab = BuildArcher;
    pools.Player.PreloadAmount = archers;
    return pools;
}

}  // namespace mergetest
