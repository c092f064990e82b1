// What a level end leaves on disk: the level counter, the reward the screens pay during the same raise and the army
// bought before the battle, committed together, so that a kill right after the end screen loses none of them.
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/FlowTestSupport.h"
#include "game/flow/SaveManager.h"

namespace {

/// Pays a reward on every level end, as the screens do: subscribed when enabled, after the game manager.
class RewardPayer : public engine::Component {
public:
    void OnEnable() override { BusSystem::OnLevelDone.Add(this, &RewardPayer::Pay); }
    void OnDisable() override { BusSystem::OnLevelDone.Remove(this, &RewardPayer::Pay); }

private:
    void Pay(bool isWin) { BusSystem::CallAddCoin(isWin ? 30 : 10); }
};

struct Ending {
    const char* name;
    bool isWin;
    int levelAfter;
    int coinsAfter;
};

void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

class LevelEndSaveTest : public flowtest::PersistentSceneTest, public ::testing::WithParamInterface<Ending> {
protected:
    /// The game's persistent scene with its save manager and a reward payer, both enabled after the game manager.
    void BuildGame() {
        BuildPersistent(3, 0);
        Build("Economy", [&](engine::Scene& s, engine::Transform& root) {
            save = &s.CreateGameObject("SaveManager", &root).AddComponent<SaveManager>();
            save->RanksData = &data.RanksData;
            save->TrampolineAmount = &data.TrampolineAmount;
            save->Coin = &coin;
            save->TrampolineLevel = &data.TrampolineLevel;
            save->ArcherLevel = &data.ArcherLevel;
            save->HealthRank = data.HealthRankList();
            save->ArrowDamages = data.ArrowDamagesList();
            s.CreateGameObject("Screens", &root).AddComponent<RewardPayer>();
        });
    }

    /// The file's change counter (header bytes 24..27): it moves once per write transaction.
    int Commits() const {
        std::ifstream in(saveDir / "save.db", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.size() < 28) return 0;
        return (static_cast<unsigned char>(bytes[24]) << 24) | (static_cast<unsigned char>(bytes[25]) << 16) |
               (static_cast<unsigned char>(bytes[26]) << 8) | static_cast<unsigned char>(bytes[27]);
    }

    flowtest::SavedVariables data;
    SaveManager* save = nullptr;
};

TEST_P(LevelEndSaveTest, CommitsTheCounterTheRewardAndTheArmyTogetherBeforeAnyKill) {
    const Ending& c = GetParam();
    store->SetInt("CurrentLevel", 4);
    store->SetInt("Coin", 100);
    ASSERT_TRUE(store->Save());
    BuildGame();
    Frames(1);
    // The setup before the battle: an archer bought for 60 coins, never saved by a pause.
    data.RanksData.ranks[0] = 3;
    data.ArcherLevel.Value = 2;
    coin.Value = 40;
    const int commitsBefore = Commits();

    BusSystem::CallLevelDone(c.isWin);

    EXPECT_EQ(Commits(), commitsBefore + 1) << "one transaction for the whole level end";
    OpenStore();  // the app is killed: only what reached disk is left
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), c.levelAfter);
    EXPECT_EQ(store->GetInt("Coin", -1), c.coinsAfter) << "the reward paid at the level end was lost";
    EXPECT_EQ(store->GetInt("PlayerRank0", -1), 3) << "the archer bought before the battle was lost";
    EXPECT_EQ(store->GetInt("ArcherLevel", -1), 2);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LevelEndSaveTest,
                         ::testing::Values(Ending{"Win", true, 5, 70}, Ending{"Loss", false, 4, 50}),
                         [](const ::testing::TestParamInfo<Ending>& row) { return std::string(row.param.name); });

using CounterLimitTest = flowtest::PersistentSceneTest;

TEST_F(CounterLimitTest, LevelAndCoinsStopAtTheirLargestValuesInsteadOfWrapping) {
    store->SetInt("CurrentLevel", 2147483647);
    coin.Value = 2147483647 - 5;
    BuildPersistent(3, 0);
    EXPECT_EQ(gameManager->CurrentLevel, 2147483646) << "the screen shows the counter plus one, which must fit";
    Frames(1);

    BusSystem::CallLevelDone(true);
    BusSystem::CallAddCoin(30);

    EXPECT_EQ(gameManager->CurrentLevel, 2147483646);
    EXPECT_EQ(coin.Value, 2147483647);
    BusSystem::CallAddCoin(-2147483647);
    BusSystem::CallAddCoin(-2147483647);
    EXPECT_EQ(coin.Value, 0) << "a balance never goes below zero";
}

}  // namespace
