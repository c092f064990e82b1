#pragma once
#include <array>
#include <vector>

#include "game/core/Economy.h"
#include "game/core/GameTypes.h"
#include "game/core/IntVariable.h"
#include "game/core/PlayerRanksData.h"

struct EnemyRankTuning;

/// Every shared data asset of the game, in one place. The persistent scene builder creates exactly one and hands
/// pointers into it to the components that need them, so every user of an asset sees the same instance. It must
/// outlive every component holding such a pointer; it cannot be copied or moved, so those pointers stay valid.
/// Values are those of freshly created assets (0, and 14 zero ranks); SaveManager loads the stored or first-start
/// values into them when it is created.
struct SharedData {
    SharedData();
    SharedData(const SharedData&) = delete;
    SharedData& operator=(const SharedData&) = delete;

    /// Coins owned.
    IntVariable Coin;
    /// Number of trampolines, 0 to 15.
    IntVariable TrampolineAmount;
    /// Price level of the next trampoline.
    IntVariable TrampolineLevel;
    /// Price level of the next archer.
    IntVariable ArcherLevel;
    /// Attempts at the current level lost in a row; not saved (the level manager counts them as levels load).
    IntVariable LossesInARow;
    /// Maximum health of an archer, by rank.
    std::array<IntVariable, RANK_COUNT> HealthRank;
    /// Damage of an arrow shot by an archer, by rank.
    std::array<IntVariable, RANK_COUNT> ArrowDamages;
    /// The player's archers per rank.
    PlayerRanksData RanksData;
    /// Maximum health of an enemy archer, by rank: the enemy's own table, from the tuning, never saved.
    std::array<IntVariable, RANK_COUNT> EnemyHealthRank;
    /// Damage of an arrow shot by an enemy archer, by rank: from the tuning, never saved.
    std::array<IntVariable, RANK_COUNT> EnemyArrowDamages;

    /// What the shop charges and a level pays: from the game data, never saved.
    Economy Prices;

    /// Pointers to the 14 HealthRank entries, in rank order, for components that hold a list of variables.
    std::vector<IntVariable*> HealthRankList();
    /// Pointers to the 14 ArrowDamages entries, in rank order.
    std::vector<IntVariable*> ArrowDamagesList();
    /// Pointers to the 14 EnemyHealthRank entries, in rank order.
    std::vector<IntVariable*> EnemyHealthRankList();
    /// Pointers to the 14 EnemyArrowDamages entries, in rank order.
    std::vector<IntVariable*> EnemyArrowDamagesList();
    /// Copies the enemy's health and damage per rank from a tuning into EnemyHealthRank and EnemyArrowDamages.
    void SetEnemyRanks(const EnemyRankTuning& tuning);
};
