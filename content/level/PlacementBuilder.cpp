#include "content/level/PlacementBuilder.h"

#include <stdexcept>

#include <glm/vec3.hpp>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/SharedData.h"
#include "content/art/MeshLibrary.h"
#include "content/templates/PlatformTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/setup/PlacementManager.h"

namespace {

const TuningValues& TuningOf(const LevelRefs& refs) {
    if (refs.level) return refs.level->tuning;
    if (refs.data) return refs.data->tuning;
    throw std::runtime_error("placement: the level has neither level data nor game data");
}

}  // namespace

void PlaceArmyParents(const LevelRefs& refs) {
    // Where the two armies stand, from tuning.placement. The enemy's line-up is written in enemysParent's space:
    //  - an enemy opposite an archer takes that archer's slot position: local x from 0 (front row) to −14 (back row),
    //    z 0 or ±3.5;
    //  - when there are more enemies than archers, the rest stand at local x = 3·k, k their child index up to 14,
    //    so as far as local x = +42.
    // Unturned (yaw 0), enemysParent's local x is world x. At x = 15 the formation spans world x 1 … 15 and the
    // surplus line 15 … 57: both stay on the enemy's half (x > 0), at least 9.7 m clear of the player's trampolines,
    // which end at x = playersParent.x + 1.3 = −8.7; each enemy stands at the z of the archer it faces.
    // Turned by 180 the surplus line would run back toward the player: from x = 10 it reaches x = −32, through the
    // player's grid, and keeping it on the enemy's side would push the whole formation past x = 42, beyond a full
    // swipe's reach. The shipped values are yaw 0 at x = 15; the test of 1 archer against 15 enemies holds them to it.
    const PlacementTuning& placement = TuningOf(refs).placement;
    if (refs.playersParent) {
        refs.playersParent->SetPosition(placement.playersParent);
        refs.playersParent->SetEulerAngles(glm::vec3(0.0f));
    }
    if (refs.enemysParent) {
        refs.enemysParent->SetPosition(placement.enemysParent);
        refs.enemysParent->SetEulerAngles({0.0f, placement.enemysParentYaw, 0.0f});
    }
}

void AddPlacement(engine::Scene& scene, const LevelRefs& refs) {
    if (!refs.root || !refs.shared || !refs.playersParent || !refs.enemysParent || !refs.enemyPlacePointsParent)
        throw std::runtime_error("placement: the level lacks its root, shared data or army parents");
    PlaceArmyParents(refs);
    // Enemies read their health and damage when they are placed, which happens as this level is enabled.
    refs.shared->SetEnemyRanks(TuningOf(refs).enemyRanks);

    engine::GameObject& platforms = scene.CreateGameObject("TrampolinePlatforms", &refs.root->transform());
    platforms.transform().SetPositionAndRotation(refs.playersParent->position(), refs.playersParent->rotation());

    auto& placement = scene.CreateGameObject("PlacementManager", &refs.root->transform()).AddComponent<PlacementManager>();
    placement.playerCamera = refs.playerCamera;
    placement.mergeCamera = refs.mergeCamera;
    placement.ranksData = &refs.shared->RanksData;
    placement.playersParent = refs.playersParent;
    placement.enemysParent = refs.enemysParent;
    placement.trampolineAmount = &refs.shared->TrampolineAmount;
    placement.enemyPlacePointsParent = refs.enemyPlacePointsParent;
    for (int variant = 0; variant < MeshLibrary::PLATFORM_COUNT; ++variant)
        placement.trampolinePlatform.push_back(&BuildTrampolinePlatform(scene, platforms.transform(), variant));
    if (refs.level)
        for (const EnemyData& enemy : refs.level->enemies) placement.enemyRanks.push_back(static_cast<EnemyRankType>(enemy.rank));
}
