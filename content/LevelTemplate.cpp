#include "content/LevelTemplate.h"

#include "content/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/InfoSendUI.h"

engine::Template MakeLevelTemplate(const GameData&, const LevelData& level) {
    return [&level](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject(level.name);
        engine::GameObject& players = scene.CreateGameObject("Players", &root.transform());
        engine::GameObject& enemys = scene.CreateGameObject("Enemys", &root.transform());
        engine::GameObject& spawnPoints = scene.CreateGameObject("EnemyPlacePoints", &root.transform());
        for (std::size_t i = 0; i < level.enemies.size(); ++i) {
            engine::GameObject& point =
                scene.CreateGameObject("SpawnPoint" + std::to_string(i), &spawnPoints.transform());
            point.transform().SetPosition(level.enemies[i].position);
        }
        auto& info = root.AddComponent<InfoSendUI>();
        info.playersParent = &players.transform();
        info.enemysParent = &enemys.transform();
        return root;
    };
}
