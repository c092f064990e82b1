// Loading levels into the play zone: which template a level counter picks, how the previous level leaves, and
// what a bad level list does.
#include <memory>
#include <sstream>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include "engine/scene/Log.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/core/Pooling.h"

namespace {

using flowtest::ChildNames;

struct TemplateChoice {
    const char* name;
    int templates;       // N, the size of the level list
    int tutorialLevels;  // T
    int level;           // the stored level counter
    int listIndex;       // the template of the list that must be loaded
    int cacheIndex;      // its index in the working list
};

void PrintTo(const TemplateChoice& c, std::ostream* os) { *os << c.name; }

class LevelTemplateChoiceTest : public flowtest::PersistentSceneTest,
                            public ::testing::WithParamInterface<TemplateChoice> {};

TEST_P(LevelTemplateChoiceTest, LoadsTutorialsOnceThenCyclesTheRest) {
    const TemplateChoice& c = GetParam();
    store->SetInt("CurrentLevel", c.level);
    BuildPersistent(c.templates, c.tutorialLevels);

    Frames(1);  // the game manager starts the first load before the first frame's updates

    EXPECT_EQ(ChildNames(*playZone), std::vector<std::string>{"Template" + std::to_string(c.listIndex)});
    ASSERT_NE(levelManager->LevelLoaded(), nullptr);
    EXPECT_EQ(&levelManager->LevelLoaded()->transform(), playZone->GetChild(0));
    EXPECT_EQ(levelManager->CurrentLevelListIndex(), c.listIndex);
    EXPECT_EQ(levelManager->CurrentTemplateIndex(), c.cacheIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTemplateChoiceTest,
    ::testing::Values(
        // Ten templates, three tutorials: 0, 1, 2 once, then 3 … 9 over and over.
        TemplateChoice{"N10T3_Level0", 10, 3, 0, 0, 0}, TemplateChoice{"N10T3_Level1", 10, 3, 1, 1, 1},
        TemplateChoice{"N10T3_Level2", 10, 3, 2, 2, 2}, TemplateChoice{"N10T3_Level3", 10, 3, 3, 3, 0},
        TemplateChoice{"N10T3_Level9", 10, 3, 9, 9, 6}, TemplateChoice{"N10T3_Level10", 10, 3, 10, 3, 0},
        TemplateChoice{"N10T3_Level16", 10, 3, 16, 9, 6}, TemplateChoice{"N10T3_Level17", 10, 3, 17, 3, 0},
        // No tutorials: the whole list cycles.
        TemplateChoice{"N10T0_Level0", 10, 0, 0, 0, 0}, TemplateChoice{"N10T0_Level7", 10, 0, 7, 7, 7},
        TemplateChoice{"N10T0_Level10", 10, 0, 10, 0, 0}, TemplateChoice{"N10T0_Level23", 10, 0, 23, 3, 3},
        // Past the tutorials with nothing left to cycle: the whole list cycles instead of an empty one.
        TemplateChoice{"N3T3_Level3", 3, 3, 3, 0, 0}, TemplateChoice{"N3T3_Level4", 3, 3, 4, 1, 1},
        TemplateChoice{"N3T3_Level5", 3, 3, 5, 2, 2}, TemplateChoice{"N2T5_Level5", 2, 5, 5, 1, 1},
        TemplateChoice{"N2T5_Level6", 2, 5, 6, 0, 0},
        // A stored counter below zero is no level: it loads as the first one.
        TemplateChoice{"N10T0_LevelMinus1", 10, 0, -1, 0, 0}),
    [](const ::testing::TestParamInfo<TemplateChoice>& row) { return std::string(row.param.name); });

using LevelManagerTest = flowtest::PersistentSceneTest;

TEST_F(LevelManagerTest, PreviousLevelIsGoneWithItsDisableHandlersBeforeTheNextIsCreated) {
    BuildPersistent(3, 0);
    Frames(1);
    engine::Ref<engine::GameObject> previous = levelManager->LevelLoaded();
    ASSERT_TRUE(previous);
    log.clear();

    gameManager->CurrentLevel = 1;
    BusSystem::CallNewLevelLoad();

    EXPECT_FALSE(previous);
    EXPECT_EQ(ChildNames(*playZone), std::vector<std::string>{"Template1"});
    const std::vector<std::string> expected{"DefaultMusicChange Merge", "disable Template0", "enable Template1",
                                            "NewLevelLoad"};
    EXPECT_EQ(log, expected);
}

TEST_F(LevelManagerTest, EmptyLevelListStopsTheLoadAndKeepsThePlayZone) {
    BuildPersistent(1, 0);
    Frames(1);
    engine::Ref<engine::GameObject> previous = levelManager->LevelLoaded();
    log.clear();

    levelManager->levelList.clear();
    try {
        BusSystem::CallNewLevelLoad();
        ADD_FAILURE() << "a load with an empty level list went through";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Level list is empty!");
    }

    // The game manager listens before the level manager and heard the load; the recorder after it did not.
    EXPECT_EQ(log, std::vector<std::string>{"DefaultMusicChange Merge"});
    EXPECT_TRUE(previous);
    EXPECT_EQ(ChildNames(*playZone), std::vector<std::string>{"Template0"});
}

TEST_F(LevelManagerTest, ListWithoutCycleTemplatesWarnsOnceAndKeepsLoading) {
    std::ostringstream warnings;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(warnings);
    engine::Log::Logger().sinks().push_back(sink);
    store->SetInt("CurrentLevel", 5);
    BuildPersistent(2, 5);

    Frames(1);
    BusSystem::CallNewLevelLoad();
    BusSystem::CallNewLevelLoad();
    engine::Log::Logger().sinks().pop_back();

    EXPECT_EQ(ChildNames(*playZone), std::vector<std::string>{"Template1"});
    const std::string text = warnings.str();
    const std::string phrase = "cycling the whole list";
    const auto first = text.find(phrase);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(phrase, first + 1), std::string::npos) << "warned more than once:\n" << text;
}

TEST_F(LevelManagerTest, LoadWithoutGameManagerCreatesOneThatReadsTheStoredLevel) {
    store->SetInt("CurrentLevel", 1);
    engine::Log::SetDebugEnabled(true);
    Build("Persistent", [&](engine::Scene& s, engine::Transform& root) {
        playZone = &s.CreateGameObject("PlayZone", &root).transform();
        auto& levels = s.CreateGameObject("LevelManager", &root).AddComponent<LevelManager>();
        levels.levelList = flowtest::LevelTemplates(3, &log);
        levels.playZone = playZone;
    });
    ASSERT_EQ(scene->FindObjectOfType<GameManager>(), nullptr);

    BusSystem::CallNewLevelLoad();

    engine::GameObject* made = scene->Find("GameManager");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(GameManager::Find(*scene), made->GetComponent<GameManager>());
    EXPECT_EQ(&GameManager::Of(*scene), made->GetComponent<GameManager>()) << "Of made no second one";
    EXPECT_EQ(GameManager::Find(*scene)->CurrentLevel, 1);
    EXPECT_FALSE(engine::Log::DebugEnabled());
    EXPECT_EQ(ChildNames(*playZone), std::vector<std::string>{"Template1"});
}

/// Takes `count` enemies from the enemy pool and stands them in the level, as the placement does at every load.
class EnemyLineUp : public engine::Component {
public:
    explicit EnemyLineUp(int count) : count_(count) {}
    void OnEnable() override {
        for (int i = 0; i < count_; ++i) {
            engine::GameObject& enemy = Pooling::Find(scene())->Enemy.GetItem();
            enemy.transform().SetParent(&transform(), true);
            enemy.SetActive(true);
        }
    }

private:
    int count_;
};

constexpr int kEnemies = 3;

TEST_F(LevelManagerTest, EnemyPoolStaysBoundedOverManyLostLevels) {
    BuildPersistent(1, 0);
    levelManager->levelList = {[](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& level = s.CreateGameObject("Level");
        level.AddComponent<EnemyLineUp>(kEnemies);
        return level;
    }};
    Frames(1);

    for (int lost = 0; lost < 30; ++lost) {
        BusSystem::CallLevelDone(false);
        // The survivors stay on the lose screen until the player continues.
        EXPECT_EQ(playZone->GetChild(0)->childCount(), kEnemies);
        BusSystem::CallNewLevelLoad();
        Frames(1);

        ASSERT_EQ(pools->Enemy.ActiveCount(), kEnemies) << "after " << lost + 1 << " lost levels";
        ASSERT_LE(pools->Enemy.ActiveCount() + pools->Enemy.WaitingCount(), 10) << "after " << lost + 1 << " lost levels";
    }
    EXPECT_EQ(gameManager->CurrentLevel, 0);
}

}  // namespace
