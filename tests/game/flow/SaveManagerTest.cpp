// The save data: first-start defaults, what a stored value turns into (clamped into its range), and when every key
// is written.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/CapturedLog.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/SaveManager.h"

namespace {

using Saved = flowtest::SavedVariables;

// Tests seed `store`, build the save manager so that it loads into `data`, and then read `data`,
// `store` or `log`. Building is the moment of loading, so anything a test wants loaded must be in
// the store before `BuildSaveManager` is called.
class SaveManagerTest : public flowtest::SceneTest {
protected:
    /// The save manager over the shared data, with a recorder enabled just before it; `unwire` may take a part
    /// away before it is created.
    SaveManager& BuildSaveManager(const std::function<void(SaveManager&)>& unwire = {}) {
        // Filled in by the callback below, which `Build` runs before it returns; the reference
        // handed back depends on that.
        SaveManager* made = nullptr;
        Build("Persistent", [&](engine::Scene& s, engine::Transform& root) {
            // The order matters: the coin announcement is raised while the save manager is being
            // created, and a recorder enabled after it would miss that.
            s.CreateGameObject("Recorder", &root).AddComponent<flowtest::BusRecorder>(&log);
            made = &s.CreateGameObject("SaveManager", &root).AddComponent<SaveManager>();
            made->RanksData = &data.RanksData;
            made->TrampolineAmount = &data.TrampolineAmount;
            made->Coin = &data.Coin;
            made->TrampolineLevel = &data.TrampolineLevel;
            made->ArcherLevel = &data.ArcherLevel;
            made->HealthRank = data.HealthRankList();
            made->ArrowDamages = data.ArrowDamagesList();
            // Runs after all the wiring, so whatever it sets to null stays null when the save
            // manager comes alive.
            if (unwire) unwire(*made);
        });
        return *made;
    }

    // GoogleTest makes a new fixture for each test, so these variables start untouched, and a
    // value still at 0 shows that the load never reached it.
    Saved data;
    std::vector<std::string> log;
};

// With an empty store every variable must take its default, and the coins must be announced once
// at creation and once more at each level load.
TEST_F(SaveManagerTest, FreshInstallGetsFirstStartValuesAndShowsTheCoins) {
    BuildSaveManager();

    // Rank index 0 starts with 2 and the others with 0.
    std::vector<int> ranks(RANK_COUNT, 0);
    ranks[0] = 2;
    EXPECT_EQ(data.RanksData.ranks, ranks);
    for (int i = 0; i < RANK_COUNT; ++i) {
        // Health grows by 5 per rank index and so does damage: index 0 gives 15 and 10, index 4
        // gives 35 and 30.
        EXPECT_EQ(data.HealthRank[i].Value, 15 + 5 * i) << "health of rank index " << i;
        EXPECT_EQ(data.ArrowDamages[i].Value, 10 + 5 * i) << "damage of rank index " << i;
    }
    EXPECT_EQ(data.TrampolineAmount.Value, 3);
    EXPECT_EQ(data.TrampolineLevel.Value, 1);
    EXPECT_EQ(data.ArcherLevel.Value, 1);
    EXPECT_EQ(data.Coin.Value, 0);
    EXPECT_TRUE(store->All().empty()) << "loading must not write the defaults";
    EXPECT_EQ(log, std::vector<std::string>{"SetCoins"});

    // The recorder hears the load before the save manager does, so "NewLevelLoad" is logged ahead
    // of the "SetCoins" raised in answer to it.
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(log, (std::vector<std::string>{"SetCoins", "NewLevelLoad", "SetCoins"}));
}

TEST_F(SaveManagerTest, StoredValuesInRangeAreTakenAndEntriesNeverStoredGetDefaults) {
    // An older save that knew only five ranks.
    for (int i = 0; i < 5; ++i) {
        // Index 0 stores a rank of 0 where the default is 2, so the test also shows that a stored
        // zero is kept and not mistaken for a missing entry.
        store->SetInt("PlayerRank" + std::to_string(i), i);
        store->SetInt("HealthRank" + std::to_string(i), 1000 + i);
        store->SetInt("ArrowDamage" + std::to_string(i), 1 + i);
    }
    // These three sit exactly on the upper end of their ranges, where a limit off by one would
    // change the value or log a warning.
    store->SetInt("Coin", 2147483647);
    store->SetInt("TrampolineAmount", 15);
    store->SetInt("ArcherLevel", 100'000'000);
    // Created before the load so that it captures whatever the load logs.
    CapturedLog warnings;

    BuildSaveManager();

    for (int i = 0; i < RANK_COUNT; ++i) {
        // Indices 0 to 4 must keep their stored values, while later ones fall back one by one:
        // index 5 gets health 15 + 25 = 40 and damage 10 + 25 = 35.
        const bool stored = i < 5;
        EXPECT_EQ(data.RanksData.ranks[i], stored ? i : 0) << "rank index " << i;
        EXPECT_EQ(data.HealthRank[i].Value, stored ? 1000 + i : 15 + 5 * i) << "health of rank index " << i;
        EXPECT_EQ(data.ArrowDamages[i].Value, stored ? 1 + i : 10 + 5 * i) << "damage of rank index " << i;
    }
    EXPECT_EQ(data.Coin.Value, 2147483647);
    EXPECT_EQ(data.TrampolineAmount.Value, 15);
    EXPECT_EQ(data.ArcherLevel.Value, 100'000'000);
    EXPECT_EQ(data.TrampolineLevel.Value, 1);
    EXPECT_EQ(warnings.Count("warning"), 0) << "values at the ends of their ranges are good: " << warnings.text();
}

// One damaged entry: the key, the number put in the store, the number expected after loading, and
// a reader that picks the matching variable out of the fixture's data.
struct OutOfRange {
    const char* key;
    int stored;
    int loaded;
    std::function<int(const Saved&)> read;
};

void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.key << "=" << c.stored; }

class OutOfRangeTest : public SaveManagerTest, public ::testing::WithParamInterface<OutOfRange> {};

// Edited or damaged saves: a value no play can produce is moved to the nearest end of its range, so prices stay
// positive, coins never start negative and no counter is one step from wrapping around.
TEST_P(OutOfRangeTest, IsClampedIntoItsRangeWithOneWarningNamingTheKey) {
    const OutOfRange& c = GetParam();
    // Just this key is stored. The others take defaults, which raise no warning, so the single
    // warning counted below must belong to this key.
    store->SetInt(c.key, c.stored);
    CapturedLog warnings;

    BuildSaveManager();

    EXPECT_EQ(c.read(data), c.loaded);
    EXPECT_EQ(warnings.Count("warning"), 1) << warnings.text();
    // The warning has to quote the stored number and not the clamped one, for example "ArcherLevel
    // = -100".
    EXPECT_NE(warnings.text().find(std::string(c.key) + " = " + std::to_string(c.stored)), std::string::npos)
        << warnings.text();
    EXPECT_EQ(store->GetInt(c.key, 0), c.stored) << "loading does not write: the next save stores the clamped value";
}

// The rows push keys past the ends of their ranges: levels 1 to 100,000,000, trampolines 1 to 15,
// archers per rank 0 to 15, health and damage 1 to 1,000,000, coins from 0. The smallest int is
// written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    SavedCounters, OutOfRangeTest,
    ::testing::Values(
        OutOfRange{"ArcherLevel", -100, 1, [](const Saved& d) { return d.ArcherLevel.Value; }},
        OutOfRange{"ArcherLevel", 0, 1, [](const Saved& d) { return d.ArcherLevel.Value; }},
        OutOfRange{"ArcherLevel", 2147483647, 100'000'000, [](const Saved& d) { return d.ArcherLevel.Value; }},
        OutOfRange{"TrampolineLevel", -100, 1, [](const Saved& d) { return d.TrampolineLevel.Value; }},
        OutOfRange{"TrampolineLevel", 2147483647, 100'000'000,
                   [](const Saved& d) { return d.TrampolineLevel.Value; }},
        OutOfRange{"Coin", -5, 0, [](const Saved& d) { return d.Coin.Value; }},
        OutOfRange{"Coin", -2147483647 - 1, 0, [](const Saved& d) { return d.Coin.Value; }},
        OutOfRange{"TrampolineAmount", 0, 1, [](const Saved& d) { return d.TrampolineAmount.Value; }},
        OutOfRange{"TrampolineAmount", 99, 15, [](const Saved& d) { return d.TrampolineAmount.Value; }},
        OutOfRange{"PlayerRank0", -3, 0, [](const Saved& d) { return d.RanksData.ranks[0]; }},
        OutOfRange{"PlayerRank13", 1000, 15, [](const Saved& d) { return d.RanksData.ranks[13]; }},
        OutOfRange{"HealthRank2", 0, 1, [](const Saved& d) { return d.HealthRank[2].Value; }},
        OutOfRange{"HealthRank13", 2147483647, 1'000'000, [](const Saved& d) { return d.HealthRank[13].Value; }},
        OutOfRange{"ArrowDamage0", -7, 1, [](const Saved& d) { return d.ArrowDamages[0].Value; }},
        OutOfRange{"ArrowDamage5", 2147483647, 1'000'000,
                   [](const Saved& d) { return d.ArrowDamages[5].Value; }}),
    [](const ::testing::TestParamInfo<OutOfRange>& row) {
        // GoogleTest allows no minus sign in a test name, so -5 coins become "Coin_Minus5". The
        // value is widened to long long before it is negated, since the smallest int has no
        // positive counterpart in int.
        std::string name = std::string(row.param.key) + (row.param.stored < 0 ? "_Minus" : "_") +
                           std::to_string(row.param.stored < 0 ? -static_cast<long long>(row.param.stored)
                                                                : row.param.stored);
        return name;
    });

// One app notification and whether it must make the save manager write its keys.
struct Notification {
    const char* name;
    std::function<void(engine::Scene&)> send;
    bool saves;
};

void PrintTo(const Notification& c, std::ostream* os) { *os << c.name; }

class SaveMomentTest : public SaveManagerTest, public ::testing::WithParamInterface<Notification> {};

// The variables are changed after the load, so a write can be told from the defaults, and the
// whole store is compared, so a missing or extra key fails too.
TEST_P(SaveMomentTest, EveryKeyIsWrittenWhenTheAppGoesAwayAndNoneOtherwise) {
    BuildSaveManager();
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < RANK_COUNT; ++i) {
        // Ranks, health and damage each get their own hundred, so values written under the wrong
        // key would show. A rank of 100 and the -40 coins below lie outside the loading ranges on
        // purpose: saving writes what is there, and clamping belongs to loading.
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
    // The vectors are compared position by position, so the expected pairs are put in text order
    // of their keys, where "PlayerRank10" comes before "PlayerRank2".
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

// Pausing, losing focus and quitting each save on their own; coming back by resume or focus does
// not.
INSTANTIATE_TEST_SUITE_P(
    AppNotifications, SaveMomentTest,
    ::testing::Values(Notification{"Paused", [](engine::Scene& s) { s.NotifyApplicationPause(true); }, true},
                      Notification{"Resumed", [](engine::Scene& s) { s.NotifyApplicationPause(false); }, false},
                      Notification{"FocusLost", [](engine::Scene& s) { s.NotifyApplicationFocus(false); }, true},
                      Notification{"FocusGained", [](engine::Scene& s) { s.NotifyApplicationFocus(true); }, false},
                      Notification{"Quit", [](engine::Scene& s) { s.NotifyApplicationQuit(); }, true}),
    [](const ::testing::TestParamInfo<Notification>& row) { return std::string(row.param.name); });

// A template that forgets a variable is named when the save manager is created; nothing is read or written for it.
TEST_F(SaveManagerTest, AVariableTheTemplateForgotIsNamedAtCreationAndNothingIsStored) {
    const int before = scene->ErrorCount();
    BuildSaveManager([](SaveManager& made) { made.Coin = nullptr; });
    EXPECT_EQ(scene->ErrorCount(), before + 1);
    EXPECT_EQ(scene->LastError(), "SaveManager on \"SaveManager\" has no Coin: its template must wire it");
    // The default would be 3, so a 0 shows that the missing part is found before any variable is
    // filled.
    EXPECT_EQ(data.TrampolineAmount.Value, 0) << "the load stops at the missing part";

    // Each build wires everything afresh, so Coin is present again and the one fault left is a
    // null inside the list. The list itself being there is not enough.
    BuildSaveManager([](SaveManager& made) { made.HealthRank[5] = nullptr; });
    EXPECT_EQ(scene->LastError(), "SaveManager on \"SaveManager\" has no HealthRank entry: its template must wire it");
}

}  // namespace
