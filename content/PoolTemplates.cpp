#include "content/PoolTemplates.h"

#include "content/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace PoolTemplates {

engine::Template PlayerArcher(const GameData&) {
    return [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("PlayerArcher");
        root.SetTag("Player");
        return root;
    };
}

engine::Template EnemyArcher(const GameData&) {
    return [](engine::Scene& scene) -> engine::GameObject& { return scene.CreateGameObject("EnemyArcher"); };
}

engine::Template Trampoline(const GameData& data) {
    const int grid = data.physics.layer("Grid");
    return [grid](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("Trampoline");
        root.SetLayer(grid);
        return root;
    };
}

engine::Template Arrow(const GameData&) {
    return [](engine::Scene& scene) -> engine::GameObject& { return scene.CreateGameObject("Arrow"); };
}

}  // namespace PoolTemplates
