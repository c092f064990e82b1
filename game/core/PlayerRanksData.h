#pragma once
#include <vector>

/// The shared data asset with the player's army: entry i is the number of archers of rank i (0 = Rank1).
/// Holds one entry per PlayerRankType value; only loading, buying and merging change it, never a death.
struct PlayerRanksData {
    std::vector<int> ranks;
};
