// The save data: first-start defaults, what a stored value turns into, and when every key is written.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/SharedData.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/SaveManager.h"

namespace {

class SaveManagerTest : public flowtest::SceneTest {
protected:
    /// The save manager over the shared data, with a recorder enabled just before it.
    SaveManager& BuildSaveManager() {
        SaveManager* made = nullptr;
        Build("Persistent", [&](engine::Scene& s, engine::Transform& root) {
            s.CreateGameObject("Recorder", &root).AddComponent<flowtest::BusRecorder>(&log);
            made = &s.CreateGameObject("SaveManager", &root).AddComponent<SaveManager>();
            made->RanksData = &data.RanksData;
            made->TrampolineAmount = &data.TrampolineAmount;
            made->Coin = &data.Coin;
            made->TrampolineLevel = &data.TrampolineLevel;
            made->ArcherLevel = &data.ArcherLevel;
            made->HealthRank = data.HealthRankList();
            made->ArrowDamages = data.ArrowDamagesList();
        });
        return *made;
    }

    SharedData data;
    std::vector<std::string> log;
};

TEST_F(SaveManagerTest, FreshInstallGetsFirstStartValuesAndShowsTheCoins) {
    BuildSaveManager();

    std::vector<int> ranks(RANK_COUNT, 0);
    ranks[0] = 2;
    EXPECT_EQ(data.RanksData.ranks, ranks);
    for (int i = 0; i < RANK_COUNT; ++i) {
        EXPECT_EQ(data.HealthRank[i].Value, 15 + 5 * i) << "health of rank index " << i;
        EXPECT_EQ(data.ArrowDamages[i].Value, 10 + 5 * i) << "damage of rank index " << i;
    }
    EXPECT_EQ(data.TrampolineAmount.Value, 3);
    EXPECT_EQ(data.TrampolineLevel.Value, 1);
    EXPECT_EQ(data.ArcherLevel.Value, 1);
    EXPECT_EQ(data.Coin.Value, 0);
    EXPECT_TRUE(store->All().empty()) << "loading must not write the defaults";
    EXPECT_EQ(log, std::vector<std::string>{"SetCoins"});

    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(log, (std::vector<std::string>{"SetCoins", "NewLevelLoad", "SetCoins"}));
}

TEST_F(SaveManagerTest, StoredValuesAreTakenAsTheyAreAndEntriesNeverStoredGetDefaults) {
    // An older save that knew only five ranks, with values no shop would produce.
    for (int i = 0; i < 5; ++i) {
        store->SetInt("PlayerRank" + std::to_string(i), i - 3);
        store->SetInt("HealthRank" + std::to_string(i), 1000 + i);
        store->SetInt("ArrowDamage" + std::to_string(i), -i);
    }
    store->SetInt("Coin", -50);
    store->SetInt("TrampolineAmount", 99);
    store->SetInt("ArcherLevel", 0);

    BuildSaveManager();

    for (int i = 0; i < RANK_COUNT; ++i) {
        const bool stored = i < 5;
        EXPECT_EQ(data.RanksData.ranks[i], stored ? i - 3 : 0) << "rank index " << i;
        EXPECT_EQ(data.HealthRank[i].Value, stored ? 1000 + i : 15 + 5 * i) << "health of rank index " << i;
        EXPECT_EQ(data.ArrowDamages[i].Value, stored ? -i : 10 + 5 * i) << "damage of rank index " << i;
    }
    EXPECT_EQ(data.Coin.Value, -50);
    EXPECT_EQ(data.TrampolineAmount.Value, 99);
    EXPECT_EQ(data.ArcherLevel.Value, 0);
    EXPECT_EQ(data.TrampolineLevel.Value, 1);
}

struct Notification {
    const char* name;
    std::function<void(engine::Scene&)> send;
    bool saves;
};

void PrintTo(const Notification& c, std::ostream* os) { *os << c.name; }

class SaveMomentTest : public SaveManagerTest, public ::testing::WithParamInterface<Notification> {};

TEST_P(SaveMomentTest, EveryKeyIsWrittenWhenTheAppGoesAwayAndNoneOtherwise) {
    BuildSaveManager();
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < RANK_COUNT; ++i) {
        data.RanksData.ranks[i] = 100 + i;
        data.HealthRank[i].Value = 200 + i;
        data.ArrowDamages[i].Value = 300 + i;
        expected.emplace_back("PlayerRank" + std::to_string(i), 100 + i);
        expected.emplace_back("HealthRank" + std::to_string(i), 200 + i);
        expected.emplace_back("ArrowDamage" + std::to_string(i), 300 + i);
    }
    data.TrampolineLevel.Value = 7;
    data.ArcherLevel.Value = 8;
    data.TrampolineAmount.Value = 9;
    data.Coin.Value = -40;
    expected.emplace_back("TrampolineLevel", 7);
    expected.emplace_back("ArcherLevel", 8);
    expected.emplace_back("TrampolineAmount", 9);
    expected.emplace_back("Coin", -40);
    std::sort(expected.begin(), expected.end());

    GetParam().send(*scene);

    if (GetParam().saves) {
        EXPECT_EQ(store->All(), expected);
        // Reaching disk is the platform's commit after every handler has run, not the save manager's.
        EXPECT_TRUE(store->HasUnsavedChanges());
    } else {
        EXPECT_TRUE(store->All().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    AppNotifications, SaveMomentTest,
    ::testing::Values(Notification{"Paused", [](engine::Scene& s) { s.NotifyApplicationPause(true); }, true},
                      Notification{"Resumed", [](engine::Scene& s) { s.NotifyApplicationPause(false); }, false},
                      Notification{"FocusLost", [](engine::Scene& s) { s.NotifyApplicationFocus(false); }, true},
                      Notification{"FocusGained", [](engine::Scene& s) { s.NotifyApplicationFocus(true); }, false},
                      Notification{"Quit", [](engine::Scene& s) { s.NotifyApplicationQuit(); }, true}),
    [](const ::testing::TestParamInfo<Notification>& info) { return std::string(info.param.name); });

}  // namespace
