// The level cycle around the game manager: first load, level start, the level end in its order, the level counter
// and its flush, the level reports and coin rewards.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/Analytics.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameManager.h"

namespace {

using engine::AnalyticsReport;

// Builds the report expected for a level start; completed and score keep their defaults, since a
// start has no result yet.
AnalyticsReport Started(const char* level) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::LevelStarted;
    report.level = level;
    return report;
}

AnalyticsReport Finished(bool completed, float score, const char* level) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::LevelFinished;
    report.completed = completed;
    report.score = score;
    report.level = level;
    return report;
}

using GameManagerTest = flowtest::PersistentSceneTest;

TEST_F(GameManagerTest, FirstStartLoadsLevel0WithSetupMusicAndReportsLevel0WithBattleMusic) {
    BuildPersistent(3, 0);
    EXPECT_TRUE(log.empty()) << "nothing may load before the first frame";

    Frames(1);
    EXPECT_EQ(flowtest::ChildNames(*playZone), std::vector<std::string>{"Template0"});
    // The music switches before the template is enabled, and NewLevelLoad goes out only once the
    // level is live.
    EXPECT_EQ(log, (std::vector<std::string>{"DefaultMusicChange Merge", "enable Template0", "NewLevelLoad"}));
    EXPECT_TRUE(engine::Analytics::TakeRecent().empty()) << "a load is not a level start";
    log.clear();

    BusSystem::CallNewLevelStart();
    EXPECT_EQ(engine::Analytics::TakeRecent(), std::vector<AnalyticsReport>{Started("Level0")});
    // The recorder does not subscribe to the level start itself, so the music change is the only
    // line that raise leaves.
    EXPECT_EQ(log, std::vector<std::string>{"DefaultMusicChange War"});

    Frames(10);
    EXPECT_EQ(log, std::vector<std::string>{"DefaultMusicChange War"}) << "the first load must happen only once";
}

// One outcome of a level played with the stored counter at 4. A win raises the counter first and
// reports the new value, so 4 gives 5 and "Level5"; a loss keeps 4 and "Level4".
struct LevelEnd {
    const char* name;
    bool isWin;
    int levelAfter;
    const char* reportedLevel;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LevelEnd; failures then print the row's name.
void PrintTo(const LevelEnd& c, std::ostream* os) { *os << c.name; }

class LevelEndTest : public flowtest::PersistentSceneTest, public ::testing::WithParamInterface<LevelEnd> {};

TEST_P(LevelEndTest, ReturnsPoolsThenStopsTurnsThenStoresCounterThenReports) {
    const LevelEnd& c = GetParam();
    // Stored before the scene is built so that the manager starts from 4. The Save also puts 4 on
    // disk, where the loss row expects to find it.
    store->SetInt("CurrentLevel", 4);
    ASSERT_TRUE(store->Save());
    coin.Value = 120;
    BuildPersistent(10, 0);
    Frames(1);
    Lend(pools->Arrow);
    Lend(pools->Player);
    Lend(pools->Trampoline);
    engine::GameObject& enemy = Lend(pools->Enemy);
    // Drops earlier reports, and the clear below drops the "enable" lines from lending, so the
    // checks see only what the level end causes.
    engine::Analytics::TakeRecent();
    log.clear();

    BusSystem::CallLevelDone(c.isWin);

    // The archer's bow is home and deaf before None goes out: it must not hear it.
    const std::vector<std::string> expected{"disable Arrow", "disable Player", "disable Trampoline",
                                            "TurnTypeChange None", std::string("LevelDone ") + (c.isWin ? "true" : "false")};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0);
    EXPECT_EQ(pools->Player.ActiveCount(), 0);
    EXPECT_EQ(pools->Trampoline.ActiveCount(), 0);
    EXPECT_EQ(pools->Enemy.ActiveCount(), 1) << "surviving enemies stay where they are";
    EXPECT_TRUE(enemy.activeSelf());

    EXPECT_EQ(gameManager->CurrentLevel, c.levelAfter);
    // Reads through a second store, so a counter changed only in memory fails here; -1 tells a
    // missing key from level 0.
    EXPECT_EQ(OnDisk("CurrentLevel", -1), c.levelAfter) << "a won level must reach disk at once";
    EXPECT_EQ(engine::Analytics::TakeRecent(),
              std::vector<AnalyticsReport>{Finished(c.isWin, 120.0f, c.reportedLevel)});
}

// The last argument turns each row's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, LevelEndTest,
                         ::testing::Values(LevelEnd{"Win", true, 5, "Level5"}, LevelEnd{"Loss", false, 4, "Level4"}),
                         [](const ::testing::TestParamInfo<LevelEnd>& row) { return std::string(row.param.name); });

TEST_F(GameManagerTest, WonLevelLoadsTheNextTemplateAndLostLevelTheSameOne) {
    BuildPersistent(3, 0);
    Frames(1);

    BusSystem::CallLevelDone(false);
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(flowtest::ChildNames(*playZone), std::vector<std::string>{"Template0"});

    // The counter goes from 0 to 1. No frame runs before the check, so the old level must have
    // left the play zone by the time the raise returns.
    BusSystem::CallLevelDone(true);
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(flowtest::ChildNames(*playZone), std::vector<std::string>{"Template1"});
}

TEST_F(GameManagerTest, AddCashAddsToTheBalanceAndRefreshesTheCoinLabel) {
    coin.Value = 10;
    BuildPersistent(1, 0);
    log.clear();

    BusSystem::CallAddCoin(30);
    EXPECT_EQ(coin.Value, 40);
    EXPECT_EQ(log, std::vector<std::string>{"SetCoins"});

    BusSystem::CallAddCoin(-15);
    EXPECT_EQ(coin.Value, 25);
}

// A handler left behind by the disable would run twice here: the counter would reach 2, the coins
// 10, and two reports would be waiting.
TEST_F(GameManagerTest, EnabledAgainDoesNotDoubleItsHandlers) {
    BuildPersistent(3, 0);
    Frames(1);
    gameManager->gameObject().SetActive(false);
    gameManager->gameObject().SetActive(true);
    log.clear();

    BusSystem::CallLevelDone(true);
    BusSystem::CallAddCoin(5);

    EXPECT_EQ(gameManager->CurrentLevel, 1);
    EXPECT_EQ(coin.Value, 5);
    EXPECT_EQ(engine::Analytics::TakeRecent().size(), 1u);
}

}  // namespace
