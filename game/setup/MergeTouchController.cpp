#include "game/setup/MergeTouchController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"
#include "game/combat/Player.h"
#include "game/core/BusSystem.h"
#include "game/core/GameTypes.h"
#include "game/core/PlayerRanksData.h"
#include "game/core/Pooling.h"
#include "game/setup/ArcherStature.h"
#include "game/setup/PlayerRank.h"

namespace {

/// Local Euler angles of an archer on its trampoline: facing the enemy along +x.
const glm::vec3 kFacingEnemy{0.0f, 90.0f, 0.0f};
/// Where the red point waits between drags: under the ground below the trampoline of the last drag.
const glm::vec3 kRedPointParkOffset{0.0f, 3.0f, 0.0f};

}  // namespace

void MergeTouchController::Awake() {
    mainCamera = engine::Camera::main();
    maxPlayerRankType = static_cast<int>(PlayerRankType::Rank14);
    minPlayerRankType = static_cast<int>(PlayerRankType::Rank1);
    movementGrid = engine::LayerMask::GetMask({"MovementGrid"});
    gridLayer = engine::LayerMask::GetMask({"Grid"});
}

void MergeTouchController::OnEnable() { subscriptions.Add(BusSystem::OnNewLevelStart, this, &MergeTouchController::LevelStart); }

void MergeTouchController::Update() {
    const glm::vec2 pointer = engine::Pointer::position();
    // The press and hold phases both run in the frame of a press, so a picked-up archer jumps under the finger at once.
    // A press on a button, a panel or a label belongs to the screen, even where the field lies underneath.
    if (engine::Pointer::down() && fingerState == FingerStates::Empty && !PointerOverScreen()) Press(pointer);
    if (engine::Pointer::held() && fingerState == FingerStates::Full) Hold(pointer);
    if (engine::Pointer::up() && fingerState == FingerStates::Full) Release(pointer);
}

void MergeTouchController::OnDisable() {
    if (redPoint) redPoint->gameObject().SetActive(false);
    if (DragInProgress()) {
        // The battle started mid-drag: the archer goes home, and the enemies mirror the formation again. It stands
        // at once, so its hit zones are where the battle expects them; its rank label stays hidden for the battle.
        PutDown(true, false);
        playerTransform->SetLocalEulerAngles(kFacingEnemy);
        playerTransform->SetParent(lastGridTransform, true);
        engine::TweenManager::Of(scene()).LocalMove(*playerTransform, glm::vec3(0.0f), BATTLE_START_RETURN_DURATION);
        BusSystem::CallPlayerAmountChange();
    }
    fingerState = FingerStates::Empty;
}

void MergeTouchController::OnApplicationPause(bool paused) {
    if (paused) CancelDrag();
}

void MergeTouchController::OnApplicationFocus(bool focused) {
    if (!focused) CancelDrag();
}

void MergeTouchController::OnApplicationQuit() { CancelDrag(); }

void MergeTouchController::LevelStart() { SetEnabled(false); }

bool MergeTouchController::PointerOverScreen() {
    if (!screenUi) screenUi = scene().FindObjectOfType<engine::UISystem>();
    engine::UISystem* ui = screenUi.get();
    return ui && ui->IsPointerOverUI();
}

void MergeTouchController::CancelDrag() {
    if (fingerState != FingerStates::Full) return;
    fingerState = FingerStates::Empty;
    if (!DragInProgress()) return;
    // Home at once, not by a glide: game time stands still in the background, and the archer must be on its
    // trampoline whatever happens next. The rank table never counted the drag, so nothing else needs undoing.
    PutDown(true, true);
    playerTransform->SetLocalEulerAngles(kFacingEnemy);
    playerTransform->SetParent(lastGridTransform, true);
    playerTransform->SetLocalPosition(glm::vec3(0.0f));
    ParkRedPoint();
}

void MergeTouchController::Press(glm::vec2 pointer) {
    engine::RaycastHit hit;
    if (!CastPointer(pointer, gridLayer, hit)) return;
    lastGridTransform = hit.transform;
    fingerGridTransform = hit.transform;
    lastGridObject = &hit.transform->gameObject();

    engine::Transform* archer = StandingArcher(*hit.transform);
    if (!archer) {
        fingerState = FingerStates::Empty;
        return;
    }
    playerTransform = archer;
    playerObject = &archer->gameObject();
    playerTransform->SetParent(levelTransform, true);
    fingerPlayerRank = archer->gameObject().GetComponent<PlayerRank>();
    fingerState = FingerStates::Full;
    PickUp();
}

void MergeTouchController::Hold(glm::vec2 pointer) {
    engine::RaycastHit hit;
    // Off the drag surface the archer waits where it is rather than jumping to the screen's edge.
    if (CastPointer(pointer, movementGrid, hit))
        playerTransform->SetPosition(hit.point + glm::vec3(0.0f, HOLD_HEIGHT, 0.0f));
    if (!redPoint) return;
    if (CastPointer(pointer, gridLayer, hit)) {
        MarkTarget(*hit.transform);
    } else {
        redPoint->gameObject().SetActive(false);  // over no trampoline a release lands nowhere: no marker
        Hover(nullptr);
    }
}

void MergeTouchController::Release(glm::vec2 pointer) {
    engine::RaycastHit hit;
    if (CastPointer(pointer, gridLayer, hit)) {
        fingerGridTransform = hit.transform;
        engine::Transform* standing = StandingArcher(*fingerGridTransform);
        gridPlayerRank = standing ? standing->gameObject().GetComponent<PlayerRank>() : nullptr;
        if (standing && gridPlayerRank && fingerPlayerRank &&
            gridPlayerRank->PlayerRankType == fingerPlayerRank->PlayerRankType) {
            PutDown(true, true);
            Merge();
        } else if (standing) {
            ArcherStature* stature = HeldStature();
            PutDown(false, true);
            if (stature) stature->Refuse();  // another rank: refused, it shakes its head on the way back
            SettleOn(*lastGridTransform, SETTLE_DURATION);
        } else {
            PutDown(false, true);
            SettleOn(*fingerGridTransform, SETTLE_DURATION);  // a free trampoline, its own one included
        }
    } else {
        PutDown(false, true);
        playerTransform->SetParent(lastGridTransform, true);
        playerTransform->SetLocalPosition(glm::vec3(0.0f));
    }
    ParkRedPoint();
    fingerState = FingerStates::Empty;
}

void MergeTouchController::Merge() {
    Pooling* pools = Pooling::Find(scene());
    if (!pools) throw std::runtime_error("MergeTouchController cannot merge: there is no Pooling to return the archer to");
    // Read before the archer goes back: its rank resets to Rank1 when it is disabled.
    const int rank = static_cast<int>(fingerPlayerRank->PlayerRankType);
    pools->Player.PutItem(playerTransform->gameObject());
    if (ranksData) ranksData->ranks.at(static_cast<std::size_t>(rank)) -= 2;
    gridPlayerRank->PlayerRankType =
        static_cast<PlayerRankType>(std::clamp(rank + 1, minPlayerRankType, maxPlayerRankType));
    MergeAnimation(gridPlayerRank->transform());
    BusSystem::CallTurnOffMergeTutorial();
    gridPlayerRank->PlayerRankChange();
    // Setup health is always full, so the merged archer takes its new rank's full health at once.
    if (Player* survivor = gridPlayerRank->gameObject().GetComponent<Player>()) survivor->TakeRankHealth();
    ChangePlayerRankData();
    BusSystem::CallSoundPlay(SoundEffects::Merge);
}

void MergeTouchController::ChangePlayerRankData() {
    if (!ranksData || !gridPlayerRank) return;
    ranksData->ranks.at(static_cast<std::size_t>(gridPlayerRank->PlayerRankType)) += 1;
}

void MergeTouchController::MergeAnimation(engine::Transform& transformObject) {
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    engine::Transform* target = &transformObject;
    // A fly-in or an earlier merge's shake still under way ends at once, so the shake and spin start from the
    // archer's resting pose; the shake then comes back to that resting scale, whatever size the archer is made at.
    tweens.KillAll(transformObject, true);
    const glm::vec3 restingScale = transformObject.localScale();

    auto restScale = [target, restingScale] { target->SetLocalScale(restingScale); };
    tweens.ShakeScale(transformObject, mergeRotateDuration, glm::vec3(1.0f), 10, 90.0f, true)
        .OnStart(restScale)
        .OnComplete(restScale)
        .OnKill(restScale);

    auto faceEnemy = [target] { target->SetLocalEulerAngles(kFacingEnemy); };
    tweens.BlendableLocalRotateBy(transformObject, glm::vec3(0.0f, 360.0f, 0.0f), 2.0f)
        .SetEase(mergeRotateCurve)
        .OnStart(faceEnemy)
        .OnComplete(faceEnemy)
        .OnKill(faceEnemy);
}

void MergeTouchController::SettleOn(engine::Transform& trampoline, float duration) {
    playerTransform->SetParent(&trampoline, true);
    engine::TweenManager::Of(scene()).LocalMove(*playerTransform, glm::vec3(0.0f), duration);
}

bool MergeTouchController::CastPointer(glm::vec2 pointer, int layerMask, engine::RaycastHit& hit) const {
    const engine::Camera* camera = mainCamera.get();
    if (!camera) return false;
    return engine::Physics::Raycast(scene(), camera->ScreenPointToRay(pointer), MAX_RAY_DISTANCE, layerMask, hit) &&
           hit.transform;
}

engine::Transform* MergeTouchController::StandingArcher(const engine::Transform& trampoline) {
    if (trampoline.childCount() == 0) return nullptr;
    engine::Transform* last = trampoline.GetChild(trampoline.childCount() - 1);
    return last->gameObject().CompareTag("Player") ? last : nullptr;
}

bool MergeTouchController::DropIsWelcome(const engine::Transform& trampoline, const PlayerRank* held) {
    const engine::Transform* standing = StandingArcher(trampoline);
    if (!standing) return true;
    const PlayerRank* rank = standing->gameObject().GetComponent<PlayerRank>();
    return rank && held && rank->PlayerRankType == held->PlayerRankType;
}

void MergeTouchController::MarkTarget(const engine::Transform& trampoline) {
    redPoint->SetPosition(trampoline.position());
    redPoint->gameObject().SetActive(true);
    if (auto* renderer = redPoint->gameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetSharedMaterial(DropIsWelcome(trampoline, fingerPlayerRank) ? &welcomeMaterial : &refusedMaterial);
    const engine::Transform* standing = StandingArcher(trampoline);
    Hover(standing ? standing->gameObject().GetComponent<ArcherStature>() : nullptr);
}

void MergeTouchController::Hover(ArcherStature* stature) {
    ArcherStature* previous = hoveredStature.get();
    if (previous == stature) return;
    if (previous) previous->SetHovered(false);
    if (stature) stature->SetHovered(true);
    hoveredStature = stature;
}

void MergeTouchController::ParkRedPoint() {
    if (!redPoint) return;
    // Parked under the ground, and shown again: it is out of sight there, and found where it waits.
    redPoint->SetPosition(lastGridTransform->position() - kRedPointParkOffset);
    redPoint->gameObject().SetActive(true);
}

ArcherStature* MergeTouchController::HeldStature() const {
    return playerObject ? playerObject->GetComponent<ArcherStature>() : nullptr;
}

void MergeTouchController::PickUp() {
    if (ArcherStature* stature = HeldStature()) stature->SetLifted(true);
    const Player* player = playerObject->GetComponent<Player>();
    heldBar = player ? player->healthBarCanvasGameObject : nullptr;
    heldLabel = fingerPlayerRank ? fingerPlayerRank->RankNumberUI() : nullptr;
    heldBarShown = heldBar && heldBar->activeSelf();
    heldLabelShown = heldLabel && heldLabel->activeSelf();
    if (heldBar) heldBar->SetActive(false);
    if (heldLabel) heldLabel->SetActive(false);
}

void MergeTouchController::PutDown(bool atOnce, bool showLabel) {
    Hover(nullptr);
    if (ArcherStature* stature = HeldStature()) {
        if (atOnce) stature->SetDown();
        else stature->SetLifted(false);
    }
    if (heldBar && heldBarShown) heldBar->SetActive(true);
    if (heldLabel && heldLabelShown && showLabel) heldLabel->SetActive(true);
    heldBar = nullptr;
    heldLabel = nullptr;
}

bool MergeTouchController::DragInProgress() const {
    return playerObject && lastGridObject && playerTransform->parent() == levelTransform;
}
