/*
 * Points component lists straight at the rank tables, so SetEnemyRanks, which writes values in
 * place, also reaches lists handed out earlier.
 */
#include "content/SharedData.h"

#include "content/data/Tuning.h"

namespace {

std::vector<IntVariable*> PointersTo(std::array<IntVariable, RANK_COUNT>& table) {
    std::vector<IntVariable*> list;
    list.reserve(table.size());
    for (IntVariable& v : table) list.push_back(&v);
    return list;
}

}  // namespace

// Sizes the list to one zero per rank, so each rank index is valid before any counts are loaded.
SharedData::SharedData() { RanksData.ranks.assign(RANK_COUNT, 0); }

std::vector<IntVariable*> SharedData::HealthRankList() { return PointersTo(HealthRank); }

std::vector<IntVariable*> SharedData::ArrowDamagesList() { return PointersTo(ArrowDamages); }

std::vector<IntVariable*> SharedData::EnemyHealthRankList() { return PointersTo(EnemyHealthRank); }

std::vector<IntVariable*> SharedData::EnemyArrowDamagesList() { return PointersTo(EnemyArrowDamages); }

void SharedData::SetEnemyRanks(const EnemyRankTuning& tuning) {
    // The loop indexes both sides with one i, so a shorter tuning table would be read past its
    // end.
    static_assert(DATA_RANK_COUNT == RANK_COUNT, "the tuning's enemy tables hold one entry per rank");
    for (int i = 0; i < RANK_COUNT; ++i) {
        EnemyHealthRank[static_cast<std::size_t>(i)].Value = tuning.health[static_cast<std::size_t>(i)];
        EnemyArrowDamages[static_cast<std::size_t>(i)].Value = tuning.arrowDamage[static_cast<std::size_t>(i)];
    }
}
