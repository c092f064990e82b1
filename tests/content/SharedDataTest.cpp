// The shared data assets the persistent scene hands to its components.
#include <array>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "content/SharedData.h"

namespace {

TEST(SharedDataTest, FreshAssetsHoldZeroesAndFourteenRanks_CatchesAMissingRankEntry) {
    SharedData data;
    EXPECT_EQ(data.Coin.Value, 0);
    EXPECT_EQ(data.TrampolineAmount.Value, 0);
    EXPECT_EQ(data.TrampolineLevel.Value, 0);
    EXPECT_EQ(data.ArcherLevel.Value, 0);
    // This stops the test on a wrong size, because the loop below indexes up to 13 and would read
    // past the end of a shorter table.
    ASSERT_EQ(data.HealthRank.size(), 14u);
    ASSERT_EQ(data.ArrowDamages.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(data.HealthRank[i].Value, 0);
        EXPECT_EQ(data.ArrowDamages[i].Value, 0);
    }
    EXPECT_EQ(data.RanksData.ranks, std::vector<int>(14, 0));
}

// The components that hold a list of variables must see the table's own entries, in rank order, not copies.
TEST(SharedDataTest, EveryRankListPointsAtTheTablesOwnEntriesInRankOrder_CatchesAListOfCopiesOrAShiftedList) {
    SharedData data;
    // Lists and tables are paired by position: lists[t] must be the view of tables[t]. A pair
    // added to one must go into the same place in the other.
    const std::vector<std::vector<IntVariable*>> lists = {data.HealthRankList(), data.ArrowDamagesList(),
                                                           data.EnemyHealthRankList(), data.EnemyArrowDamagesList()};
    const std::vector<std::array<IntVariable, RANK_COUNT>*> tables = {&data.HealthRank, &data.ArrowDamages,
                                                                      &data.EnemyHealthRank, &data.EnemyArrowDamages};
    for (std::size_t t = 0; t < lists.size(); ++t) {
        ASSERT_EQ(lists[t].size(), 14u) << "list " << t;
        // Addresses are compared, not values. All entries of fresh data may be equal, so a copied
        // or shifted list could pass a comparison of values.
        for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(lists[t][i], &(*tables[t])[i]) << "list " << t << ", rank " << i;
    }
    // A write through the last list entry, index 13, must show up in the table itself.
    data.HealthRankList()[13]->Value = 80;
    EXPECT_EQ(data.HealthRank[13].Value, 80);
}

}  // namespace
