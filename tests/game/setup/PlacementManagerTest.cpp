// The battlefield placement: the trampoline grid, the army laid out by rank, the platform and the cameras, what the
// shop adds, the enemies lining up opposite the archers, and saved armies that cannot stand as they are.
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "game/core/BusSystem.h"
#include "game/setup/SetupTestSupport.h"

namespace {

using setuptest::LevelSetup;

/// A rank table of 14 entries starting with `head`.
std::vector<int> Ranks(std::initializer_list<int> head) {
    // Zero-filling first gives each rank a slot of its own, so Ranks({2}) means two archers of
    // rank 0 and none of the others. The copy does not check bounds: `head` must hold at most
    // RANK_COUNT entries.
    std::vector<int> ranks(RANK_COUNT, 0);
    std::copy(head.begin(), head.end(), ranks.begin());
    return ranks;
}

// Only builds the description; nothing is placed until a test hands it to LoadLevel. Fields not
// set here keep the defaults of LevelSetup, so a test that wants enemies passes the result through
// WithEnemies.
LevelSetup Level(int trampolineAmount, std::vector<int> ranks) {
    LevelSetup setup;
    setup.trampolineAmount = trampolineAmount;
    setup.ranks = std::move(ranks);
    return setup;
}

// Compares each axis on its own with a small tolerance, because positions and directions that went
// through parent transforms or rotations need not match bit for bit. A mismatch does not stop the
// test, so `what` has to tell which object of a loop failed.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class PlacementManagerTest : public setuptest::PlacementTest {
protected:
    /// `count` spawn points at world (20 + i, 0.5, 7): local (5 + i, 0.5, 7) under the enemies' parent at x = 15.
    static LevelSetup WithEnemies(LevelSetup setup, int count) {
        // Both lists grow together, so spawn point i belongs to rank i. The points are in world
        // space, while EnemyLineUpTest expects local ones: 20 - 15 = 5 for the first enemy.
        for (int i = 0; i < count; ++i) {
            setup.spawnPoints.emplace_back(20.0f + static_cast<float>(i), 0.5f, 7.0f);
            setup.enemyRanks.push_back(EnemyRankType::Rank1);
        }
        return setup;
    }
    // Frees the trampoline through the pool alone and leaves ranksData as it was, which is why
    // later counts still include the returned archer. There must be an archer on `slot`, since the
    // result is dereferenced unchecked.
    void ReturnArcherOn(int slot) { pools->Player.PutItem(ArcherOn(slot)->gameObject()); }
};

TEST_F(PlacementManagerTest, FreshFirstLevelStandsTwoRank1ArchersOnTheFirstTwoOfThreeTrampolines) {
    LoadLevel(Level(3, Ranks({2})));

    ASSERT_EQ(placement->TrampolineTransforms().size(), 3u);
    // A row is filled from its middle: z = 0 first, then -3.5, then 3.5. Further rows lie towards
    // negative x, away from the enemies.
    const glm::vec3 slots[3] = {{0, 0, 0}, {0, 0, -3.5f}, {0, 0, 3.5f}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Trampoline(k).parent(), playersParent) << "slot " << k;
        ExpectNear(Trampoline(k).localPosition(), slots[k], "slot " + std::to_string(k));
        EXPECT_TRUE(Trampoline(k).gameObject().activeInHierarchy()) << "slot " << k;
    }
    // RanksBySlot gives one entry for each placed trampoline, with -1 for a free one, so this also
    // proves that the third trampoline stayed empty.
    EXPECT_EQ(RanksBySlot(), (std::vector<int>{0, 0, -1}));
    for (int k = 0; k < 2; ++k) {
        engine::Transform& archer = ArcherOn(k)->transform();
        ExpectNear(archer.localPosition(), {0, 0, 0}, "archer on its trampoline");
        ExpectNear(archer.forward(), {1, 0, 0}, "archer faces the enemy");
        EXPECT_TRUE(archer.gameObject().activeInHierarchy());
        EXPECT_EQ(archer.gameObject().GetComponent<Player>()->Health(), tables.playerHealth[0].Value);
    }
    // The pool's count would reveal an extra archer that was taken out but stands on no
    // trampoline, which the check by slot cannot see.
    EXPECT_EQ(pools->Player.ActiveCount(), 2);
    EXPECT_EQ(ShownPlatforms(), std::vector<int>{0});
    // The first pair of rows: both cameras aim at the front row's middle.
    EXPECT_EQ(mergeCamera->Follow(), &Trampoline(0));
    EXPECT_EQ(mergeCamera->LookAt(), &Trampoline(0));
    EXPECT_EQ(playerCamera->Follow(), &Trampoline(0));
    EXPECT_EQ(playerCamera->LookAt(), &Trampoline(0));
}

// One saved trampoline amount and what the level must show for it. `placed` is the amount clamped
// to 0..15, whereas `platform` follows the unclamped amount: 16 places 15 trampolines but shows no
// platform.
struct CountCase {
    const char* name;
    int trampolineAmount;
    int placed;
    int platform;    // -1: none shown
    int cameraSlot;  // the middle of the front row of the last pair of rows begun; -1: the cameras keep their targets
};
// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class PlacementByTrampolineCountTest : public PlacementManagerTest, public ::testing::WithParamInterface<CountCase> {};

// Loaded with any count, the cameras aim where buying the trampolines one by one would have left them: a level
// loaded with 14 or 15 trampolines must not leave them on slot 0, with the last rows out of the picture.
TEST_P(PlacementByTrampolineCountTest, PlacesClampedCountShowsItsPlatformAndAimsCamerasAtItsPairOfRows) {
    const CountCase& c = GetParam();
    LoadLevel(Level(c.trampolineAmount, Ranks({})));

    EXPECT_EQ(static_cast<int>(placement->TrampolineTransforms().size()), c.placed);
    EXPECT_EQ(pools->Trampoline.ActiveCount(), c.placed);
    // Comparing whole lists also proves that no second platform is left visible beside the
    // expected one.
    EXPECT_EQ(ShownPlatforms(), c.platform < 0 ? std::vector<int>{} : std::vector<int>{c.platform});
    // With no trampolines there is no slot to aim at, so Trampoline() must not be asked for -1;
    // the cameras are then expected to keep the target they had before loading.
    engine::Transform* target = c.cameraSlot < 0 ? cameraTarget : &Trampoline(c.cameraSlot);
    EXPECT_EQ(mergeCamera->Follow(), target);
    EXPECT_EQ(mergeCamera->LookAt(), target);
    EXPECT_EQ(playerCamera->Follow(), target);
    EXPECT_EQ(playerCamera->LookAt(), target);
}

// The amounts sit on both sides of each change. The platform changes with every row of three (3 to
// 4, 6 to 7, 9 to 10, 12 to 13), the camera slot only with every second row: 0 up to 6
// trampolines, 3 up to 12, then 6.
INSTANTIATE_TEST_SUITE_P(
    Counts, PlacementByTrampolineCountTest,
    ::testing::Values(CountCase{"BelowZero", -2, 0, 0, -1}, CountCase{"Zero", 0, 0, 0, -1},
                      CountCase{"One", 1, 1, 0, 0}, CountCase{"Three", 3, 3, 0, 0}, CountCase{"Four", 4, 4, 1, 0},
                      CountCase{"Six", 6, 6, 1, 0}, CountCase{"Seven", 7, 7, 2, 3}, CountCase{"Nine", 9, 9, 2, 3},
                      CountCase{"Ten", 10, 10, 3, 3}, CountCase{"Twelve", 12, 12, 3, 3},
                      CountCase{"Thirteen", 13, 13, 4, 6}, CountCase{"Fourteen", 14, 14, 4, 6},
                      CountCase{"Fifteen", 15, 15, 4, 6}, CountCase{"SixteenSaved", 16, 15, -1, 6}),
    [](const ::testing::TestParamInfo<CountCase>& row) { return std::string(row.param.name); });

TEST_F(PlacementManagerTest, SeventhBoughtTrampolineTakesSlot6ShowsPlatform2AndMovesCamerasToSlot3) {
    // Six trampolines fill two rows exactly, so the next purchase opens the third row and has to
    // change platform and cameras at once.
    LoadLevel(Level(6, Ranks({2})));

    BusSystem::CallBuyTrampoline();

    EXPECT_EQ(trampolineAmount.Value, 7);
    ASSERT_EQ(placement->TrampolineTransforms().size(), 7u);
    // Slot 6 is the middle of row 6 / 3 = 2, hence x = 2 * -3.5 = -7 and z = 0.
    ExpectNear(Trampoline(6).localPosition(), {-7, 0, 0}, "slot 6");
    EXPECT_EQ(pools->Trampoline.ActiveCount(), 7);
    EXPECT_EQ(ShownPlatforms(), std::vector<int>{2});
    EXPECT_EQ(mergeCamera->Follow(), &Trampoline(3));
    EXPECT_EQ(mergeCamera->LookAt(), &Trampoline(3));
    EXPECT_EQ(playerCamera->Follow(), &Trampoline(3));
    EXPECT_EQ(playerCamera->LookAt(), &Trampoline(3));
}

TEST_F(PlacementManagerTest, BuyingATrampolineAtFifteenPlacesNothing) {
    LoadLevel(Level(15, Ranks({})));

    BusSystem::CallBuyTrampoline();

    // The stored amount must stay put as well; if it rose to 16, the next load would show no
    // platform.
    EXPECT_EQ(trampolineAmount.Value, 15);
    EXPECT_EQ(placement->TrampolineTransforms().size(), 15u);
    EXPECT_EQ(pools->Trampoline.ActiveCount(), 15);
    EXPECT_EQ(ShownPlatforms(), std::vector<int>{4});
}

TEST_F(PlacementManagerTest, ArmyStandsByRankLowestFirstWithEachRanksHealth) {
    // One archer of rank 0, two of rank 2 and one of rank 4 make four archers, so the fifth
    // trampoline stays free. Ranks with a count of zero leave no gap between the slots.
    LoadLevel(Level(5, Ranks({1, 0, 2, 0, 1})));

    EXPECT_EQ(RanksBySlot(), (std::vector<int>{0, 2, 2, 4, -1}));
    for (int slot = 0; slot < 4; ++slot) {
        const int rank = static_cast<int>(ArcherOn(slot)->PlayerRankType);
        EXPECT_EQ(ArcherOn(slot)->gameObject().GetComponent<Player>()->Health(), tables.playerHealth[rank].Value);
        EXPECT_EQ(ArcherOn(slot)->ArrowDamage, tables.playerDamage[rank].Value);
    }
    // Placing a saved army must not count its archers again, as buying one does; otherwise the
    // army would grow with every load.
    EXPECT_EQ(ranksData.ranks, Ranks({1, 0, 2, 0, 1}));
}

TEST_F(PlacementManagerTest, BoughtArcherTakesTheFirstFreeTrampolineAndNothingWhenAllAreTaken) {
    LoadLevel(Level(3, Ranks({2})));
    ReturnArcherOn(0);  // slot 0 free, as after a merge; slot 2 was never taken

    BusSystem::CallBuyArcher();

    EXPECT_EQ(RanksBySlot(), (std::vector<int>{0, 0, -1}));
    // The count goes from 2 to 3 although only two archers stand, because returning one to the
    // pool did not lower it.
    EXPECT_EQ(ranksData.ranks[0], 3);
    // Position and facing are checked again here because this archer was placed by a purchase, not
    // by loading the level.
    engine::Transform& bought = ArcherOn(0)->transform();
    ExpectNear(bought.localPosition(), {0, 0, 0}, "bought archer on its trampoline");
    ExpectNear(bought.forward(), {1, 0, 0}, "bought archer faces the enemy");

    BusSystem::CallBuyArcher();
    EXPECT_EQ(RanksBySlot(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ranksData.ranks[0], 4);

    BusSystem::CallBuyArcher();  // every trampoline taken
    // A purchase that finds no free trampoline must leave the table alone, or an archer nobody saw
    // would be saved.
    EXPECT_EQ(ranksData.ranks[0], 4);
    EXPECT_EQ(pools->Player.ActiveCount(), 3);
}

TEST_F(PlacementManagerTest, EnemiesStandAtTheirSpawnPointsFacingThePlayerWithTheirRanks) {
    LevelSetup setup = WithEnemies(Level(3, Ranks({2})), 2);
    // Replaces the ranks from WithEnemies. The spawn points decide how many enemies appear, so the
    // third rank goes unused and two enemies stand.
    setup.enemyRanks = {EnemyRankType::Rank3, EnemyRankType::Rank7, EnemyRankType::Rank2};  // one rank too many
    LoadLevel(setup);

    ASSERT_EQ(enemysParent->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        engine::Transform& enemy = *enemysParent->GetChild(i);
        ExpectNear(enemy.position(), setup.spawnPoints[static_cast<std::size_t>(i)], "enemy at its spawn point");
        ExpectNear(enemy.forward(), {-1, 0, 0}, "enemy faces the player");
        const EnemyRank& rank = *enemy.gameObject().GetComponent<EnemyRank>();
        EXPECT_EQ(rank.EnemyRankType, setup.enemyRanks[static_cast<std::size_t>(i)]);
        EXPECT_EQ(enemy.gameObject().GetComponent<Enemy>()->Health(),
                  tables.enemyHealth[static_cast<std::size_t>(rank.EnemyRankType)].Value);
    }
}

// `archers` all have rank 0 and fill the slots in order, so their z values are 0, -3.5, 3.5, 0.
// Each expected position is local to the enemies' parent.
struct LineUpCase {
    const char* name;
    int archers;
    int enemies;
    std::vector<glm::vec3> expected;  // local positions of the enemies after the reports
};
void PrintTo(const LineUpCase& c, std::ostream* os) { *os << c.name; }

class EnemyLineUpTest : public PlacementManagerTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(EnemyLineUpTest, EnemiesMirrorTheArchersAndTheSurplusLinesUpBehindTheLast) {
    const LineUpCase& c = GetParam();
    LoadLevel(WithEnemies(Level(5, Ranks({c.archers})), c.enemies));

    // The enemies move only on this call; loading alone leaves them at their spawn points.
    BusSystem::CallPlayerAmountChange();

    const std::vector<glm::vec3> positions = EnemyPositions();
    ASSERT_EQ(positions.size(), c.expected.size());
    for (std::size_t i = 0; i < positions.size(); ++i) ExpectNear(positions[i], c.expected[i], "enemy " + std::to_string(i));
}

// While enemies do not outnumber archers, enemy i stands at x = 0 with the z of archer i. With a
// surplus, the enemies from the last archer's index on share its z and stand at x = 3 * i: with
// three archers and five enemies, indexes 2, 3 and 4 give 6, 9 and 12. Without archers nothing
// reports, so the spawn positions remain.
INSTANTIATE_TEST_SUITE_P(
    Reports, EnemyLineUpTest,
    ::testing::Values(
        LineUpCase{"ThreeArchersFiveEnemies", 3, 5,
                   {{0, 0.5f, 0}, {0, 0.5f, -3.5f}, {6, 0.5f, 3.5f}, {9, 0.5f, 3.5f}, {12, 0.5f, 3.5f}}},
        LineUpCase{"OneArcherThreeEnemies", 1, 3, {{0, 0.5f, 0}, {3, 0.5f, 0}, {6, 0.5f, 0}}},
        LineUpCase{"FourArchersTwoEnemies", 4, 2, {{0, 0.5f, 0}, {0, 0.5f, -3.5f}}},
        LineUpCase{"NoArchersEnemiesStay", 0, 3, {{5, 0.5f, 7}, {6, 0.5f, 7}, {7, 0.5f, 7}}}),
    [](const ::testing::TestParamInfo<LineUpCase>& row) { return std::string(row.param.name); });

TEST_F(PlacementManagerTest, EveryAmountChangeLinesTheEnemiesUpFromTheFirstAgain) {
    LoadLevel(WithEnemies(Level(5, Ranks({3})), 5));
    BusSystem::CallPlayerAmountChange();

    ReturnArcherOn(2);  // an archer died and went back to its pool
    BusSystem::CallPlayerAmountChange();

    // Two archers are left, so the line now starts at index 1 with z = -3.5 and x = 3 * 1 = 3. Had
    // matching gone on from the first round instead of restarting, enemy 0 would not be back
    // opposite slot 0.
    const std::vector<glm::vec3> expected = {{0, 0.5f, 0}, {3, 0.5f, -3.5f}, {6, 0.5f, -3.5f}, {9, 0.5f, -3.5f},
                                             {12, 0.5f, -3.5f}};
    const std::vector<glm::vec3> positions = EnemyPositions();
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < positions.size(); ++i) ExpectNear(positions[i], expected[i], "enemy " + std::to_string(i));
}

TEST_F(PlacementManagerTest, EnemiesFollowTheArchersInTheOrderTheyJoined) {
    LoadLevel(WithEnemies(Level(3, Ranks({3})), 3));
    ReturnArcherOn(0);
    BusSystem::CallBuyArcher();  // the new archer on slot 0 joins last, so it reports last

    BusSystem::CallPlayerAmountChange();

    // The joining order is slot 1, slot 2, slot 0, which gives z = -3.5, 3.5, 0. Matching by slot
    // number would give 0, -3.5, 3.5. Three archers face three enemies, so there is no surplus and
    // x stays 0.
    const std::vector<glm::vec3> expected = {{0, 0.5f, -3.5f}, {0, 0.5f, 3.5f}, {0, 0.5f, 0}};
    const std::vector<glm::vec3> positions = EnemyPositions();
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < positions.size(); ++i) ExpectNear(positions[i], expected[i], "enemy " + std::to_string(i));
}

struct SavedArmyCase {
    const char* name;
    int trampolineAmount;
    std::vector<int> ranks;
    std::vector<int> bySlot;  // rank value on each placed trampoline, -1 free
};
void PrintTo(const SavedArmyCase& c, std::ostream* os) { *os << c.name; }

class SavedArmyThatCannotStandTest : public PlacementManagerTest, public ::testing::WithParamInterface<SavedArmyCase> {};

TEST_P(SavedArmyThatCannotStandTest, PlacesWhatFitsInRankOrderAndKeepsTheSavedTable) {
    const SavedArmyCase& c = GetParam();
    LoadLevel(Level(c.trampolineAmount, c.ranks));

    EXPECT_EQ(RanksBySlot(), c.bySlot);
    // Derives the expected number of archers from the slots, so every archer taken from the pool
    // must be one that stands somewhere.
    int standing = 0;
    for (int rank : c.bySlot) standing += rank >= 0 ? 1 : 0;
    EXPECT_EQ(pools->Player.ActiveCount(), standing);
    EXPECT_LE(pools->Player.WaitingCount(), 3) << "the pool grew for archers with nowhere to stand";
    EXPECT_EQ(ranksData.ranks, c.ranks) << "the saved army must stay as it was saved";
}

// Ranks fill the slots from the lowest up until none is free, so {2, 3} on four trampolines drops
// one archer of rank 1. A negative count adds nothing and takes no slots from others. Two INT_MAX
// counts would overflow an int if they were summed, and the one-entry table must not be read up to
// RANK_COUNT.
INSTANTIATE_TEST_SUITE_P(
    Saves, SavedArmyThatCannotStandTest,
    ::testing::Values(SavedArmyCase{"TwentyArchersOnThreeTrampolines", 3, Ranks({20}), {0, 0, 0}},
                      SavedArmyCase{"NegativeCountIsSkipped", 3, Ranks({-4, 2}), {1, 1, -1}},
                      SavedArmyCase{"HugeCountOfAHigherRank", 3, Ranks({1, 0, 1000000000}), {0, 2, 2}},
                      SavedArmyCase{"LargestCounts", 2, Ranks({INT_MAX, INT_MAX}), {0, 0}},
                      SavedArmyCase{"OverflowSpreadOverRanks", 4, Ranks({2, 3}), {0, 0, 1, 1}},
                      SavedArmyCase{"NoTrampolines", 0, Ranks({2}), {}},
                      SavedArmyCase{"ShortTable", 3, {1}, {0, -1, -1}}),
    [](const ::testing::TestParamInfo<SavedArmyCase>& row) { return std::string(row.param.name); });

TEST_F(PlacementManagerTest, ArcherBoughtOverANegativeSavedCountIsCounted) {
    LoadLevel(Level(3, Ranks({-4, 2})));

    BusSystem::CallBuyArcher();

    // The -4 placed nobody, so the two archers of rank 1 hold slots 0 and 1 and the bought one
    // takes slot 2.
    EXPECT_EQ(RanksBySlot(), (std::vector<int>{1, 1, 0}));
    // The negative count is treated as zero before adding, giving 1 rather than -3.
    EXPECT_EQ(ranksData.ranks[0], 1) << "counting on from -4 would lose the bought archer at the next load";
}

}  // namespace
