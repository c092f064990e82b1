#include "content/level/CameraRigBuilder.h"

#include <stdexcept>

#include <glm/glm.hpp>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/presentation/ArrowCameraFraming.h"
#include "game/presentation/PortraitFieldOfView.h"
#include "game/presentation/SetupCameraFraming.h"
#include "game/presentation/VirtualCameraManager.h"
#include "game/setup/PlacementManager.h"

namespace {

// Offsets in world metres. The player's grid grows toward -x from its front row and the enemy's toward +x, so
// the battle cameras stand far enough behind a full five-row army to keep all of it in a portrait frame.
constexpr glm::vec3 kMergeOffset{-14.0f, 20.0f, 0.0f};
// The player's camera stands well to the −z side and above: the dotted arc, drawn in the middle lane, is seen about
// 20 degrees from its own plane, so it shows as a curve rising and falling toward the enemy, not as a line up the
// screen; high enough that the arc's top stays below the HUD.
constexpr glm::vec3 kPlayerOffset{-16.0f, 12.0f, -10.0f};
// Turned back toward +z so that both the army, nearer, and the enemy's deepest rows, farther and so further to the
// right, stay inside the narrow screen.
constexpr glm::vec3 kPlayerLookAhead{16.0f, 0.0f, 4.0f};
constexpr glm::vec3 kEnemyOffset{26.0f, 11.0f, 0.0f};
constexpr glm::vec3 kEnemyLookAhead{-16.0f, 0.0f, 0.0f};
constexpr glm::vec3 kArrowCameraRest{-20.0f, 8.0f, 0.0f};
// A touch wider than usual: a portrait screen is narrow, and three columns of archers must fit across it.
constexpr float kFieldOfView = 62.0f;

const PlacementTuning& PlacementOf(const LevelRefs& refs) {
    static const PlacementTuning none;
    if (refs.level) return refs.level->tuning.placement;
    if (refs.data) return refs.data->tuning.placement;
    return none;
}

engine::Transform& AddAnchor(engine::Scene& scene, engine::Transform& parent, const char* name, glm::vec3 at) {
    engine::Transform& anchor = scene.CreateGameObject(name, &parent).transform();
    anchor.SetPosition(at);
    return anchor;
}

/// A virtual camera that follows `target` at `offset` and looks at it (shifted by `lookAhead`). Its own object
/// already stands at that pose, so it films the right thing before the brain ever reads its targets.
engine::VirtualCamera& AddCamera(engine::Scene& scene, engine::Transform& parent, const char* name, int priority,
                                 engine::Transform* target, glm::vec3 offset, glm::vec3 lookAhead) {
    engine::GameObject& object = scene.CreateGameObject(name, &parent);
    auto& camera = object.AddComponent<engine::VirtualCamera>();
    camera.SetPriority(priority);
    camera.SetFieldOfView(kFieldOfView);
    // Silent until an impact shakes it: a shake component switches the gain on for a moment.
    camera.AddNoise().AmplitudeGain = 0.0f;
    if (target) {
        camera.SetFollow(target);
        camera.SetLookAt(target);
        camera.SetFollowOffset(offset);
        camera.SetLookAtOffset(lookAhead);
        object.transform().SetPosition(target->position() + offset);
        object.transform().LookAt(target->position() + lookAhead);
    }
    return camera;
}

/// Phones taller than 9 : 16 see as wide as one of those does (the merge camera frames the field by itself).
void KeepDesignWidth(engine::VirtualCamera& camera) {
    auto& fit = camera.gameObject().AddComponent<PortraitFieldOfView>();
    fit.camera = &camera;
    fit.designFieldOfView = kFieldOfView;
}

}  // namespace

void AddCameraRigs(engine::Scene& scene, LevelRefs& refs) {
    if (!refs.root) throw std::runtime_error("camera rigs: the level has no root");
    const PlacementTuning& placement = PlacementOf(refs);
    engine::GameObject& rigs = scene.CreateGameObject("CameraRigs", &refs.root->transform());
    engine::Transform& r = rigs.transform();

    // Slot 0 of the grid stands at the players' parent: the front row's middle, the target until the placement
    // picks the middle of a bigger formation.
    engine::Transform& playerSide = AddAnchor(scene, r, "PlayerSideCameraTarget", placement.playersParent);
    engine::Transform& enemySide = AddAnchor(scene, r, "EnemySideCameraTarget", placement.enemysParent);

    // The merge camera is live at the load: the setup phase films the player's trampolines.
    refs.mergeCamera = &AddCamera(scene, r, "MergeCamera", VirtualCameraManager::LIVE_PRIORITY, &playerSide,
                                  kMergeOffset, glm::vec3(0.0f));
    refs.playerCamera = &AddCamera(scene, r, "PlayerCamera", 0, &playerSide, kPlayerOffset, kPlayerLookAhead);
    refs.enemyCamera = &AddCamera(scene, r, "EnemyCamera", 0, &enemySide, kEnemyOffset, kEnemyLookAhead);

    refs.arrowCamera = &AddCamera(scene, r, "ArrowCamera", 0, nullptr, {}, {});
    refs.arrowCamera->transform().SetPosition(kArrowCameraRest);
    refs.arrowCamera->transform().LookAt(kArrowCameraRest + glm::vec3(1.0f, 0.0f, 0.0f));
    for (engine::VirtualCamera* camera : {refs.playerCamera, refs.enemyCamera, refs.arrowCamera}) KeepDesignWidth(*camera);

    auto& framing = refs.arrowCamera->gameObject().AddComponent<ArrowCameraFraming>();
    framing.camera = refs.arrowCamera;
    framing.playerCamera = refs.playerCamera;
    framing.enemyCamera = refs.enemyCamera;

    auto& manager = rigs.AddComponent<VirtualCameraManager>();
    manager.playerCamera = refs.playerCamera;
    manager.enemyCamera = refs.enemyCamera;
    manager.arrowCamera = refs.arrowCamera;
    manager.mergeCamera = refs.mergeCamera;
}

void AddSetupFraming(const LevelRefs& refs) {
    if (!refs.root || !refs.mergeCamera) throw std::runtime_error("setup framing: the level has no merge camera");
    const PlacementManager* placement = refs.root->GetComponentInChildren<PlacementManager>(true);
    if (!placement) throw std::runtime_error("setup framing: the level has no placement");
    auto& framing = refs.mergeCamera->gameObject().AddComponent<SetupCameraFraming>();
    framing.camera = refs.mergeCamera;
    framing.placement = placement;
    // The designed view: from behind and above the army, looking down over it toward the enemy.
    framing.viewDirection = -kMergeOffset;
    framing.minDistance = glm::length(kMergeOffset);
}
