// The merge and shoot hints of the tutorial overlay, built as a level builds it: what a first run and a later run
// show, how the hand moves, when the shoot hint comes and goes, and when the "Tutorial" flag reaches disk.
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/level/TutorialOverlayBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"
#include "game/setup/PlayerRank.h"
#include "game/setup/TutorialManager.h"

namespace {

// Every test steps the scene at this fixed length, so frame counts turn into time at 60 per
// second: 105 frames are 1.75 s.
constexpr float kFrame = 1.0f / 60.0f;

/// Logs the start-button requests while live.
class StartButtonProbe : public engine::Component {
public:
    // The counter belongs to the fixture, and the probe only writes through the pointer, so the
    // counter has to outlive the scene. It counts instead of setting a flag, so a second request
    // can be told from the first.
    explicit StartButtonProbe(int* hidden) : hidden_(hidden) {}
    void OnEnable() override { BusSystem::OnTurnOffStartButton.Add(this, &StartButtonProbe::TurnOffStartButton); }
    void OnDisable() override { BusSystem::OnTurnOffStartButton.Remove(this, &StartButtonProbe::TurnOffStartButton); }

private:
    void TurnOffStartButton() { ++*hidden_; }
    int* hidden_;
};

// Holds what outlasts a level (save folder, store, level data, button count) next to the scene,
// which is rebuilt on each load. Calling LoadLevel twice in one test therefore acts as moving on
// to the next level with the same save.
class TutorialManagerTest : public test::BusCleanTest {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X's in place, so it needs a mutable string,
        // and pattern holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "bowbounce-tutorial-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saveDir = pattern;
        store = std::make_unique<engine::KeyValueStore>(saveDir / "save.db");
        // Prefs is handed a bare pointer and the fixture keeps ownership, so TearDown has to clear
        // it before the store is freed.
        engine::Prefs::SetStore(store.get());
        // The hand's pulse as the game data shapes it: down to the target and back.
        level.tuning.tutorial.yoyoCurve.keys = {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    }

    void TearDown() override {
        // The order matters: the scene goes while the store is still installed, Prefs lets go of
        // the store before it is destroyed, and the folder is removed once no store has its file
        // open.
        scene.reset();
        engine::Prefs::SetStore(nullptr);
        store.reset();
        std::filesystem::remove_all(saveDir);
    }

    /// Loads a level with the overlay, a start button listener standing in for the screens.
    void LoadLevel() {
        // Destroying the old scene first keeps its components from living beside the new ones.
        // Assigning the new scene directly would construct it while the old one still existed.
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        if (beforeOverlay) beforeOverlay(*scene);
        // The probe has to be listening before the overlay is built, or a request raised during
        // the load would go uncounted.
        scene->CreateGameObject("Screens").AddComponent<StartButtonProbe>(&startButtonHidden);
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Level");
            LevelRefs refs;
            refs.level = &level;
            refs.root = &root;
            AddTutorialOverlay(s, refs);
            return root;
        });
    }

    engine::GameObject& Object(const char* name) const {
        engine::GameObject* found = nullptr;
        // Hidden objects are searched too: Scene::Find only sees active ones.
        for (engine::Transform* root : scene->roots()) {
            // Roots are searched in order and the first match wins, so a name the tests look up
            // must be unique in the scene.
            found = FindBelow(*root, name);
            if (found) break;
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Depth first, with the object itself checked before its children; null means that the name is
    // nowhere in this subtree.
    static engine::GameObject* FindBelow(engine::Transform& t, const char* name) {
        if (t.gameObject().name() == name) return &t.gameObject();
        for (engine::Transform* child : t.children())
            if (engine::GameObject* found = FindBelow(*child, name)) return found;
        return nullptr;
    }
    bool Shown(const char* name) const { return Object(name).activeSelf(); }
    engine::Transform& Hand() const { return Object("mergeImage").transform(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }
    // The added half rounds to the nearest frame, as the cast alone would cut a product just under
    // a whole number down by one. Seconds(1.2f) steps 72 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Opens a second store on the same file, so it sees what was written out and not what the
    // first store merely holds in memory. An empty result means the key is absent, which differs
    // from a stored 0.
    std::optional<int> OnDisk(const char* key) const {
        engine::KeyValueStore second(saveDir / "save.db");
        if (!second.HasKey(key)) return std::nullopt;
        return second.GetInt(key, 0);
    }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::KeyValueStore> store;
    LevelData level;
    int startButtonHidden = 0;
    /// Builds what the level finds already on the field (archers, a camera) before the overlay.
    std::function<void(engine::Scene&)> beforeOverlay;
    std::unique_ptr<engine::Scene> scene;
};

struct StoredFlag {
    const char* name;
    std::optional<int> tutorial;  // nothing: never stored
    bool mergeHintPlays;
};

// GoogleTest finds this by argument type and prints the row's name in failure messages instead of
// its raw bytes.
void PrintTo(const StoredFlag& c, std::ostream* os) { *os << c.name; }

class StoredFlagTest : public TutorialManagerTest, public ::testing::WithParamInterface<StoredFlag> {};

TEST_P(StoredFlagTest, MergeHintAndHiddenStartButtonOnlyWhileTheFlagIsZero) {
    const StoredFlag& c = GetParam();
    // The flag has to be stored before the load, because the overlay decides then whether the hint
    // plays. An empty optional leaves the key absent, as on a first run.
    if (c.tutorial) store->SetInt("Tutorial", *c.tutorial);

    LoadLevel();

    EXPECT_EQ(startButtonHidden, c.mergeHintPlays ? 1 : 0);
    EXPECT_EQ(Shown("mergeImage"), c.mergeHintPlays);
    EXPECT_EQ(Shown("mergeTextBackground"), c.mergeHintPlays);
    EXPECT_FALSE(Shown("shootImage"));
    const glm::vec3 handAtLoad = Hand().localPosition();
    // 72 frames fall short of the 105-frame loop timed in the drag test, so a moving hand cannot
    // already be back at its start.
    Seconds(1.2f);
    EXPECT_EQ(Hand().localPosition() != handAtLoad, c.mergeHintPlays) << "the hand moves only while the hint plays";
}

// An absent key counts as 0, and the 7 shows that any non-zero value, not just 1, turns the hint
// off.
INSTANTIATE_TEST_SUITE_P(Flags, StoredFlagTest,
                         ::testing::Values(StoredFlag{"NeverStored", std::nullopt, true},
                                           StoredFlag{"StoredZero", 0, true},
                                           StoredFlag{"StoredOne", 1, false},
                                           StoredFlag{"StoredOtherNonZero", 7, false}),
                         [](const ::testing::TestParamInfo<StoredFlag>& row) { return row.param.name; });

TEST_F(TutorialManagerTest, HandDragsFromTheFirstArcherToTheSecondAtFullSizeAndLoops) {
    // Two rank-1 archers on the field and the camera that films them.
    std::vector<engine::Transform*> archers;
    // The lambda captures this test's locals by reference. That holds because LoadLevel runs it
    // before the test body ends.
    beforeOverlay = [&](engine::Scene& s) {
        engine::GameObject& camera = s.CreateGameObject("MainCamera");
        camera.SetTag("MainCamera");
        // The camera looks down at 45 degrees along x, so archers that differ only in z appear
        // side by side on screen.
        camera.transform().SetPosition({-24.0f, 14.0f, 0.0f});
        camera.transform().LookAt({-10.0f, 0.0f, 0.0f});
        camera.AddComponent<engine::Camera>();
        s.Instantiate([&](engine::Scene& sc) -> engine::GameObject& {
            engine::GameObject& root = sc.CreateGameObject("Pooling");
            auto& pools = root.AddComponent<Pooling>();
            pools.Player.Prefab = [](engine::Scene& p) -> engine::GameObject& {
                engine::GameObject& archer = p.CreateGameObject("Archer");
                archer.AddComponent<PlayerRank>();
                return archer;
            };
            // Two are preloaded to match the two GetItem calls below.
            pools.Player.PreloadAmount = 2;
            for (Pool* other : {&pools.Trampoline, &pools.Arrow, &pools.Enemy}) {
                other->Prefab = [](engine::Scene& p) -> engine::GameObject& { return p.CreateGameObject("Unused"); };
                other->PreloadAmount = 0;
            }
            return root;
        });
        // The order fixes the roles for the checks below: archers[0] stands at z = 0, where the
        // drag begins, and archers[1] at z = -3.5, where it ends.
        for (float z : {0.0f, -3.5f}) {
            engine::GameObject& archer = Pooling::Find(s)->Player.GetItem();
            archer.transform().SetPosition({-10.0f, 0.0f, z});
            archer.SetActive(true);
            archers.push_back(&archer.transform());
        }
    };
    LoadLevel();
    const engine::Camera& camera = *engine::Camera::main();
    // Aims one unit above the archer's position and drops the depth, leaving pixels to compare
    // with the fingertip.
    const auto onScreen = [&](const engine::Transform* archer) {
        return glm::vec2(camera.WorldToScreenPoint(archer->position() + glm::vec3(0.0f, 1.0f, 0.0f)));
    };
    const auto fingertip = [&] {
        const engine::Rect r = Object("mergeImage").GetComponent<engine::RectTransform>()->ScreenRect();
        // FINGERTIP is an offset from the image's centre as a fraction of its size, hence the
        // added half. With a rect at x = 200, 100 wide, an offset of -0.25 would give 200 + 0.25 *
        // 100 = 225.
        return glm::vec2(r.x, r.y) + (glm::vec2(0.5f) + TutorialManager::FINGERTIP) * glm::vec2(r.width, r.height);
    };
    const auto expectAt = [&](glm::vec2 point, const char* when) {
        EXPECT_NEAR(fingertip().x, point.x, 2.0f) << when;
        EXPECT_NEAR(fingertip().y, point.y, 2.0f) << when;
    };
    // Guards the checks below: with the archers closer together, the 2-pixel tolerance could no
    // longer tell one from the other.
    ASSERT_GT(glm::distance(onScreen(archers[0]), onScreen(archers[1])), 100.0f) << "the archers must stand apart";

    float smallest = 1.0f;
    // One loop is 21 frames of press, 60 of drag and 24 after the drop, 105 in all. The checks
    // fall at frame 10 (press), 51 (mid-drag), 86 (just dropped) and 115, which is frame 10 of the
    // second loop.
    for (int frame = 1; frame <= 115; ++frame) {
        Frames(1);
        smallest = std::min(smallest, Hand().localScale().x);
        if (frame == 10) expectAt(onScreen(archers[0]), "pressing the first archer");
        if (frame == 21 + 30) {
            const glm::vec2 half = 0.5f * (onScreen(archers[0]) + onScreen(archers[1]));
            // The tolerance is a fifth of the whole path, so the drag may ease in and out but must
            // be near the middle at half time.
            EXPECT_LT(glm::distance(fingertip(), half), 0.2f * glm::distance(onScreen(archers[0]), onScreen(archers[1])))
                << "half way through the drag";
        }
        if (frame == 21 + 60 + 5) expectAt(onScreen(archers[1]), "dropped on the second archer");
        if (frame == 21 + 60 + 24 + 10) expectAt(onScreen(archers[0]), "the next loop, on the first archer again");
    }
    EXPECT_GE(smallest, TutorialManager::HAND_PRESS_SCALE - 1e-3f) << "the hand keeps its size: a press, not a shrink";
    EXPECT_LT(smallest, 0.95f) << "the press shows";
}

TEST_F(TutorialManagerTest, FirstMergeStopsAndHidesTheHintAndLaterMergesChangeNothing) {
    LoadLevel();
    // Frame 30 lies inside the drag, so the merge interrupts a hand that is really moving.
    Frames(30);

    BusSystem::CallTurnOffMergeTutorial();
    EXPECT_FALSE(Shown("mergeImage"));
    EXPECT_FALSE(Shown("mergeTextBackground"));
    const glm::vec3 handPosition = Hand().localPosition();
    const glm::vec3 handScale = Hand().localScale();
    // A hand still running would be at frame 150, which is frame 45 of the second loop and another
    // point of the drag, so it could not match frame 30 by chance.
    Frames(120);
    EXPECT_EQ(Hand().localPosition(), handPosition) << "the hand kept animating after the merge";
    EXPECT_EQ(Hand().localScale(), handScale) << "a kill must not complete the endless loop";

    BusSystem::CallTurnOffMergeTutorial();
    Frames(1);
    EXPECT_FALSE(Shown("mergeImage"));
    EXPECT_FALSE(Shown("mergeTextBackground"));
    EXPECT_FALSE(Shown("shootImage"));
    EXPECT_EQ(startButtonHidden, 1) << "only the load hides the start button";
    EXPECT_EQ(OnDisk("Tutorial"), std::nullopt) << "the flag is written at the battle start, not at the merge";
}

TEST_F(TutorialManagerTest, BattleStartStoresAndFlushesTheFlagAtOnce) {
    LoadLevel();
    BusSystem::CallTurnOffMergeTutorial();

    BusSystem::CallNewLevelStart();

    // The first store is still open here, so a value waiting for its destructor to write it would
    // not be found.
    EXPECT_EQ(OnDisk("Tutorial"), 1) << "a killed app must not lose the flag";
    LoadLevel();  // the next level's overlay reads it
    EXPECT_FALSE(Shown("mergeImage"));
    EXPECT_EQ(startButtonHidden, 1) << "the second load must leave the start button alone";
}

TEST_F(TutorialManagerTest, ShootHintComesFourSecondsAfterStartEvenAfterAnEarlyShotAndStaysUntilTheNextShot) {
    LoadLevel();
    BusSystem::CallNewLevelStart();

    // 60 frames here, then 173 and 7, make 240 frames, exactly 4 s, with the check before the last
    // 7 at 233 frames.
    Seconds(1.0f);
    BusSystem::CallPlayersTakeShoot({5, 5, 0});
    Frames(173);  // 3.88 s after the start
    EXPECT_FALSE(Shown("shootImage"));
    Frames(7);  // 4.0 s
    EXPECT_TRUE(Shown("shootImage")) << "an early shot must not cancel the hint";

    Seconds(5.0f);
    EXPECT_TRUE(Shown("shootImage")) << "the hint stays until the player shoots";
    BusSystem::CallPlayersTakeShoot({5, 5, 0});
    EXPECT_FALSE(Shown("shootImage"));
    // Longer than the 4 s delay, so a timer armed again by the shot would have brought the hint
    // back by now.
    Seconds(5.0f);
    EXPECT_FALSE(Shown("shootImage")) << "one battle start shows the hint once";
}

TEST_F(TutorialManagerTest, NoOverlayImageTakesTaps) {
    LoadLevel();
    std::vector<engine::Image*> images;
    Object("TutorialOverlay").GetComponentsInChildren(images, true);
    // The shoot image is hidden at load, so the search must include inactive objects to reach
    // three. The count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(images.size(), 3u);
    for (engine::Image* image : images) EXPECT_FALSE(image->raycastTarget()) << image->gameObject().name();
    std::vector<engine::Text*> texts;
    Object("TutorialOverlay").GetComponentsInChildren(texts, true);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text(), "Drag to merge");
    EXPECT_FALSE(texts[0]->raycastTarget());
}

}  // namespace
