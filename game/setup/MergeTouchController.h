#pragma once
#include <glm/vec2.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Camera;
class Material;
class Transform;
class UISystem;
}  // namespace engine
class ArcherStature;
class PlayerRank;
struct PlayerRanksData;

/// Lets the player drag archers between trampolines during setup: a press on a trampoline with an archer picks it
/// up, the archer follows the pointer over the drag surface, and the release lands it on the trampoline under the
/// pointer. Two archers of one rank merge into one of the next rank; an archer dropped on another rank flies back,
/// and one dropped on a free trampoline settles there. Lives in the level and switches itself off for good when the
/// battle starts.
///
/// While dragging, the held archer is lifted off the board (see ArcherStature) with its health bar and rank label
/// hidden, so they never tangle with the labels of the archers it passes over; the marker on the trampoline under
/// the pointer is green where the drop would land or merge and red where it would be refused, and it is hidden over
/// no trampoline. A refused drop shakes the archer as it flies back.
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

    /// Whether releasing the held archer over `trampoline` would land it or merge it (a free trampoline, the one
    /// it came from included, or an archer of its own rank) rather than send it back.
    static bool DropIsWelcome(const engine::Transform& trampoline, const PlayerRank* held);
    /// The marker's materials: where a drop is welcome and where it would be refused.
    const engine::Material& WelcomeMaterial() const { return welcomeMaterial; }
    const engine::Material& RefusedMaterial() const { return refusedMaterial; }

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
    /// Lifts the picked-up archer and hides its bar and label.
    void PickUp();
    /// Sets the held archer down (at once or over its stature's lift time) and shows its bar, and its label when
    /// `showLabel` (not when the battle is starting).
    void PutDown(bool atOnce, bool showLabel);
    /// Moves the marker onto `trampoline` in the colour the drop there would get, and raises the label of the
    /// archer standing there.
    void MarkTarget(const engine::Transform& trampoline);
    /// Lowers the raised label again (nullptr: no archer under the held one).
    void Hover(ArcherStature* stature);
    /// Puts the marker back under the trampoline the drag began on.
    void ParkRedPoint();
    ArcherStature* HeldStature() const;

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
    /// The held archer's bar and label, hidden during the drag, and whether each was shown before.
    engine::Ref<engine::GameObject> heldBar;
    engine::Ref<engine::GameObject> heldLabel;
    /// The archer under the held one, whose label is raised clear of it.
    engine::Ref<ArcherStature> hoveredStature;
    bool heldBarShown = false;
    bool heldLabelShown = false;
    engine::Material welcomeMaterial{"DropWelcome", {0.2f, 0.85f, 0.3f, 1.0f}};
    engine::Material refusedMaterial{"DropRefused", {0.92f, 0.16f, 0.12f, 1.0f}};
    int maxPlayerRankType = 13;
    int minPlayerRankType = 0;
};
