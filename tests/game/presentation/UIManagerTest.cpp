// The screen controller through a level: the labels before the first frame, the setup and battle screens, the
// turn label's timing, the win and loss screens with their rewards, the flying coins, and continuing.
#include <initializer_list>
#include <ostream>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Pooling.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Coin.h"
#include "game/presentation/UIManager.h"

namespace {

using Strings = std::vector<std::string>;

// The two points lie (600, 1300) apart, so a coin still at its start can't pass for one that has
// arrived. Draws of up to 200 each way from the container keep a coin's centre within x 100 to 500
// and y 300 to 700, far below the counter.
constexpr glm::vec2 kContainerAt{300.0f, 500.0f};
constexpr glm::vec2 kCounterAt{900.0f, 1800.0f};

/// Logs the raises the screens make or care about, one line each.
class ScreenBusLog : public engine::Component {
public:
    // The log belongs to the fixture and is borrowed here, so it must stay alive as long as this
    // component is subscribed. Lines go in by the order in which this listener hears the raises,
    // and the tests compare whole lists, so one extra raise fails them.
    explicit ScreenBusLog(Strings* log) : log_(log) {}
    // Subscribing on enable puts this listener behind the components enabled before it, which
    // decides the order the log shows.
    void OnEnable() override {
        BusSystem::OnNewLevelStart.Add(this, &ScreenBusLog::NewLevelStart);
        BusSystem::OnNewLevelLoad.Add(this, &ScreenBusLog::NewLevelLoad);
        BusSystem::OnSoundPlay.Add(this, &ScreenBusLog::SoundPlay);
        BusSystem::OnAddCoin.Add(this, &ScreenBusLog::AddCoin);
        BusSystem::OnPlayerAmountChange.Add(this, &ScreenBusLog::PlayerAmountChange);
        BusSystem::OnEnemyAmountChange.Add(this, &ScreenBusLog::EnemyAmountChange);
    }
    // Must mirror OnEnable event for event: the bus events are static, and one left out would
    // still point at this component after its scene is gone.
    void OnDisable() override {
        BusSystem::OnNewLevelStart.Remove(this, &ScreenBusLog::NewLevelStart);
        BusSystem::OnNewLevelLoad.Remove(this, &ScreenBusLog::NewLevelLoad);
        BusSystem::OnSoundPlay.Remove(this, &ScreenBusLog::SoundPlay);
        BusSystem::OnAddCoin.Remove(this, &ScreenBusLog::AddCoin);
        BusSystem::OnPlayerAmountChange.Remove(this, &ScreenBusLog::PlayerAmountChange);
        BusSystem::OnEnemyAmountChange.Remove(this, &ScreenBusLog::EnemyAmountChange);
    }

private:
    void NewLevelStart() { log_->push_back("NewLevelStart"); }
    void NewLevelLoad() { log_->push_back("NewLevelLoad"); }
    // Starting from a std::string makes + a concatenation even where ToString gives a plain C
    // string. A win's sound reads "SoundPlay Win".
    void SoundPlay(SoundEffects effect) { log_->push_back(std::string("SoundPlay ") + ToString(effect)); }
    void AddCoin(int value) { log_->push_back("AddCoin " + std::to_string(value)); }
    void PlayerAmountChange() { log_->push_back("PlayerAmountChange"); }
    void EnemyAmountChange() { log_->push_back("EnemyAmountChange"); }
    Strings* log_;
};

// The lambda copies the pointer, not the characters, so pass a string literal or other text that
// outlives the template.
engine::Template Plain(const char* name) {
    return [name](engine::Scene& scene) -> engine::GameObject& { return scene.CreateGameObject(name); };
}

/// A rectangle at a screen point: outside any canvas, anchors at (0, 0) make its position the point itself.
engine::RectTransform& PlaceRect(engine::GameObject& object, glm::vec2 at) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetAnchoredPosition(at);
    return rect;
}

// Each call of the returned template makes a new coin. Being centred in its parent, a coin made
// under the container starts at the container's own point, which the scatter test checks.
engine::Template CoinTemplate() {
    return [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& coin = scene.CreateGameObject("Coin");
        coin.AddComponent<engine::RectTransform>();  // centred in its parent
        coin.AddComponent<Coin>();
        return coin;
    };
}

/// The persistent pieces a screen controller talks to (pools, game manager) and the controller with plain
/// stand-ins for its panels and labels. Every group starts in the state a load must undo.
class ScreenControllerTest : public flowtest::SceneTest {
protected:
    void Open(int currentLevel = 0) {
        // The saved level goes into the store before Build, so the game manager finds it when it
        // reads its level. The index counts from 0 and the label from 1: Open(4) leads to "Level
        // 5". Callers still need one frame after Open for the first load to switch the screens and
        // write the label.
        store->SetInt("CurrentLevel", currentLevel);
        Build("Game", [&](engine::Scene& s, engine::Transform& root) {
            pools = &s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
            // Nothing is preloaded, so the player counter shows just the items a test takes out
            // and activates. One bare prefab serves the four pools, since these tests look at
            // counts and not at what the items are.
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) {
                pool->Prefab = Plain("Pooled");
                pool->PreloadAmount = 0;
            }
            game = &s.CreateGameObject("GameManager", &root).AddComponent<GameManager>();
            // The game manager and the screen controller share this one variable, which is also
            // where the tests read the balance after a reward.
            game->Coin = &coin;
            ui = &s.CreateGameObject("UIManager", &root).AddComponent<UIManager>();
            Wire(s, root);
            // Keep this after the UIManager: the expected order in the start test relies on the
            // log subscribing later than the screens.
            s.CreateGameObject("Log", &root).AddComponent<ScreenBusLog>(&log);
        });
    }

    // PreGame starts hidden while InGame and EndGame start shown, the reverse of what the first
    // load leaves. A load that did nothing would therefore fail the first-frame test instead of
    // passing by luck.
    void Wire(engine::Scene& s, engine::Transform& root) {
        auto object = [&](const char* name, engine::Transform& parent, bool active) {
            engine::GameObject& o = s.CreateGameObject(name, &parent);
            o.SetActive(active);
            return &o;
        };
        auto text = [&](const char* name, engine::Transform& parent) {
            return &s.CreateGameObject(name, &parent).AddComponent<engine::Text>();
        };
        ui->MainMenuPanel = object("MainMenuPanel", root, true);
        ui->StartButton = object("StartButton", ui->MainMenuPanel->transform(), true);
        ui->PreGame = object("PreGame", root, false);
        ui->InGame = object("InGame", root, true);
        ui->EndGame = object("EndGame", root, true);
        ui->WinPanel = object("WinPanel", root, false);
        // The button is active in its own right though its panel is hidden, so a win has to turn
        // it off before the one-second wait can bring it back.
        ui->ContinueButton = object("ContinueButton", ui->WinPanel->transform(), true);
        ui->LosePanel = object("LosePanel", root, false);
        ui->TurnTextMesh = text("TurnText", ui->InGame->transform());
        // Hidden inside a shown InGame, so the label seen after StartLevel was turned on by the
        // start itself.
        ui->TurnTextMesh->gameObject().SetActive(false);
        ui->PlayerAmountText = text("PlayerAmountText", ui->InGame->transform());
        ui->EnemyAmountText = text("EnemyAmountText", ui->InGame->transform());
        ui->LevelNumber = text("LevelNumber", root);
        ui->WinEarnedCoin = text("WinEarnedCoin", ui->WinPanel->transform());
        ui->LoseEarnedCoin = text("LoseEarnedCoin", ui->LosePanel->transform());

        engine::GameObject& counter = s.CreateGameObject("CoinTextMesh", &root);
        // This rectangle is the goal of the coin flights; the scatter test measures the last
        // distance to this point.
        PlaceRect(counter, kCounterAt);
        ui->CoinTextMesh = &counter.AddComponent<engine::Text>();
        ui->CoinContainer = &PlaceRect(s.CreateGameObject("CoinContainer", &root), kContainerAt);
        ui->CoinPrefab = CoinTemplate();

        ui->Coin = &coin;
        // The controller holds pointers to the counter and the price table, so a test changes the
        // reward by setting archerLevel.Value before the level ends.
        ui->ArcherLevel = &archerLevel;
        ui->Prices = &economy;
    }

    // A coin is a child of the container until its object is destroyed, so this counts coins that
    // have not yet gone, including those still waiting out their delay.
    int FlyingCoins() const { return ui->CoinContainer->transform().childCount(); }
    // Reads the object's own flag, not its parents': ContinueButton can count as shown inside a
    // hidden WinPanel.
    bool Shown(const engine::GameObject* o) const { return o->activeSelf(); }
    bool TurnLabelShown() const { return ui->TurnTextMesh->gameObject().activeSelf(); }

    Strings log;
    IntVariable coin;
    // With the counter at 1 a win pays 20 × 1 + 10 = 30 and a loss 10 × 1 = 10.
    IntVariable archerLevel{1};
    /// The shipped rewards: a win pays 20 × the archer counter + 10, a loss 10 × it.
    Economy economy{{0, 10}, {30, 20}, {10, 20}, {0, 10}};
    // Null until Open has run; the objects belong to the scene.
    Pooling* pools = nullptr;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(ScreenControllerTest, FirstFrameShowsLevelOneAndTheSetupScreen) {
    Open();
    EXPECT_EQ(ui->LevelNumber->text(), "") << "labels are written before the first frame, not at creation";
    Frames(1);

    EXPECT_EQ(ui->LevelNumber->text(), "Level 1");
    // The game manager's first load switched the screens.
    EXPECT_TRUE(Shown(ui->PreGame));
    EXPECT_FALSE(Shown(ui->InGame));
    EXPECT_FALSE(Shown(ui->EndGame));
    EXPECT_TRUE(Shown(ui->MainMenuPanel));
}

TEST_F(ScreenControllerTest, StartAnnouncesTheLevelThenSwitchesToTheBattleScreenWithBothCounters) {
    Open();
    Frames(1);
    // With empty pools these two are the whole army that the recount at the start can find. The
    // log is cleared afterwards, so that what the first load raised stays out of the comparison.
    for (int i = 0; i < 2; ++i) pools->Player.GetItem().SetActive(true);
    log.clear();

    ui->StartLevel();
    // The counts are raised from inside the start's raise, so the log (subscribed after the screens) hears them
    // first.
    EXPECT_EQ(log, (Strings{"PlayerAmountChange", "EnemyAmountChange", "NewLevelStart"}));
    EXPECT_FALSE(Shown(ui->MainMenuPanel));
    EXPECT_FALSE(Shown(ui->PreGame));
    EXPECT_TRUE(Shown(ui->InGame));
    EXPECT_FALSE(Shown(ui->EndGame));
    EXPECT_TRUE(TurnLabelShown());
    EXPECT_EQ(ui->PlayerAmountText->text(), "2");

    // The enemy count travels in the raise: the label shows 4 although this test takes no enemy
    // from the pool.
    BusSystem::CallReloadEnemyAmount(4);
    EXPECT_EQ(ui->EnemyAmountText->text(), "4") << "the enemy counter shows what the level reports";
    pools->Player.GetItem().SetActive(true);
    // This raise carries no number, so the controller has to count the pool itself: 2 active items
    // plus the new one make 3.
    BusSystem::CallPlayerAmountChange();
    EXPECT_EQ(ui->PlayerAmountText->text(), "3") << "the player counter recounts the pool on every change";
}

TEST_F(ScreenControllerTest, MergeTutorialHidesTheStartButtonUntilTheFirstMerge) {
    Open();
    Frames(1);
    // Wire leaves the button active, so it can be hidden by this raise alone and shown again by
    // the next one alone.
    BusSystem::CallTurnOffStartButton();
    EXPECT_FALSE(Shown(ui->StartButton));
    BusSystem::CallTurnOffMergeTutorial();
    EXPECT_TRUE(Shown(ui->StartButton));
}

TEST_F(ScreenControllerTest, YourTurnAppearsOneSecondAfterThePlayersTurnIsSignalled) {
    Open();
    Frames(1);
    BusSystem::CallTurnPlayerUI();
    // 59 frames of 1/60 s come to about 0.98 s, just short of the delay; the sixtieth completes
    // the second.
    Frames(59);
    EXPECT_EQ(ui->TurnTextMesh->text(), "");
    Frames(1);
    EXPECT_EQ(ui->TurnTextMesh->text(), "Your Turn");
}

TEST_F(ScreenControllerTest, TheReleaseOfAVolleyClearsYourTurnAndDropsOneStillWaiting) {
    Open();
    Frames(1);
    BusSystem::CallTurnPlayerUI();
    Frames(60);
    ASSERT_EQ(ui->TurnTextMesh->text(), "Your Turn");
    // The text is checked with no frame in between, so the clearing has to happen inside the
    // raise.
    BusSystem::CallPlayersTakeShoot({0.0f, 5.0f, 10.0f});
    EXPECT_EQ(ui->TurnTextMesh->text(), "") << "the arrows fly in nobody's turn";

    BusSystem::CallTurnPlayerUI();
    // The release comes halfway through the wait. Another 60 frames take the request to 90, well
    // past the 60 at which it would have shown.
    Frames(30);
    BusSystem::CallPlayersTakeShoot({0.0f, 5.0f, 10.0f});
    Frames(60);
    EXPECT_EQ(ui->TurnTextMesh->text(), "") << "a Your Turn asked before the release never shows";
}

struct CameraReadyCase {
    const char* name;
    TurnType lastTurn;
    // Text expected one second after the camera is ready; an empty string means that the label
    // stays blank.
    const char* label;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure would print the row's raw bytes.
void PrintTo(const CameraReadyCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class CameraReadyTest : public ScreenControllerTest, public ::testing::WithParamInterface<CameraReadyCase> {};

TEST_P(CameraReadyTest, ShowsYourTurnOnlyWhenTheLastAnnouncedTurnIsThePlayers) {
    Open();
    Frames(1);
    // The order matters: CallCameraReady carries no turn, so the controller has to remember the
    // one announced before it.
    BusSystem::CallTurnTypeChange(GetParam().lastTurn);
    BusSystem::CallCameraReady();
    Frames(60);
    EXPECT_EQ(ui->TurnTextMesh->text(), GetParam().label);
}

// The last argument turns a row's name into the test's suffix, so names must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Turns, CameraReadyTest,
                         ::testing::Values(CameraReadyCase{"None", TurnType::None, ""},
                                           CameraReadyCase{"Player", TurnType::Player, "Your Turn"},
                                           CameraReadyCase{"Enemy", TurnType::Enemy, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ScreenControllerTest, EveryTurnChangeClearsTheLabelAndDropsAYourTurnStillWaiting) {
    Open();
    Frames(1);
    BusSystem::CallTurnPlayerUI();
    Frames(60);
    ASSERT_EQ(ui->TurnTextMesh->text(), "Your Turn");
    BusSystem::CallTurnTypeChange(TurnType::Player);
    EXPECT_EQ(ui->TurnTextMesh->text(), "") << "even a change to the player's own turn clears the label";

    BusSystem::CallCameraReady();
    // Timeline in frames: camera ready at 0, enemy's turn at 30, check at 90. The label was due at
    // 60.
    Frames(30);
    // The player shot quickly: the arrow lands before the label was due.
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    Frames(60);
    EXPECT_EQ(ui->TurnTextMesh->text(), "") << "a stale \"Your Turn\" showed during the enemy's turn";
}

TEST_F(ScreenControllerTest, WinShowsThePanelPaysThirtyAndFliesTenCoinsThatLandWithinOneAndAHalfSeconds) {
    Open();
    Frames(1);
    ui->StartLevel();
    log.clear();

    // Everything up to the next Frames call happens inside this raise: panel, sound, payment, both
    // labels and the ten coins. The reward of 30 over ten coins is 3 a coin.
    BusSystem::CallLevelDone(true);
    EXPECT_TRUE(Shown(ui->WinPanel));
    EXPECT_FALSE(Shown(ui->LosePanel));
    EXPECT_FALSE(TurnLabelShown());
    EXPECT_EQ(log, (Strings{"SoundPlay Win", "AddCoin 30"}));
    EXPECT_EQ(ui->WinEarnedCoin->text(), "+30");
    // Both panels' labels get the sum, including the one on the hidden LosePanel.
    EXPECT_EQ(ui->LoseEarnedCoin->text(), "+30");
    EXPECT_EQ(coin.Value, 30);
    EXPECT_NE(ui->CoinTextMesh->text(), "30") << "the balance is final, but the counter waits for the coins";
    EXPECT_EQ(FlyingCoins(), 10);
    EXPECT_FALSE(Shown(ui->ContinueButton));

    // A coin waits up to 0.5 s, scatters for 0.5 s and flies for 0.5 s, so it lands between 1.0
    // and 1.5 s after the win. Frame 59 is before the earliest landing.
    Frames(59);
    EXPECT_FALSE(Shown(ui->ContinueButton));
    EXPECT_EQ(FlyingCoins(), 10) << "no coin lands in under a second";
    Frames(1);
    EXPECT_TRUE(Shown(ui->ContinueButton)) << "the continue button comes back 1 s after the win";
    // The counter counts up as the coins land: never down, three coins of a 30-coin reward one by one.
    int shown = 0;
    // 31 more frames bring the total to 91, about 1.52 s, just past the latest landing.
    for (int frame = 0; frame < 31; ++frame) {
        Frames(1);
        const std::string label = ui->CoinTextMesh->text();
        // The label can still be empty before the first landing, and std::stoi throws on an empty
        // string.
        const int now = label.empty() ? 0 : std::stoi(label);
        EXPECT_GE(now, shown) << "frame " << frame;
        // A multiple of 3 rather than a step of exactly 3, since several coins may land in the
        // same frame.
        EXPECT_EQ(now % 3, 0) << "each landing coin adds its tenth of the reward";
        shown = now;
    }
    EXPECT_EQ(FlyingCoins(), 0) << "every coin destroys itself by 1.5 s";
    EXPECT_EQ(ui->CoinTextMesh->text(), "30") << "the last coin shows the whole balance";
}

TEST_F(ScreenControllerTest, LossShowsTheLosePanelPaysAndNeitherFliesCoinsNorTouchesTheContinueButton) {
    // A loss at counter 3 pays 10 × 3 = 30. The win formula would give 70, so the sum also shows
    // which formula was used.
    archerLevel.Value = 3;
    Open();
    Frames(1);
    ui->StartLevel();
    log.clear();

    BusSystem::CallLevelDone(false);
    EXPECT_TRUE(Shown(ui->LosePanel));
    EXPECT_FALSE(Shown(ui->WinPanel));
    EXPECT_FALSE(TurnLabelShown());
    EXPECT_EQ(log, (Strings{"SoundPlay Lose", "AddCoin 30"}));
    EXPECT_EQ(ui->LoseEarnedCoin->text(), "+30");
    EXPECT_EQ(coin.Value, 30);
    EXPECT_EQ(FlyingCoins(), 0);
    // Ten frames past the moment a win would bring the button back, so a delayed effect borrowed
    // from the win path would show up too.
    Frames(70);
    EXPECT_TRUE(Shown(ui->ContinueButton));
    EXPECT_EQ(FlyingCoins(), 0);
}

struct RewardCase {
    const char* name;
    bool isWin;
    int archerLevel;
    int reward;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardTest : public ScreenControllerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, RewardFollowsTheArcherPurchaseCounter) {
    const RewardCase& c = GetParam();
    archerLevel.Value = c.archerLevel;
    // A balance other than zero tells adding from overwriting: the first row must end at 7 + 30 =
    // 37.
    coin.Value = 7;
    Open();
    Frames(1);
    BusSystem::CallLevelDone(c.isWin);
    EXPECT_EQ(coin.Value, 7 + c.reward);
    EXPECT_EQ(ui->WinEarnedCoin->text(), "+" + std::to_string(c.reward));
}

// Counters 1 and 5 give two points for each formula, which pins both factor and constant: 20 × 5 +
// 10 = 110 for a win, 10 × 5 = 50 for a loss.
INSTANTIATE_TEST_SUITE_P(Rewards, RewardTest,
                         ::testing::Values(RewardCase{"WinAtLevel1", true, 1, 30},
                                           RewardCase{"LossAtLevel1", false, 1, 10},
                                           RewardCase{"WinAtLevel5", true, 5, 110},
                                           RewardCase{"LossAtLevel5", false, 5, 50}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ScreenControllerTest, ContinueAfterAWinFromLevelFourReturnsToTheMenuAndShowsLevelSix) {
    Open(4);
    Frames(1);
    ASSERT_EQ(ui->LevelNumber->text(), "Level 5");
    ui->StartLevel();
    BusSystem::CallLevelDone(true);
    // The win itself moves the index from 4 to 5; continuing then loads that level, whose label is
    // one higher, "Level 6".
    ASSERT_EQ(game->CurrentLevel, 5);
    // Lets the second pass after which the continue button is back, the state in which a player
    // could press it.
    Frames(60);
    log.clear();

    ui->LevelEndContinue();
    EXPECT_EQ(log, Strings{"NewLevelLoad"});
    EXPECT_FALSE(Shown(ui->WinPanel));
    EXPECT_FALSE(Shown(ui->LosePanel));
    EXPECT_TRUE(Shown(ui->MainMenuPanel));
    EXPECT_TRUE(Shown(ui->PreGame));
    EXPECT_FALSE(Shown(ui->InGame));
    EXPECT_EQ(ui->LevelNumber->text(), "Level 6");
}

TEST_F(ScreenControllerTest, CoinsScatterOnTheScreenBelowTheWinTitleAndRiseToTheCounterBesideIt) {
    Open();
    Frames(1);
    // A title just above the container, and the container near the screen's left edge.
    engine::GameObject& title = scene->CreateGameObject("WinTitle");
    // Wire leaves WinTitle unset, so the other tests here run the coins without a ceiling.
    ui->WinTitle = &PlaceRect(title, {0.0f, kContainerAt.y + 120.0f});
    // With the centre at x = 60, a draw of −200 taken as it is would put a coin at −140, so the
    // scatter has to be held on the screen.
    ui->CoinContainer->SetAnchoredPosition({60.0f, kContainerAt.y});
    // Screen y grows upward: y is the title's lower edge, and a coin's upper edge is its y plus
    // its height.
    const float ceiling = ui->WinTitle->ScreenRect().y;
    // The draws are not seeded here; forty coins spread them widely enough to try the edges.
    for (int i = 0; i < 40; ++i) ui->SpawnCoin();
    // Every frame of the flight: on the screen, and below the title except on the way up under the counter.
    engine::TweenManager& tweens = engine::TweenManager::Of(*scene);
    // At most 90 steps, 1.5 s, the longest a coin can live; the loop ends sooner once the
    // container is empty.
    for (int frame = 0; frame < 90 && ui->CoinContainer->transform().childCount() > 0; ++frame) {
        tweens.Advance(1.0f / 60.0f);
        for (int i = 0; i < ui->CoinContainer->transform().childCount(); ++i) {
            engine::GameObject& flying = ui->CoinContainer->transform().GetChild(i)->gameObject();
            const engine::Rect r = flying.GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0.0f) << "coin " << i << " sprays off the left edge at frame " << frame;
            // Within half a pixel of the counter's x a coin is on its final rise, which has to
            // pass the title's height because the counter sits at y = 1800.
            const bool underCounter = std::abs(flying.transform().position().x - kCounterAt.x) < 0.5f;
            EXPECT_TRUE(underCounter || r.y + r.height <= ceiling + 0.01f)
                << "coin " << i << " flies into the title at frame " << frame;
        }
    }
}

TEST_F(ScreenControllerTest, CoinScattersByItsDrawsInOrderThenFallsIntoTheCounterAndDestroysItself) {
    Open();
    Frames(1);
    // The test draws the same three numbers first, then seeds again so that SpawnCoin repeats
    // them. This holds while SpawnCoin draws x, y and delay in this order and from these ranges,
    // integers for the scatter and a float for the delay; another draw before or between them
    // would shift the rest.
    engine::Random::Seed(42);
    const float a = static_cast<float>(engine::Random::Range(-200, 200));
    const float b = static_cast<float>(engine::Random::Range(-200, 200));
    const float delay = engine::Random::Range(0.0f, 0.5f);
    engine::Random::Seed(42);

    ui->SpawnCoin();
    ASSERT_EQ(FlyingCoins(), 1);
    engine::Transform& flying = *ui->CoinContainer->transform().GetChild(0);
    EXPECT_EQ(flying.position(), glm::vec3(kContainerAt, 0.0f)) << "a coin starts where the container is";

    engine::TweenManager& tweens = engine::TweenManager::Of(*scene);
    // The delay plus the half-second scatter: the coin is now at its scattered point and about to
    // leave for the counter.
    tweens.Advance(delay + 0.5f);
    const glm::vec3 scattered = flying.position();
    EXPECT_NEAR(scattered.x, kContainerAt.x + a, 0.01f);
    EXPECT_NEAR(scattered.y, kContainerAt.y + b, 0.01f);
    // Stops 0.0001 s before the flight ends, while the coin still exists and its position can be
    // read.
    tweens.Advance(0.4999f);
    EXPECT_NEAR(glm::distance(flying.position(), glm::vec3(kCounterAt, 0.0f)), 0.0f, 2.0f);

    // Steps past the end of the flight; the frame after it lets the coin's destruction take effect
    // before the count.
    tweens.Advance(0.01f);
    Frames(1);
    EXPECT_EQ(FlyingCoins(), 0);
}

}  // namespace
