#pragma once
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/GameTypes.h"
#include "game/core/IntVariable.h"
#include "game/core/PlayerRanksData.h"
#include "game/core/Pooling.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace flowtest {

/// One headless frame.
inline constexpr float kFrame = 1.0f / 60.0f;

/// The variables a SaveManager loads and stores, as the persistent scene's shared data holds them: fresh ones are
/// 0, with 14 zero ranks.
struct SavedVariables {
    IntVariable Coin;
    IntVariable TrampolineAmount;
    IntVariable TrampolineLevel;
    IntVariable ArcherLevel;
    std::array<IntVariable, RANK_COUNT> HealthRank;
    std::array<IntVariable, RANK_COUNT> ArrowDamages;
    PlayerRanksData RanksData{std::vector<int>(RANK_COUNT, 0)};

    /// Pointers to the 14 HealthRank entries, in rank order.
    std::vector<IntVariable*> HealthRankList() { return PointersTo(HealthRank); }
    /// Pointers to the 14 ArrowDamages entries, in rank order.
    std::vector<IntVariable*> ArrowDamagesList() { return PointersTo(ArrowDamages); }

private:
    static std::vector<IntVariable*> PointersTo(std::array<IntVariable, RANK_COUNT>& table) {
        std::vector<IntVariable*> list;
        for (IntVariable& v : table) list.push_back(&v);
        return list;
    }
};

/// A fresh scene over a fresh save store in its own folder, with analytics and audio reset. Tear-down destroys
/// the scene first and then fails the test if any of the 36 bus events still has a listener.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bowbounce-flow-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saveDir = pattern;
        OpenStore();
        engine::Analytics::ResetForTests();
        engine::Audio::ResetForTests();
        scene = std::make_unique<engine::Scene>();
    }

    void TearDown() override {
        scene.reset();
        for (const auto& [name, count] : test::BusListenerCounts())
            EXPECT_EQ(count, 0) << name << " still has listeners after the scene was destroyed";
        engine::Prefs::SetStore(nullptr);
        store.reset();
        std::filesystem::remove_all(saveDir);
    }

    /// Runs n frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }

    /// Builds a hierarchy with callbacks held back, so the fields `build` sets are in place before any Awake.
    engine::GameObject& Build(const std::string& name, const std::function<void(engine::Scene&, engine::Transform&)>& build) {
        return scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject(name);
            build(s, root.transform());
            return root;
        });
    }

    /// Closes the store (its unsaved writes are lost, like a killed app) and opens the file again.
    void OpenStore() {
        engine::Prefs::SetStore(nullptr);
        store.reset();
        store = std::make_unique<engine::KeyValueStore>(saveDir / "save.db");
        engine::Prefs::SetStore(store.get());
    }

    /// What a second store opened on the same file reads: only what has reached disk.
    int OnDisk(const char* key, int defaultValue) const {
        engine::KeyValueStore second(saveDir / "save.db");
        return second.GetInt(key, defaultValue);
    }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Scene> scene;
};

/// Writes what the flow's events carry into a shared log while it is live, one line per raise.
class BusRecorder : public engine::Component {
public:
    explicit BusRecorder(std::vector<std::string>* log) : log_(log) {}

    void OnEnable() override {
        BusSystem::OnNewLevelLoad.Add(this, &BusRecorder::NewLevelLoad);
        BusSystem::OnLevelDone.Add(this, &BusRecorder::LevelDone);
        BusSystem::OnReloadEnemyAmount.Add(this, &BusRecorder::ReloadEnemyAmount);
        BusSystem::OnTurnTypeChange.Add(this, &BusRecorder::TurnTypeChange);
        BusSystem::OnDefaultMusicChange.Add(this, &BusRecorder::DefaultMusicChange);
        BusSystem::OnSetCoins.Add(this, &BusRecorder::SetCoins);
    }
    void OnDisable() override {
        BusSystem::OnNewLevelLoad.Remove(this, &BusRecorder::NewLevelLoad);
        BusSystem::OnLevelDone.Remove(this, &BusRecorder::LevelDone);
        BusSystem::OnReloadEnemyAmount.Remove(this, &BusRecorder::ReloadEnemyAmount);
        BusSystem::OnTurnTypeChange.Remove(this, &BusRecorder::TurnTypeChange);
        BusSystem::OnDefaultMusicChange.Remove(this, &BusRecorder::DefaultMusicChange);
        BusSystem::OnSetCoins.Remove(this, &BusRecorder::SetCoins);
    }

private:
    void NewLevelLoad() { log_->push_back("NewLevelLoad"); }
    void LevelDone(bool status) { log_->push_back(std::string("LevelDone ") + (status ? "true" : "false")); }
    void ReloadEnemyAmount(int value) { log_->push_back("ReloadEnemyAmount " + std::to_string(value)); }
    void TurnTypeChange(TurnType type) { log_->push_back(std::string("TurnTypeChange ") + ToString(type)); }
    void DefaultMusicChange(DefaultMusic eff) { log_->push_back(std::string("DefaultMusicChange ") + ToString(eff)); }
    void SetCoins() { log_->push_back("SetCoins"); }

    std::vector<std::string>* log_;
};

/// Logs "enable <object>" and "disable <object>"; with `hearsTurns` it also listens to turn changes while live,
/// like an archer's bow, and logs "<object> heard <turn>".
class LifeProbe : public engine::Component {
public:
    LifeProbe(std::vector<std::string>* log, bool hearsTurns = false) : log_(log), hearsTurns_(hearsTurns) {}

    void OnEnable() override {
        log_->push_back("enable " + gameObject().name());
        if (hearsTurns_) BusSystem::OnTurnTypeChange.Add(this, &LifeProbe::TurnTypeChange);
    }
    void OnDisable() override {
        log_->push_back("disable " + gameObject().name());
        if (hearsTurns_) BusSystem::OnTurnTypeChange.Remove(this, &LifeProbe::TurnTypeChange);
    }

private:
    void TurnTypeChange(TurnType type) { log_->push_back(gameObject().name() + " heard " + ToString(type)); }

    std::vector<std::string>* log_;
    bool hearsTurns_;
};

/// A template whose root is named `name` and carries a LifeProbe.
inline engine::Template Probed(std::string name, std::vector<std::string>* log, bool hearsTurns = false) {
    return [name, log, hearsTurns](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject(name);
        root.AddComponent<LifeProbe>(log, hearsTurns);
        return root;
    };
}

/// `count` level templates named "Template0", "Template1", …
inline std::vector<engine::Template> LevelTemplates(int count, std::vector<std::string>* log) {
    std::vector<engine::Template> templates;
    for (int i = 0; i < count; ++i) templates.push_back(Probed("Template" + std::to_string(i), log));
    return templates;
}

/// Names of the direct children of `parent`, in sibling order.
inline std::vector<std::string> ChildNames(const engine::Transform& parent) {
    std::vector<std::string> names;
    for (const engine::Transform* child : parent.children()) names.push_back(child->gameObject().name());
    return names;
}

/// A persistent scene like the game's: the pool holder, the game manager, the play zone, the level manager and,
/// last, a recorder of the flow's events. Pooled player archers and arrows listen to turn changes while out.
class PersistentSceneTest : public SceneTest {
protected:
    void BuildPersistent(int levelCount, int tutorialLevels) {
        Build("Persistent", [&](engine::Scene& s, engine::Transform& root) {
            pools = &s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
            pools->Arrow.Prefab = Probed("Arrow", &log, true);
            pools->Trampoline.Prefab = Probed("Trampoline", &log);
            pools->Player.Prefab = Probed("Player", &log, true);
            pools->Enemy.Prefab = Probed("Enemy", &log);
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy})
                pool->PreloadAmount = 2;

            gameManager = &s.CreateGameObject("GameManager", &root).AddComponent<GameManager>();
            gameManager->Coin = &coin;

            playZone = &s.CreateGameObject("PlayZone", &root).transform();
            levelManager = &s.CreateGameObject("LevelManager", &root).AddComponent<LevelManager>();
            levelManager->levelList = LevelTemplates(levelCount, &log);
            levelManager->playZone = playZone;
            levelManager->tutorialLevels = tutorialLevels;

            s.CreateGameObject("Recorder", &root).AddComponent<BusRecorder>(&log);
        });
        log.clear();  // the pools' own fill is not what the tests look at
    }

    /// Takes an object from a pool and activates it, as the placement and the bows do.
    engine::GameObject& Lend(Pool& pool) {
        engine::GameObject& item = pool.GetItem();
        item.SetActive(true);
        return item;
    }

    std::vector<std::string> log;
    IntVariable coin;
    Pooling* pools = nullptr;
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    engine::Transform* playZone = nullptr;
};

}  // namespace flowtest
