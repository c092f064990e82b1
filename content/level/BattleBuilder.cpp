#include "content/level/BattleBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/SharedData.h"
#include "content/art/BattleMeshes.h"
#include "content/level/ThemeBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/EnemyShootManager.h"
#include "game/combat/FollowedBowOrder.h"
#include "game/combat/PlayersTrajectoryManager.h"
#include "game/flow/TurnManager.h"
#include "game/presentation/CameraShake.h"

namespace {

/// The landing target: 4 m across, so that it reads as a target at the enemy's distance on a phone.
constexpr glm::vec3 kLandingMarkerScale{2.0f, 1.0f, 2.0f};
/// How far the landing target lies above the enemy's grass, metres: clear of it, so that it never flickers.
constexpr float kLandingMarkerLift = 0.03f;

const TuningValues& TuningOf(const LevelRefs& refs) {
    if (refs.level) return refs.level->tuning;
    if (refs.data) return refs.data->tuning;
    throw std::runtime_error("battle: the level has neither level data nor game data");
}

/// A parent with `count` dots, all waiting where the aiming puts them away after a shot.
engine::Transform& AddDottedLine(engine::Scene& scene, engine::Transform& parent, const char* name, int count,
                                 engine::Material& material, float dotScale = 1.0f) {
    engine::Transform& line = scene.CreateGameObject(name, &parent).transform();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& dot = scene.CreateGameObject(std::string(name) + "Dot" + std::to_string(i), &line);
        dot.transform().SetPosition(PlayersTrajectoryManager::HIDDEN_DOT_POSITION);
        dot.transform().SetLocalScale(glm::vec3(dotScale));
        auto& renderer = dot.AddComponent<engine::MeshRenderer>();
        renderer.mesh = &BattleMeshes::AimDot();
        renderer.SetSharedMaterial(&material);
    }
    return line;
}

void AddAiming(engine::Scene& scene, engine::Transform& battle, const AimTuning& aim) {
    engine::Transform& live = AddDottedLine(scene, battle, "AimLine", aim.dotCount, BattleMeshes::AimDotLive());
    engine::Transform& lastShot =
        AddDottedLine(scene, battle, "AimLineLastShoot", aim.dotCount, BattleMeshes::AimDotLastShot(), 0.5f);
    engine::Transform& aimPoint = scene.CreateGameObject("AimPoint", &battle).transform();
    aimPoint.SetPosition({aim.aimPointX, 0.0f, 0.0f});

    auto& aiming = scene.CreateGameObject("PlayersTrajectoryManager", &battle).AddComponent<PlayersTrajectoryManager>();
    aiming.aimLineParent = &live;
    aiming.aimLineLastShootParent = &lastShot;
    aiming.aimPoint = &aimPoint;
    aiming.aimLenghtDecreaseAmount = aim.aimLenghtDecreaseAmount;
    aiming.aimPointOffsetY = aim.aimPointOffsetY;
    aiming.shootPower = aim.shootPower;

    // Where the aimed arc comes down: a bold target on the enemy's grass, far easier to lay onto an enemy than the
    // dots' direction alone.
    engine::GameObject& marker = scene.CreateGameObject("LandingMarker", &battle);
    marker.transform().SetPosition(PlayersTrajectoryManager::HIDDEN_DOT_POSITION);
    marker.transform().SetLocalScale(kLandingMarkerScale);
    auto& renderer = marker.AddComponent<engine::MeshRenderer>();
    renderer.mesh = &BattleMeshes::LandingTarget();
    renderer.SetSharedMaterial(&BattleMeshes::LandingTargetMaterial());
    aiming.landingMarker = &marker.transform();
    aiming.landingGround = {ThemeLayout::RIVER_FROM, ThemeLayout::RIVER_TO, ThemeLayout::PLAYER_FIELD_TOP + kLandingMarkerLift,
                            ThemeLayout::WATER_LEVEL + kLandingMarkerLift, ThemeLayout::ENEMY_FIELD_TOP + kLandingMarkerLift};
}

void AddEnemyFire(engine::Scene& scene, engine::Transform& battle, const EnemyFireTuning& fire, int lossesInARow) {
    engine::Transform& anchor = scene.CreateGameObject("EnemyAnchor", &battle).transform();
    anchor.SetPosition(fire.anchor);

    auto& enemy = scene.CreateGameObject("EnemyShootManager", &battle).AddComponent<EnemyShootManager>();
    enemy.enemysTransform = &anchor;
    enemy.shootDegree = {fire.shootDegree.min, fire.shootDegree.max};
    const float ease = fire.shootHeightDropPerLoss * static_cast<float>(std::clamp(lossesInARow, 0, fire.maxEasedLosses));
    enemy.shootHeight = {fire.shootHeight.min - ease, fire.shootHeight.max - ease};
    enemy.shootWaitDuration = fire.shootWaitDuration;
    enemy.shootPower = fire.shootPower;
}

void AddShake(engine::VirtualCamera* camera) {
    if (camera) camera->gameObject().AddComponent<CameraShake>();
}

}  // namespace

void AddBattle(engine::Scene& scene, const LevelRefs& refs) {
    if (!refs.root) throw std::runtime_error("battle: the level has no root");
    const TuningValues& tuning = TuningOf(refs);

    engine::GameObject& battle = scene.CreateGameObject("Battle", &refs.root->transform());
    // World positions below: the battle's frame is the world's, wherever the level instance is put.
    battle.transform().SetPosition(glm::vec3(0.0f));

    scene.CreateGameObject("TurnManager", &battle.transform()).AddComponent<TurnManager>().cameraChangeWaitDuration =
        tuning.turns.cameraChangeWaitDuration;
    AddAiming(scene, battle.transform(), tuning.aim);
    // The dotted arc is drawn in the lane at z = 0, where the aim point stands.
    auto& order = scene.CreateGameObject("FollowedBowOrder", &battle.transform()).AddComponent<FollowedBowOrder>();
    order.playersParent = refs.playersParent;
    order.enemysParent = refs.enemysParent;
    order.aimLaneZ = 0.0f;
    AddEnemyFire(scene, battle.transform(), tuning.enemyFire, refs.shared ? refs.shared->LossesInARow.Value : 0);

    AddShake(refs.playerCamera);
    AddShake(refs.enemyCamera);
    AddShake(refs.arrowCamera);
    AddShake(refs.mergeCamera);
}
