// The shop of the setup screen: prices, the balance and capacity checks, what a sale announces and in which
// order, silent refusals, and the dimming of the buy buttons.
#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Pooling.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/presentation/UIManager.h"

namespace {

using Strings = std::vector<std::string>;

/// Stands in for the placement: on a sold archer it lends one from the Player pool, on a sold trampoline it counts
/// one more (clamped to 15), and it logs what the shop's shared variables hold at that moment.
class PlacementStandIn : public engine::Component {
public:
    // All the pointers are borrowed from the fixture, and the shop is given the same variables, so
    // the log shows the values the shop is working with.
    PlacementStandIn(Strings* log, IntVariable* coin, IntVariable* archerLevel, IntVariable* trampolineLevel,
                     IntVariable* trampolineAmount)
        : log_(log), coin_(coin), archerLevel_(archerLevel), trampolineLevel_(trampolineLevel),
          trampolineAmount_(trampolineAmount) {}

    void OnEnable() override {
        BusSystem::OnBuyArcher.Add(this, &PlacementStandIn::BuyArcher);
        BusSystem::OnBuyTrampoline.Add(this, &PlacementStandIn::BuyTrampoline);
        BusSystem::OnSetCoins.Add(this, &PlacementStandIn::SetCoins);
        BusSystem::OnSoundPlay.Add(this, &PlacementStandIn::SoundPlay);
    }
    // Mirrors OnEnable one for one. The events are static, so a handler left registered would be
    // called on a component that is disabled or gone.
    void OnDisable() override {
        BusSystem::OnBuyArcher.Remove(this, &PlacementStandIn::BuyArcher);
        BusSystem::OnBuyTrampoline.Remove(this, &PlacementStandIn::BuyTrampoline);
        BusSystem::OnSetCoins.Remove(this, &PlacementStandIn::SetCoins);
        BusSystem::OnSoundPlay.Remove(this, &PlacementStandIn::SoundPlay);
    }

private:
    // Writes the level and the balance before doing anything else. That is how a test can tell
    // that a sale is announced with the old level and before the coins are taken.
    void BuyArcher() {
        log_->push_back("BuyArcher at level " + std::to_string(archerLevel_->Value) + " with " +
                        std::to_string(coin_->Value));
        // Activating the lent object is what raises Player.ActiveCount(), the number of archers
        // the tests count on the field.
        Pooling::Find(scene())->Player.GetItem().SetActive(true);
    }
    void BuyTrampoline() {
        log_->push_back("BuyTrampoline at level " + std::to_string(trampolineLevel_->Value) + " with " +
                        std::to_string(coin_->Value));
        // 14 becomes 15, and 15 stays 15.
        trampolineAmount_->Value = std::min(trampolineAmount_->Value + 1, 15);
    }
    // Logs the balance at the time of the event, so an announcement made before the payment would
    // show the old amount.
    void SetCoins() { log_->push_back("SetCoins " + std::to_string(coin_->Value)); }
    void SoundPlay(SoundEffects effect) { log_->push_back(std::string("SoundPlay ") + ToString(effect)); }

    Strings* log_;
    IntVariable* coin_;
    IntVariable* archerLevel_;
    IntVariable* trampolineLevel_;
    IntVariable* trampolineAmount_;
};

// An empty object is enough for the pools here, since the tests only count the active ones.
engine::Template Plain() {
    return [](engine::Scene& scene) -> engine::GameObject& { return scene.CreateGameObject("Pooled"); };
}

/// A setup screen: the pools, the game manager, the screen controller with its shop labels and buttons, and the
/// placement stand-in, with `archers` archers already on the field.
class ShopTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Haptics::ResetForTests();
    }

    // Builds the screen, fields the archers and runs one frame. Most tests set the coins, levels
    // and trampoline amount before calling it, so that the first frame already labels and dims for
    // them.
    void Open(int archers) {
        Build("Game", [&](engine::Scene& s, engine::Transform& root) {
            pools = &s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) {
                pool->Prefab = Plain();
                // With nothing preloaded, the pool holds just the archers that this function and
                // the sales take from it.
                pool->PreloadAmount = 0;
            }
            s.CreateGameObject("GameManager", &root).AddComponent<GameManager>().Coin = &coin;
            ui = &s.CreateGameObject("UIManager", &root).AddComponent<UIManager>();
            ui->BuyArcherButton = &s.CreateGameObject("BuyArcherButton", &root).AddComponent<engine::Image>();
            ui->BuyTrampolineButton = &s.CreateGameObject("BuyTrampolineButton", &root).AddComponent<engine::Image>();
            ui->ArcherCostText = &s.CreateGameObject("ArcherCostText", &root).AddComponent<engine::Text>();
            ui->TrampolineCostText = &s.CreateGameObject("TrampolineCostText", &root).AddComponent<engine::Text>();
            ui->CoinTextMesh = &s.CreateGameObject("CoinTextMesh", &root).AddComponent<engine::Text>();
            ui->Coin = &coin;
            ui->ArcherLevel = &archerLevel;
            ui->TrampolineLevel = &trampolineLevel;
            ui->TrampolineAmount = &trampolineAmount;
            s.CreateGameObject("Placement", &root)
                .AddComponent<PlacementStandIn>(&log, &coin, &archerLevel, &trampolineLevel, &trampolineAmount);
        });
        for (int i = 0; i < archers; ++i) pools->Player.GetItem().SetActive(true);
        Frames(1);
        // Drops whatever was announced while the screen started, so that the log holds only what
        // the test itself causes.
        log.clear();
    }

    float ArcherAlpha() const { return ui->BuyArcherButton->color().a; }
    float TrampolineAlpha() const { return ui->BuyTrampolineButton->color().a; }

    Strings log;
    IntVariable coin;
    // At level 1 an archer costs 10 and a trampoline 50. The expected numbers in the tables below
    // fit 10 more per archer level and 20 more per trampoline level.
    IntVariable archerLevel{1};
    IntVariable trampolineLevel{1};
    IntVariable trampolineAmount{3};
    Pooling* pools = nullptr;
    UIManager* ui = nullptr;
};

// `coin`, `level` and `trampolines` are set before the sale, with `level` belonging to the item
// sold. The fields ending in After are expected once it is done.
struct Sale {
    const char* name;
    bool archer;
    int coin;
    int level;
    int trampolines;
    int coinAfter;
    const char* priceAfter;
    float alphaAfter;  // of the button that sold
};

void PrintTo(const Sale& c, std::ostream* os) { *os << c.name; }

class SaleTest : public ShopTest, public ::testing::WithParamInterface<Sale> {};

TEST_P(SaleTest, AnnouncesBeforePayingThenRelabelsSoundsPulsesAndRedims) {
    const Sale& c = GetParam();
    coin.Value = c.coin;
    (c.archer ? archerLevel : trampolineLevel).Value = c.level;
    trampolineAmount.Value = c.trampolines;
    Open(2);
    // The pulse counter is static and keeps running, so the tests compare against a count taken
    // just before the purchase.
    const int pulses = engine::Haptics::AcceptedPulses();

    if (c.archer) ui->BuyArcher(); else ui->BuyTrampoline();

    const std::string sold = c.archer ? "BuyArcher" : "BuyTrampoline";
    // The whole log is compared, so a missing, extra or misplaced event fails. For the first row
    // it reads "BuyArcher at level 1 with 100", "SetCoins 90", "SoundPlay Buy".
    EXPECT_EQ(log, (Strings{sold + " at level " + std::to_string(c.level) + " with " + std::to_string(c.coin),
                            "SetCoins " + std::to_string(c.coinAfter), "SoundPlay Buy"}));
    EXPECT_EQ(coin.Value, c.coinAfter);
    EXPECT_EQ((c.archer ? archerLevel : trampolineLevel).Value, c.level + 1);
    EXPECT_EQ((c.archer ? ui->ArcherCostText : ui->TrampolineCostText)->text(), c.priceAfter);
    EXPECT_EQ(ui->CoinTextMesh->text(), std::to_string(c.coinAfter));
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), pulses + 1);
    EXPECT_FLOAT_EQ(c.archer ? ArcherAlpha() : TrampolineAlpha(), c.alphaAfter);
}

// The third archer level costs 30, so 100 leaves 70 and the label moves on to 40. The fifth
// trampoline level costs 130, so 500 leaves 370 and the next price is 150. Paying the exact
// balance is allowed, but the 0 coins left cannot buy again, so the button dims to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shop, SaleTest,
    ::testing::Values(Sale{"ArcherAtLevel1", true, 100, 1, 3, 90, "Buy 20", 1.0f},
                      Sale{"ArcherAtLevel3", true, 100, 3, 3, 70, "Buy 40", 1.0f},
                      Sale{"ArcherForTheExactBalance", true, 10, 1, 3, 0, "Buy 20", 0.5f},
                      Sale{"TrampolineForTheExactBalance", false, 50, 1, 3, 0, "Buy 70", 0.5f},
                      Sale{"FifteenthTrampoline", false, 500, 5, 14, 370, "Buy 150", 1.0f}),
    [](const auto& row) { return std::string(row.param.name); });

// The levels stay at 1 in these cases, so the prices to miss are 10 and 50.
struct Refusal {
    const char* name;
    bool archer;
    int coin;
    int archers;
    int trampolines;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public ShopTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, RefusedPurchaseIsSilentAndChangesNothing) {
    const Refusal& c = GetParam();
    coin.Value = c.coin;
    trampolineAmount.Value = c.trampolines;
    Open(c.archers);
    const int pulses = engine::Haptics::AcceptedPulses();
    // Taken after Open(), because the dimming already depends on the row's balance. The check is
    // that the refusal leaves both alphas as they were, not that they have a certain value.
    const float archerAlpha = ArcherAlpha();
    const float trampolineAlpha = TrampolineAlpha();

    if (c.archer) ui->BuyArcher(); else ui->BuyTrampoline();

    // The message is evaluated only if the check fails, which means the log has an entry, so
    // front() is never called on an empty one.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(coin.Value, c.coin);
    EXPECT_EQ(archerLevel.Value, 1);
    EXPECT_EQ(trampolineLevel.Value, 1);
    EXPECT_EQ(trampolineAmount.Value, c.trampolines);
    EXPECT_EQ(pools->Player.ActiveCount(), c.archers);
    EXPECT_EQ(ui->ArcherCostText->text(), "Buy 10");
    EXPECT_EQ(ui->TrampolineCostText->text(), "Buy 50");
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), pulses);
    EXPECT_EQ(ArcherAlpha(), archerAlpha);
    EXPECT_EQ(TrampolineAlpha(), trampolineAlpha);
}

// A balance one coin short is refused, and so is a full field or a full set of trampolines. The
// rows with 4 archers on 3 trampolines and with 20 trampolines lie beyond the limit, so a capacity
// check for equality alone would let them through.
INSTANTIATE_TEST_SUITE_P(Shop, RefusalTest,
                         ::testing::Values(Refusal{"ArcherOneCoinShort", true, 9, 2, 3},
                                           Refusal{"ArcherWithoutAFreeTrampoline", true, 100, 3, 3},
                                           Refusal{"ArcherWithMoreArchersThanTrampolines", true, 100, 4, 3},
                                           Refusal{"TrampolineOneCoinShort", false, 49, 2, 3},
                                           Refusal{"SixteenthTrampoline", false, 1000, 2, 15},
                                           Refusal{"TrampolineBeyondTheCapFromBadData", false, 1000, 2, 20}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, FullArmyLooksAffordableButWaitsForTheNextTrampoline) {
    coin.Value = 200;
    Open(3);
    EXPECT_FLOAT_EQ(ArcherAlpha(), 1.0f) << "only the balance dims a button, never the capacity";

    // Three archers on three trampolines: the button is bright, but this purchase must be refused
    // without taking a coin.
    ui->BuyArcher();
    EXPECT_EQ(coin.Value, 200);
    ui->BuyTrampoline();
    // The next archer needs this fourth place, so the test stops here if it is missing.
    ASSERT_EQ(trampolineAmount.Value, 4);
    ui->BuyArcher();
    EXPECT_EQ(pools->Player.ActiveCount(), 4);
    // Two sales were paid, 200 to 150 for the trampoline and 150 to 140 for the archer. The
    // refused tap cost nothing.
    EXPECT_EQ(coin.Value, 200 - 50 - 10);
}

// The alphas are those expected after a level load, 1.0 for a price the balance covers and 0.5 for
// one it does not.
struct Dimming {
    const char* name;
    int coin;
    int archerLevel;
    int trampolineLevel;
    float archerAlpha;
    float trampolineAlpha;
};

void PrintTo(const Dimming& c, std::ostream* os) { *os << c.name; }

class DimmingTest : public ShopTest, public ::testing::WithParamInterface<Dimming> {};

TEST_P(DimmingTest, LoadDimsWhatTheBalanceCannotPayOnPlainWhite) {
    const Dimming& c = GetParam();
    archerLevel.Value = c.archerLevel;
    trampolineLevel.Value = c.trampolineLevel;
    Open(0);
    // Both buttons get a tint, and one an alpha that is neither 1.0 nor 0.5, so the test passes
    // only if the load replaces the whole colour and not just part of it.
    ui->BuyArcherButton->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    ui->BuyTrampolineButton->SetColor({0.0f, 0.0f, 1.0f, 0.2f});
    // Set directly after the screen has opened and without any event, so the dimming checked below
    // has to come from the level load.
    coin.Value = c.coin;

    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(ui->BuyArcherButton->color(), glm::vec4(1, 1, 1, c.archerAlpha));
    EXPECT_EQ(ui->BuyTrampolineButton->color(), glm::vec4(1, 1, 1, c.trampolineAlpha));
}

// At level 10 an archer costs 100 and a trampoline 230, so 229 coins pay for the archer alone.
// With 99 coins and the trampoline still at level 1, it is the other way round. The rows with 49
// and 50 coins sit on both sides of the first trampoline price.
INSTANTIATE_TEST_SUITE_P(Shop, DimmingTest,
                         ::testing::Values(Dimming{"NoCoins", 0, 1, 1, 0.5f, 0.5f},
                                           Dimming{"ArcherOnly", 10, 1, 1, 1.0f, 0.5f},
                                           Dimming{"OneShortOfATrampoline", 49, 1, 1, 1.0f, 0.5f},
                                           Dimming{"Both", 50, 1, 1, 1.0f, 1.0f},
                                           Dimming{"LaterPrices", 229, 10, 10, 1.0f, 0.5f},
                                           Dimming{"TrampolineOnly", 99, 10, 1, 0.5f, 1.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, EarnedCoinsRelabelAtOnceButRedimOnlyAtTheNextLoad) {
    Open(0);
    ASSERT_FLOAT_EQ(ArcherAlpha(), 0.5f);

    // 30 coins cover the archer's 10 but not the trampoline's 50, so the next load must brighten
    // one button and leave the other at 0.5.
    BusSystem::CallAddCoin(30);
    EXPECT_EQ(ui->CoinTextMesh->text(), "30");
    // The archer is affordable by now, yet its button stays dimmed until the load below.
    EXPECT_FLOAT_EQ(ArcherAlpha(), 0.5f);

    BusSystem::CallNewLevelLoad();
    EXPECT_FLOAT_EQ(ArcherAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(TrampolineAlpha(), 0.5f);
}

}  // namespace
