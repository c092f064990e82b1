/*
 * Turns one level's data into a recipe that builds a fresh copy of the level each time it is run.
 * A run creates the root, hangs the army parents and spawn points under it, and records them in
 * one LevelRefs. That record then goes through the part builders in a fixed order, so each can
 * wire to what already exists.
 */
#include "content/LevelTemplate.h"

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/level/BattleBuilder.h"
#include "content/level/CameraRigBuilder.h"
#include "content/level/GroundBuilder.h"
#include "content/level/MergeSetupBuilder.h"
#include "content/level/PlacementBuilder.h"
#include "content/level/ThemeBuilder.h"
#include "content/level/TutorialOverlayBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/InfoSendUI.h"

engine::Template MakeLevelTemplate(const GameData& data, const LevelData& level, SharedData& shared) {
    return [&data, &level, &shared](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject(level.name);
        // Lives only for this one run, and its four camera pointers are still null when
        // AddCameraRigs receives it.
        LevelRefs refs;
        refs.data = &data;
        refs.level = &level;
        refs.shared = &shared;
        refs.root = &root;
        refs.playersParent = &scene.CreateGameObject("Players", &root.transform()).transform();
        refs.enemysParent = &scene.CreateGameObject("Enemys", &root.transform()).transform();
        refs.enemyPlacePointsParent = &scene.CreateGameObject("EnemyPlacePoints", &root.transform()).transform();
        // Child order matches the enemy list: SpawnPoint0 takes the position of enemies[0]. A
        // level without enemies leaves the parent childless.
        for (std::size_t i = 0; i < level.enemies.size(); ++i) {
            engine::GameObject& point =
                scene.CreateGameObject("SpawnPoint" + std::to_string(i), refs.enemyPlacePointsParent);
            point.transform().SetPosition(level.enemies[i].position);
        }

        // The order below is the order the level's components subscribe in when the instance is enabled. The
        // placement puts the army parents where the tuning says before the merge setup lays out its surface.
        AddCameraRigs(scene, refs);
        AddPlacement(scene, refs);
        AddSetupFraming(refs);
        AddMergeSetup(scene, refs);
        AddTutorialOverlay(scene, refs);
        AddBattle(scene, refs);
        AddGround(scene, refs);
        AddTheme(scene, refs);

        auto& info = root.AddComponent<InfoSendUI>();
        info.playersParent = refs.playersParent;
        info.enemysParent = refs.enemysParent;
        return root;
    };
}
