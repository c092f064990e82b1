#include "content/SharedData.h"

namespace {

std::vector<IntVariable*> PointersTo(std::array<IntVariable, RANK_COUNT>& table) {
    std::vector<IntVariable*> list;
    list.reserve(table.size());
    for (IntVariable& v : table) list.push_back(&v);
    return list;
}

}  // namespace

SharedData::SharedData() { RanksData.ranks.assign(RANK_COUNT, 0); }

std::vector<IntVariable*> SharedData::HealthRankList() { return PointersTo(HealthRank); }

std::vector<IntVariable*> SharedData::ArrowDamagesList() { return PointersTo(ArrowDamages); }
