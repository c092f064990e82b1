// Noticing the end of a battle: the player side by the archers lent out of their pool, the enemy side by the
// archers under the enemy parent.
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/Pooling.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/InfoSendUI.h"

namespace {

class InfoSendUITest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Build("Level", [&](engine::Scene& s, engine::Transform& root) {
            pools = &s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) {
                pool->Prefab = flowtest::Probed("Pooled", &ignored);
                pool->PreloadAmount = 2;
            }
            enemysParent = &s.CreateGameObject("Enemies", &root).transform();
            info = &s.CreateGameObject("InfoSendUI", &root).AddComponent<InfoSendUI>();
            info->enemysParent = enemysParent;
            s.CreateGameObject("Recorder", &root).AddComponent<flowtest::BusRecorder>(&log);
        });
    }

    std::vector<std::string> log;
    std::vector<std::string> ignored;
    Pooling* pools = nullptr;
    InfoSendUI* info = nullptr;
    engine::Transform* enemysParent = nullptr;
};

TEST_F(InfoSendUITest, PlayerSideLosesOnlyWhenNoArcherIsOutOfThePool) {
    engine::GameObject& first = pools->Player.GetItem();
    engine::GameObject& second = pools->Player.GetItem();
    first.SetActive(true);
    second.SetActive(true);

    BusSystem::CallPlayerAmountChange();
    pools->Player.PutItem(first);
    BusSystem::CallPlayerAmountChange();
    EXPECT_TRUE(log.empty()) << "a loss was raised with archers remaining";

    pools->Player.PutItem(second);
    BusSystem::CallPlayerAmountChange();
    EXPECT_EQ(log, std::vector<std::string>{"LevelDone false"});
}

TEST_F(InfoSendUITest, ArmyWithoutArchersLosesAtOnce) {
    BusSystem::CallPlayerAmountChange();
    EXPECT_EQ(log, std::vector<std::string>{"LevelDone false"});
}

struct EnemyCount {
    int enemies;
    std::vector<std::string> raised;
};

void PrintTo(const EnemyCount& c, std::ostream* os) { *os << "enemies=" << c.enemies; }

class EnemySideTest : public InfoSendUITest, public ::testing::WithParamInterface<EnemyCount> {};

TEST_P(EnemySideTest, CounterUpdatesFirstAndWinComesOnlyWhenNoEnemyIsLeft) {
    for (int i = 0; i < GetParam().enemies; ++i) scene->CreateGameObject("Enemy", enemysParent);

    BusSystem::CallEnemyAmountChange();

    EXPECT_EQ(log, GetParam().raised);
}

INSTANTIATE_TEST_SUITE_P(Counts, EnemySideTest,
                         ::testing::Values(EnemyCount{2, {"ReloadEnemyAmount 2"}},
                                           EnemyCount{1, {"ReloadEnemyAmount 1"}},
                                           EnemyCount{0, {"ReloadEnemyAmount 0", "LevelDone true"}}));

TEST_F(InfoSendUITest, OnlyDirectChildrenOfTheEnemyParentCount) {
    engine::GameObject& enemy = scene->CreateGameObject("Enemy", enemysParent);
    scene->CreateGameObject("Bow", &enemy.transform());
    scene->CreateGameObject("Helmet", &enemy.transform());

    BusSystem::CallEnemyAmountChange();
    enemy.transform().SetParent(nullptr);  // back to its pool after death
    BusSystem::CallEnemyAmountChange();

    const std::vector<std::string> expected{"ReloadEnemyAmount 1", "ReloadEnemyAmount 0", "LevelDone true"};
    EXPECT_EQ(log, expected);
}

// Without the enemies' parent every count would be 0, a win at the first death: the template is named instead.
TEST_F(InfoSendUITest, ALevelWithoutTheEnemiesParentIsNamedWhenBuiltNotWon) {
    const int before = scene->ErrorCount();
    Build("Broken", [](engine::Scene& s, engine::Transform& root) {
        s.CreateGameObject("BrokenInfo", &root).AddComponent<InfoSendUI>();
    });
    EXPECT_EQ(scene->ErrorCount(), before + 1);
    EXPECT_EQ(scene->LastError(), "InfoSendUI on \"BrokenInfo\" has no enemysParent: its template must wire it");
}

}  // namespace

// The last archers of both sides dying within 2.2 s of each other: both returns report, in either order.
struct CrossingDeaths {
    const char* name;
    bool playerSideReportsFirst;
    std::vector<std::string> raised;
};

void PrintTo(const CrossingDeaths& c, std::ostream* os) { *os << c.name; }

class CrossingDeathsTest : public InfoSendUITest, public ::testing::WithParamInterface<CrossingDeaths> {};

TEST_P(CrossingDeathsTest, LevelEndsOnceWhenBothSidesEmptyInQuickSuccession) {
    // No player archer out of the pool and no enemy under the enemy parent: both sides are empty.
    if (GetParam().playerSideReportsFirst) {
        BusSystem::CallPlayerAmountChange();
        BusSystem::CallEnemyAmountChange();
    } else {
        BusSystem::CallEnemyAmountChange();
        BusSystem::CallPlayerAmountChange();
    }
    BusSystem::CallPlayerAmountChange();  // a late report of either kind changes nothing either
    BusSystem::CallEnemyAmountChange();

    EXPECT_EQ(log, GetParam().raised);
    EXPECT_TRUE(info->LevelEnded());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CrossingDeathsTest,
    ::testing::Values(
        // The enemy counter still follows the field; only the outcome is not raised again.
        CrossingDeaths{"LossThenLateLastEnemy", true, {"LevelDone false", "ReloadEnemyAmount 0", "ReloadEnemyAmount 0"}},
        CrossingDeaths{"WinThenLateLastArcher", false,
                       {"ReloadEnemyAmount 0", "LevelDone true", "ReloadEnemyAmount 0"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InfoSendUITest, NextLevelInstanceEndsAgain) {
    BusSystem::CallPlayerAmountChange();
    scene->DestroyImmediate(info->gameObject());  // the next load removes the level instance

    Build("NextLevel", [&](engine::Scene& s, engine::Transform& root) {
        s.CreateGameObject("InfoSendUI", &root).AddComponent<InfoSendUI>().enemysParent = enemysParent;
    });
    BusSystem::CallPlayerAmountChange();

    const std::vector<std::string> expected{"LevelDone false", "LevelDone false"};
    EXPECT_EQ(log, expected);
}
