// The enemy's rank component beyond the outfit table (in PlayerRankTest): the rebuild every new enemy asks for stays
// among the enemies, and an enemy back from the pool starts bare.
#include <vector>

#include <gtest/gtest.h>

#include "game/setup/SetupTestSupport.h"

namespace {

using setuptest::Shown;
using EnemyRankTest = setuptest::SetupTest;

TEST_F(EnemyRankTest, NewEnemyMakesEveryActiveEnemyRebuildButNoPlayerArcher) {
    EnemyRank& enemy = Activate<EnemyRank>(pools->Enemy, 0);
    PlayerRank& archer = Activate<PlayerRank>(pools->Player, 0);
    enemy.EnemyRankType = EnemyRankType::Rank3;
    archer.PlayerRankType = PlayerRankType::Rank5;

    Activate<EnemyRank>(pools->Enemy, 0);

    EXPECT_EQ(Shown(enemy.bows), std::vector<int>{1});
    EXPECT_EQ(Shown(archer.bows), std::vector<int>{0}) << "an enemy's rank change rebuilt a player archer";
}

TEST_F(EnemyRankTest, EnemyReturnedToThePoolStartsBareAtRank1) {
    EnemyRank& enemy = Activate<EnemyRank>(pools->Enemy, 13);

    pools->Enemy.PutItem(enemy.gameObject());

    EXPECT_EQ(enemy.EnemyRankType, EnemyRankType::Rank1);
    EXPECT_EQ(Shown(enemy.armors), std::vector<int>{});
    EnemyRank& reused = Activate<EnemyRank>(pools->Enemy, 1);
    ASSERT_EQ(&reused, &enemy);
    EXPECT_EQ(Shown(reused.armors), std::vector<int>{0});
}

}  // namespace
