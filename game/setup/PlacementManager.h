#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace engine
struct IntVariable;
struct PlayerRanksData;

/// Builds a level's battlefield when the level is loaded: the player's trampolines in a 5 × 3 grid, the player's
/// archers on them by rank, the level's enemies at their spawn points, the platform that fits the grid, and the two
/// cameras' targets. During setup it adds what the shop sells; from the battle start on it lines the enemies up
/// opposite the player's archers every time the army's size changes.
///
/// The grid: slot k = 3·row + column lies at (−3.5·row, 0, z) in `playersParent`, z = 0, −3.5, +3.5 for columns
/// 0, 1, 2. Lives in the level template and dies with it.
class PlacementManager : public engine::Component {
public:
    /// The player's battle camera; its follow and look-at targets are set here.
    engine::VirtualCamera* playerCamera = nullptr;
    /// The setup camera; its follow and look-at targets are set here.
    engine::VirtualCamera* mergeCamera = nullptr;
    /// The player's army per rank (the saved table).
    PlayerRanksData* ranksData = nullptr;
    /// Parent of every placed trampoline; the grid is laid out in its space.
    engine::Transform* playersParent = nullptr;
    /// Parent of every placed enemy; the mirrored formation is laid out in its space.
    engine::Transform* enemysParent = nullptr;
    /// Trampolines owned, 0 to 15.
    IntVariable* trampolineAmount = nullptr;
    /// Its children, in order, are the enemy spawn points.
    engine::Transform* enemyPlacePointsParent = nullptr;
    /// The five platform variants, for up to 3, 6, 9, 12 and 15 trampolines; one is shown.
    std::vector<engine::GameObject*> trampolinePlatform;
    /// This level's enemies, one per spawn point, in spawn-point order.
    std::vector<EnemyRankType> enemyRanks;

    /// Computes the slot grid.
    void Awake() override;
    /// Subscribes, then places trampolines, enemies and the player's army, aims the cameras and shows the platform.
    void OnEnable() override;

    /// Fills the 15 slot positions.
    void CalculateTrampolinePositions();
    /// Places trampolines from the next free slot up to `amount` (clamped to 0 … 15).
    void PlaceTrampoline(int amount);
    /// Takes one enemy per spawn point with a rank, facing −x, under `enemysParent`.
    void PlaceEnemys();
    /// Stands the saved army on the trampolines, lowest rank first from slot 0, then asks every archer to rebuild.
    /// Places only what fits on the trampolines; the saved table itself is left as it is.
    void GameStartPlacePlayers();
    /// Points both cameras at the middle trampoline of the front row of the last pair of rows begun (slot 0, 3 or
    /// 6); with no trampoline the cameras keep their targets.
    void CalculateMiddleOfTrampolines();
    /// Shows the one platform variant that fits the trampoline count.
    void PlaceTrampolinePlatform();
    /// Handler of OnBuyTrampoline: one trampoline more (at most 15).
    void BuyTrampoline();
    /// Handler of OnBuyArcher.
    void OnBuyArcher();
    /// Stands a new Rank1 archer on the first free trampoline and counts it; nothing when every one is taken.
    void AddPlayer();
    /// Handler of OnPlayerAmountChange: the next reported position goes to the first enemy.
    void OnPlayerAmountChange();
    /// Moves the enemies still standing onto the archers' mirrored places again.
    void EnemyAmountChange();
    /// Handler of OnPlayerPositions: moves the next enemy opposite the reported trampoline position `pos`
    /// (local to `playersParent`), or lines up all the rest when it is the last archer's report.
    void RePlaceEnemy(glm::vec3 pos);
    /// Handler of OnNewLevelStart.
    void LevelStart();

    /// The placed trampolines; entry k stands in slot k.
    const std::vector<engine::Transform*>& TrampolineTransforms() const { return trampolineTransforms; }

private:
    /// Stands an inactive archer on a trampoline facing +x, then activates it.
    void StandOn(engine::GameObject& archer, engine::Transform& trampoline);
    /// Says once per level load which saved counts could not be placed.
    void ReportUnplacedArmy(int negativeCounts, long long unplaced) const;

    std::vector<engine::Transform*> trampolineTransforms;
    std::vector<glm::vec3> trampolinePos;
    int trampolineIndex = 0;
    int playerTrampolineIndex = 0;
    int maxPlayerRankType = 0;
    int index = 0;
};
