#pragma once
#include <glm/vec2.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Subscriptions.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Camera;
class Transform;
class UISystem;
}  // namespace engine
class PlayerRank;
struct PlayerRanksData;

/// Lets the player drag archers between trampolines during setup: a press on a trampoline with an archer picks it
/// up, the archer follows the pointer over the drag surface, and the release lands it on the trampoline under the
/// pointer. Two archers of one rank merge into one of the next rank; an archer dropped on another rank flies back,
/// and one dropped on a free trampoline settles there. Lives in the level and switches itself off for good when the
/// battle starts.
class MergeTouchController : public engine::Component {
public:
    /// Whether an archer is being held.
    enum class FingerStates { Empty = 0, Full = 1 };

    /// A transform of the level; the held archer is its child while dragged.
    engine::Transform* levelTransform = nullptr;
    /// Marks the trampoline under the pointer during a drag; parked 3 units under the start trampoline after it.
    engine::Transform* redPoint = nullptr;
    /// The player's army table, changed by every merge.
    PlayerRanksData* ranksData = nullptr;
    /// Ease of the merge spin.
    engine::AnimationCurve mergeRotateCurve;
    /// Duration of the merge scale shake, seconds.
    float mergeRotateDuration = 0.5f;

    /// Finds the main camera and the "Grid" and "MovementGrid" layer masks.
    void Awake() override;
    /// Subscribes LevelStart to OnNewLevelStart.
    void OnEnable() override;
    /// Reads the pointer: press, hold and release phases, in this order; a press on a shown screen element is the
    /// screen's and picks nothing up.
    void Update() override;
    /// Hides the red point, sends a held archer home over 0.2 s (then raises OnPlayerAmountChange) and leaves the bus.
    void OnDisable() override;
    /// Going to the background mid-drag puts the held archer back on its trampoline before the game is saved.
    void OnApplicationPause(bool paused) override;
    /// Losing the focus mid-drag puts the held archer back on its trampoline (the release may never arrive).
    void OnApplicationFocus(bool focused) override;
    /// Quitting mid-drag puts the held archer back on its trampoline.
    void OnApplicationQuit() override;

    /// Kills the archer's tweens (completing them), then shakes its scale and spins it one full turn.
    void MergeAnimation(engine::Transform& transformObject);
    /// Counts the merged archer, at its new rank, in the rank table.
    void ChangePlayerRankData();
    /// Handler of OnNewLevelStart: disables the component.
    void LevelStart();

private:
    /// Cast length of every pointer ray, in units.
    static constexpr float MAX_RAY_DISTANCE = 100.0f;
    /// Height of a held archer above the drag surface, in units.
    static constexpr float HOLD_HEIGHT = 0.35f;
    /// Seconds an archer takes to fly to a trampoline after a release.
    static constexpr float SETTLE_DURATION = 1.0f;
    /// Seconds a held archer takes to get home when the battle starts mid-drag.
    static constexpr float BATTLE_START_RETURN_DURATION = 0.2f;

    /// True when the pointer is over a shown button, panel or label of the screen: such a press is the screen's.
    bool PointerOverScreen();
    /// Puts a held archer back on the trampoline it came from at once and ends the drag; nothing when none is held.
    void CancelDrag();
    void Press(glm::vec2 pointer);
    void Hold(glm::vec2 pointer);
    void Release(glm::vec2 pointer);
    void Merge();
    /// Re-parents the held archer to `trampoline`, keeping its world pose, and glides it to the trampoline's origin.
    void SettleOn(engine::Transform& trampoline, float duration);
    /// Casts the pointer ray against a layer mask.
    bool CastPointer(glm::vec2 pointer, int layerMask, engine::RaycastHit& hit) const;
    /// The trampoline's last child when it is a player archer (tagged "Player"), else nullptr.
    static engine::Transform* StandingArcher(const engine::Transform& trampoline);
    /// True while a held archer is under the level (being dragged) and both it and its trampoline still exist.
    bool DragInProgress() const;

    engine::Ref<engine::Camera> mainCamera;
    /// The screen's tap handling, found at the first press (the screens may be built after the level).
    engine::Ref<engine::UISystem> screenUi;
    engine::Transform* playerTransform = nullptr;
    engine::Transform* fingerGridTransform = nullptr;
    engine::Transform* lastGridTransform = nullptr;
    // Pooled archers and trampolines may be gone before this component at scene teardown; these tell.
    engine::Ref<engine::GameObject> playerObject;
    engine::Ref<engine::GameObject> lastGridObject;
    PlayerRank* fingerPlayerRank = nullptr;
    PlayerRank* gridPlayerRank = nullptr;
    FingerStates fingerState = FingerStates::Empty;
    int gridLayer = 0;
    int movementGrid = 0;
    int maxPlayerRankType = 13;
    int minPlayerRankType = 0;
    engine::Subscriptions subscriptions;
};
