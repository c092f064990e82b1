// What an archer wears for its rank, on both sides: the whole table of ranks, a merge, an archer that comes back from
// the pool, the rank label, and the rebuild every new archer asks for.
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "game/core/BusSystem.h"
#include "game/setup/SetupTestSupport.h"

namespace {

using setuptest::Shown;

/// What an archer of a rank looks like after its rank change.
struct Outfit {
    // Index into the archer's `bows` list. The test compares it as a one-element list, so a second
    // bow left visible fails just like a wrong one.
    int playerBow;
    int enemyBow;
    std::vector<int> armors;
    // Index into `helmets`, and on the player side also into `helmetMeshRenderers`, so both lists
    // must keep the same order.
    int helmet;
    // Index into the fixture's `HelmetMaterials`, matched by pointer. A material from outside that
    // set yields -1 and can't equal an entry here.
    int helmetMaterial;
};

// Written out rank by rank, not derived from the rank steps, so a wrong step shows up as a wrong outfit.
const Outfit kOutfits[RANK_COUNT] = {
    {0, 0, {}, 0, 0},                       // Rank1
    {0, 0, {0}, 1, 1},                      // Rank2
    {1, 1, {0}, 2, 2},                      // Rank3
    {1, 1, {0, 1}, 3, 3},                   // Rank4
    {2, 2, {0, 1}, 4, 4},                   // Rank5
    {2, 2, {0, 1, 2}, 4, 5},                // Rank6
    {3, 3, {0, 1, 2}, 4, 6},                // Rank7
    {3, 3, {0, 1, 2, 3, 4}, 4, 7},          // Rank8
    {4, 4, {0, 1, 2, 3, 4}, 4, 8},          // Rank9
    {4, 4, {0, 1, 2, 3, 4}, 4, 9},          // Rank10
    {5, 4, {0, 1, 2, 3, 4}, 4, 9},          // Rank11: the enemy keeps bow 4
    {5, 4, {0, 1, 2, 3, 4, 5}, 4, 9},       // Rank12
    {6, 6, {0, 1, 2, 3, 4, 5}, 4, 9},       // Rank13
    {6, 6, {0, 1, 2, 3, 4, 5, 6, 7}, 4, 9}, // Rank14
};

enum class Side { Player, Enemy };

// The int is a zero-based rank, so 0 stands for Rank1 and indexes `kOutfits` and the damage tables
// directly.
class RankOutfitTest : public setuptest::SetupTest, public ::testing::WithParamInterface<std::tuple<Side, int>> {};

TEST_P(RankOutfitTest, ArcherActivatedAtARankWearsItsGearAndShootsItsDamage) {
    const auto [side, rank] = GetParam();
    const Outfit& outfit = kOutfits[rank];
    if (side == Side::Player) {
        PlayerRank& archer = Activate<PlayerRank>(pools->Player, rank);
        EXPECT_EQ(Shown(archer.bows), std::vector<int>{outfit.playerBow});
        EXPECT_EQ(Shown(archer.armors), outfit.armors);
        // Fatal on purpose: the material check below reads the helmet the outfit names, which says
        // nothing if a different helmet is the visible one.
        ASSERT_EQ(Shown(archer.helmets), std::vector<int>{outfit.helmet});
        EXPECT_EQ(materials.IndexOf(archer.helmetMeshRenderers[outfit.helmet]->sharedMaterial()), outfit.helmetMaterial);
        // Player damage is 10 + 5 × rank in the test tables, so Rank7 (index 6) must shoot 40.
        EXPECT_EQ(archer.ArrowDamage, tables.playerDamage[rank].Value);
        EXPECT_EQ(archer.rankTextMesh->text, std::to_string(rank + 1));
    } else {
        EnemyRank& archer = Activate<EnemyRank>(pools->Enemy, rank);
        EXPECT_EQ(Shown(archer.bows), std::vector<int>{outfit.enemyBow});
        EXPECT_EQ(Shown(archer.armors), outfit.armors);
        ASSERT_EQ(Shown(archer.helmets), std::vector<int>{outfit.helmet});
        // The enemy template fills no renderer list, so the renderer is fetched from the helmet
        // object itself.
        const auto* renderer = archer.helmets[outfit.helmet]->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(materials.IndexOf(renderer->sharedMaterial()), outfit.helmetMaterial);
        // Enemy entries start at 200, far above any player entry, so an enemy reading the player's
        // table fails at every rank.
        EXPECT_EQ(archer.ArrowDamage, tables.enemyDamage[rank].Value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllRanks, RankOutfitTest, ::testing::Combine(::testing::Values(Side::Player, Side::Enemy), ::testing::Range(0, RANK_COUNT)),
    [](const ::testing::TestParamInfo<std::tuple<Side, int>>& row) {
        // Builds names such as "PlayerRank1" for (Player, 0), so a failing row reads with the same
        // one-based number as the enum.
        return std::string(std::get<0>(row.param) == Side::Player ? "Player" : "Enemy") + "Rank" +
               std::to_string(std::get<1>(row.param) + 1);
    });

using PlayerRankTest = setuptest::SetupTest;

TEST_F(PlayerRankTest, MergingTwoRank7ArchersGivesRank8GearAndLabel) {
    PlayerRank& archer = Activate<PlayerRank>(pools->Player, 6);

    // The archer is already active, so nothing re-activates it here; setting the rank and then
    // calling the rebuild is the whole merge. Rank8 is the step that adds two armour pieces at
    // once, 3 and 4.
    archer.PlayerRankType = PlayerRankType::Rank8;
    archer.PlayerRankChange();

    EXPECT_EQ(Shown(archer.armors), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Shown(archer.helmets), std::vector<int>{4});
    EXPECT_EQ(materials.IndexOf(archer.helmetMeshRenderers[4]->sharedMaterial()), 7);
    EXPECT_EQ(archer.rankTextMesh->text, "8");
    EXPECT_EQ(archer.ArrowDamage, tables.playerDamage[7].Value);
}

TEST_F(PlayerRankTest, ArcherReturnedToThePoolAndReusedAsRank2ShowsOnlyArmour0) {
    PlayerRank& archer = Activate<PlayerRank>(pools->Player, 13);
    // Confirms that all eight pieces are visible first; otherwise the empty list after the return
    // would prove nothing about hiding them.
    ASSERT_EQ(Shown(archer.armors).size(), 8u);

    pools->Player.PutItem(archer.gameObject());
    EXPECT_EQ(archer.PlayerRankType, PlayerRankType::Rank1);
    EXPECT_EQ(Shown(archer.armors), std::vector<int>{});

    PlayerRank& reused = Activate<PlayerRank>(pools->Player, 1);
    // The addresses must match, or the checks below would look at an archer that never wore Rank14
    // gear and would pass without testing the reset.
    ASSERT_EQ(&reused, &archer) << "the pool hands out the archer returned last";
    EXPECT_EQ(Shown(reused.armors), std::vector<int>{0});
    EXPECT_EQ(Shown(reused.bows), std::vector<int>{0});
}

TEST_F(PlayerRankTest, RankLabelShowsDuringSetupAndHidesWhenTheBattleStarts) {
    PlayerRank& archer = Activate<PlayerRank>(pools->Player, 0);
    ASSERT_NE(archer.RankNumberUI(), nullptr);
    // The label object is the parent of the text, so switching it off hides the number along with
    // anything else beneath it.
    EXPECT_EQ(archer.RankNumberUI(), &archer.rankTextMesh->transform().parent()->gameObject());
    EXPECT_TRUE(archer.RankNumberUI()->activeSelf());

    BusSystem::CallNewLevelStart();
    EXPECT_FALSE(archer.RankNumberUI()->activeSelf());

    pools->Player.PutItem(archer.gameObject());
    // The result is dropped because the pool is expected to hand back the same archer, which the
    // last line then inspects.
    Activate<PlayerRank>(pools->Player, 0);  // the next level
    EXPECT_TRUE(archer.RankNumberUI()->activeSelf());
}

TEST_F(PlayerRankTest, EveryNewArcherMakesEveryActiveArcherRebuild) {
    PlayerRank& first = Activate<PlayerRank>(pools->Player, 0);
    first.PlayerRankType = PlayerRankType::Rank3;  // changed without a rebuild of its own

    Activate<PlayerRank>(pools->Player, 0);

    // Bow 1 belongs to Rank3, while Rank1 shows bow 0. The second archer's activation must
    // therefore have rebuilt the first one, which got no call of its own.
    EXPECT_EQ(Shown(first.bows), std::vector<int>{1});
    EXPECT_EQ(first.rankTextMesh->text, "3");
}

}  // namespace
