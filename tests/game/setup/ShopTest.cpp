// The shop of the setup screen: prices from the economy's rules, the balance and capacity checks, what a sale
// announces and in which order, refusals that change nothing but shake and sound, the dimming of the buy cards,
// and the answers a sale gives on screen (the bought archer pops, the price punches).
#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Pointer.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Pooling.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/presentation/TouchFeedback.h"
#include "game/presentation/UIManager.h"
#include "game/setup/Shop.h"

namespace {

using Strings = std::vector<std::string>;

/// Stands in for the placement: on a sold archer it lends one from the Player pool, on a sold trampoline it counts
/// one more (clamped to 15) and lends one from the Trampoline pool, and it logs what the shop's shared variables
/// hold at that moment.
class PlacementStandIn : public engine::Component {
public:
    // The pointers are borrowed from the fixture, which passes the address of the same variables
    // to the shop, so each log entry reads the live values.
    PlacementStandIn(Strings* log, IntVariable* coin, IntVariable* archerLevel, IntVariable* trampolineLevel,
                     IntVariable* trampolineAmount)
        : log_(log), coin_(coin), archerLevel_(archerLevel), trampolineLevel_(trampolineLevel),
          trampolineAmount_(trampolineAmount) {}

    // Every subscription made here has its matching removal in `OnDisable`, keyed by the same
    // object and method. Add or drop them in pairs, or the bus keeps calling an object that has
    // been disabled.
    void OnEnable() override {
        BusSystem::OnBuyArcher.Add(this, &PlacementStandIn::BuyArcher);
        BusSystem::OnBuyTrampoline.Add(this, &PlacementStandIn::BuyTrampoline);
        BusSystem::OnSetCoins.Add(this, &PlacementStandIn::SetCoins);
        BusSystem::OnSoundPlay.Add(this, &PlacementStandIn::SoundPlay);
    }
    void OnDisable() override {
        BusSystem::OnBuyArcher.Remove(this, &PlacementStandIn::BuyArcher);
        BusSystem::OnBuyTrampoline.Remove(this, &PlacementStandIn::BuyTrampoline);
        BusSystem::OnSetCoins.Remove(this, &PlacementStandIn::SetCoins);
        BusSystem::OnSoundPlay.Remove(this, &PlacementStandIn::SoundPlay);
    }

private:
    // Writes the log entry before lending the archer. Level and balance are read during the
    // announcement, so a shop that paid first would leave the reduced balance in the text.
    void BuyArcher() {
        log_->push_back("BuyArcher at level " + std::to_string(archerLevel_->Value) + " with " +
                        std::to_string(coin_->Value));
        // The lent object has to be activated, since the tests count and search the pool's active
        // objects to find what was bought.
        Pooling::Find(scene())->Player.GetItem().SetActive(true);
    }
    void BuyTrampoline() {
        log_->push_back("BuyTrampoline at level " + std::to_string(trampolineLevel_->Value) + " with " +
                        std::to_string(coin_->Value));
        // The shared amount is raised here, not by the shop: 14 becomes 15, and 15 would stay 15.
        trampolineAmount_->Value = std::min(trampolineAmount_->Value + 1, 15);
        Pooling::Find(scene())->Trampoline.GetItem().SetActive(true);
    }
    // Reads the balance when the coin change is announced, so the entry shows whether the payment
    // had been made by then.
    void SetCoins() { log_->push_back("SetCoins " + std::to_string(coin_->Value)); }
    void SoundPlay(SoundEffects effect) { log_->push_back(std::string("SoundPlay ") + ToString(effect)); }

    Strings* log_;
    IntVariable* coin_;
    IntVariable* archerLevel_;
    IntVariable* trampolineLevel_;
    IntVariable* trampolineAmount_;
};

// A bare object is enough for the pools here, because these tests look at active counts and scales
// and never at gear or ranks.
engine::Template Plain() {
    return [](engine::Scene& scene) -> engine::GameObject& { return scene.CreateGameObject("Pooled"); };
}

/// The shipped rules: an archer costs 10 × its counter, a trampoline 20 × its counter + 30.
const Economy kShipped{{0, 10}, {30, 20}, {10, 20}, {0, 10}};

// The two price colours differ in red, green and blue but share full alpha, so dimming a price
// means swapping the colour, not fading the label.
const glm::vec4 kPrice{0.1f, 0.5f, 0.2f, 1.0f};
const glm::vec4 kDimmedPrice{0.2f, 0.25f, 0.3f, 1.0f};

/// A setup screen: the pools, the game manager, the screen controller's coin counter, the shop with its cards,
/// labels and veils, and the placement stand-in, with `archers` archers already on the field.
class ShopTest : public flowtest::SceneTest {
protected:
    // The pulse counter is static and outlives a single test, so it is reset once the base fixture
    // has been set up.
    void SetUp() override {
        SceneTest::SetUp();
        engine::Haptics::ResetForTests();
    }

    // Set balance, counters and economy before calling this: the frame it runs writes labels,
    // veils and dimming from them. A later change to `coin` is not announced to the shop by
    // itself.
    void Open(int archers) {
        Build("Game", [&](engine::Scene& s, engine::Transform& root) {
            pools = &s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) {
                pool->Prefab = Plain();
                // With no preload the pools start out empty, so the active objects are just those
                // that `archers` or a sale asks for.
                pool->PreloadAmount = 0;
            }
            s.CreateGameObject("GameManager", &root).AddComponent<GameManager>().Coin = &coin;
            ui = &s.CreateGameObject("UIManager", &root).AddComponent<UIManager>();
            ui->CoinTextMesh = &s.CreateGameObject("CoinTextMesh", &root).AddComponent<engine::Text>();
            ui->Coin = &coin;
            shop = &s.CreateGameObject("Shop", &root).AddComponent<Shop>();
            shop->BuyArcherButton = &s.CreateGameObject("BuyArcherButton", &root).AddComponent<engine::Image>();
            shop->BuyTrampolineButton = &s.CreateGameObject("BuyTrampolineButton", &root).AddComponent<engine::Image>();
            shop->ArcherCostText = &s.CreateGameObject("ArcherCostText", &root).AddComponent<engine::Text>();
            shop->TrampolineCostText = &s.CreateGameObject("TrampolineCostText", &root).AddComponent<engine::Text>();
            shop->ArcherFullVeil = &s.CreateGameObject("ArcherFullVeil", &root);
            shop->TrampolineFullVeil = &s.CreateGameObject("TrampolineFullVeil", &root);
            shop->PriceColor = kPrice;
            shop->DimmedPriceColor = kDimmedPrice;
            shop->Coin = &coin;
            shop->ArcherLevel = &archerLevel;
            shop->TrampolineLevel = &trampolineLevel;
            shop->TrampolineAmount = &trampolineAmount;
            // The shop gets the address of the fixture's own copy, which lets a test replace the
            // rules before opening the screen.
            shop->Prices = &economy;
            s.CreateGameObject("Placement", &root)
                .AddComponent<PlacementStandIn>(&log, &coin, &archerLevel, &trampolineLevel, &trampolineAmount);
        });
        // Places the starting archers straight from the pool, so they cost nothing and raise no
        // counter.
        for (int i = 0; i < archers; ++i) pools->Player.GetItem().SetActive(true);
        Frames(1);
        // Drops whatever opening the screen announced, so a test can compare the whole log with
        // what one purchase produced.
        log.clear();
    }

    // This is the balance dimming: 1 when the card can be paid for and 0.5 when it can't. The veil
    // for a full field is a separate object.
    float ArcherAlpha() const { return shop->BuyArcherButton->color().a; }
    float TrampolineAlpha() const { return shop->BuyTrampolineButton->color().a; }
    /// Seconds of frames: long enough for every purchase answer to end.
    void Settle() { Frames(static_cast<int>(feedback::kShakeDuration * 60.0f) + 2); }

    Strings log;
    IntVariable coin;
    // Both counters start at 1, not 0, which makes the first shipped prices 10 × 1 = 10 and 20 × 1
    // + 30 = 50.
    IntVariable archerLevel{1};
    IntVariable trampolineLevel{1};
    IntVariable trampolineAmount{3};
    Economy economy = kShipped;
    Pooling* pools = nullptr;
    UIManager* ui = nullptr;
    Shop* shop = nullptr;
};

TEST_F(ShopTest, FreshSaveShowsTheFirstPricesAtHalfOpacityFromTheFirstFrame) {
    // Built by hand because `Open` already runs a frame, and this test has to see the labels
    // before that. Veils and price colours are left unset.
    Build("Game", [&](engine::Scene& s, engine::Transform& root) {
        s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
        shop = &s.CreateGameObject("Shop", &root).AddComponent<Shop>();
        shop->BuyArcherButton = &s.CreateGameObject("BuyArcherButton", &root).AddComponent<engine::Image>();
        shop->BuyTrampolineButton = &s.CreateGameObject("BuyTrampolineButton", &root).AddComponent<engine::Image>();
        shop->ArcherCostText = &s.CreateGameObject("ArcherCostText", &root).AddComponent<engine::Text>();
        shop->TrampolineCostText = &s.CreateGameObject("TrampolineCostText", &root).AddComponent<engine::Text>();
        shop->Coin = &coin;
        shop->ArcherLevel = &archerLevel;
        shop->TrampolineLevel = &trampolineLevel;
        shop->TrampolineAmount = &trampolineAmount;
        shop->Prices = &economy;
    });
    EXPECT_EQ(shop->ArcherCostText->text(), "") << "labels are written before the first frame, not at creation";
    Frames(1);
    EXPECT_EQ(shop->ArcherCostText->text(), "Buy 10");
    EXPECT_EQ(shop->TrampolineCostText->text(), "Buy 50");
    // The balance is 0, so neither 10 nor 50 can be paid and both cards start at half alpha.
    EXPECT_EQ(shop->BuyArcherButton->color(), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(shop->BuyTrampolineButton->color(), glm::vec4(1, 1, 1, 0.5f));
}

TEST_F(ShopTest, ShopBuiltWithoutItsPartsSaysSoAndStaysInert) {
    Shop* unwired = nullptr;
    Build("Game", [&](engine::Scene& s, engine::Transform& root) {
        unwired = &s.CreateGameObject("Shop", &root).AddComponent<Shop>();
        // Coins are wired and later raised to 1000, so a lack of money can't be what stops the
        // sales below.
        unwired->Coin = &coin;
    });
    // The build reports "Shop: no BuyArcherButton wired"; what is left must neither sell nor touch a missing part.
    coin.Value = 1000;
    Frames(2);
    unwired->BuyArcher();
    unwired->BuyTrampoline();
    // A level load makes a complete shop re-dim its cards, so this call would reach the missing
    // images if the shop were still listening.
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(coin.Value, 1000);
}

// `level` and `trampolines` hold the state before the sale. `priceAfter` belongs to the next
// counter, and `alphaAfter` weighs the remaining balance against that new price.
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
    // Two archers stay below the trampoline amount in every row, so the field has room and the
    // sale depends on the balance.
    Open(2);
    const int pulses = engine::Haptics::AcceptedPulses();

    if (c.archer) shop->BuyArcher(); else shop->BuyTrampoline();

    const std::string sold = c.archer ? "BuyArcher" : "BuyTrampoline";
    // Comparing the whole list fixes the order as well as the content. For an archer at level 1
    // with 100 coins it is the sale at level 1 with 100, then 90 coins, then the sound, which
    // proves that counter and balance change after the announcement.
    EXPECT_EQ(log, (Strings{sold + " at level " + std::to_string(c.level) + " with " + std::to_string(c.coin),
                            "SetCoins " + std::to_string(c.coinAfter), "SoundPlay Buy"}));
    EXPECT_EQ(coin.Value, c.coinAfter);
    EXPECT_EQ((c.archer ? archerLevel : trampolineLevel).Value, c.level + 1);
    EXPECT_EQ((c.archer ? shop->ArcherCostText : shop->TrampolineCostText)->text(), c.priceAfter);
    EXPECT_EQ(ui->CoinTextMesh->text(), std::to_string(c.coinAfter));
    // Compared with the count taken just before the purchase: a sale gives exactly one pulse, a
    // refusal none.
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), pulses + 1);
    EXPECT_FLOAT_EQ(c.archer ? ArcherAlpha() : TrampolineAlpha(), c.alphaAfter);
}

// Two rows worked through: the fifteenth trampoline costs 20 × 5 + 30 = 130, so 500 drops to 370
// and the next one costs 150. An archer bought with exactly 10 leaves 0, which can't pay the next
// 20, so its card dims to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shop, SaleTest,
    ::testing::Values(Sale{"ArcherAtLevel1", true, 100, 1, 3, 90, "Buy 20", 1.0f},
                      Sale{"ArcherAtLevel3", true, 100, 3, 3, 70, "Buy 40", 1.0f},
                      Sale{"ArcherForTheExactBalance", true, 10, 1, 3, 0, "Buy 20", 0.5f},
                      Sale{"TrampolineForTheExactBalance", false, 50, 1, 3, 0, "Buy 70", 0.5f},
                      Sale{"FifteenthTrampoline", false, 500, 5, 14, 370, "Buy 150", 1.0f}),
    [](const auto& row) { return std::string(row.param.name); });

// Both counters stay at their default of 1, so the prices to beat are 10 and 50 in every row.
struct Refusal {
    const char* name;
    bool archer;
    int coin;
    int archers;
    int trampolines;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public ShopTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, RefusedPurchaseChangesNothingButShakesTheCardAndSoundsTheRefusal) {
    const Refusal& c = GetParam();
    coin.Value = c.coin;
    trampolineAmount.Value = c.trampolines;
    Open(c.archers);
    const int pulses = engine::Haptics::AcceptedPulses();
    // Captured instead of written out, because the rows start with different balances and a
    // refusal has to leave either value as it was.
    const float archerAlpha = ArcherAlpha();
    const float trampolineAlpha = TrampolineAlpha();
    engine::Transform& card = (c.archer ? shop->BuyArcherButton : shop->BuyTrampolineButton)->transform();
    const glm::vec3 rest = card.localPosition();

    if (c.archer) shop->BuyArcher(); else shop->BuyTrampoline();
    // A few frames in, the card should be off its rest position. The swing is sideways, which is
    // why y must match exactly while x must not.
    Frames(3);
    EXPECT_NE(card.localPosition().x, rest.x) << "the refused card shakes";
    EXPECT_EQ(card.localPosition().y, rest.y);
    Settle();
    // An exact comparison, so the shake has to end by restoring the stored position; stopping
    // close to it isn't enough.
    EXPECT_EQ(card.localPosition(), rest) << "and comes back to rest";

    // A single entry proves the negative too: no sale was announced and no coin change was sent.
    EXPECT_EQ(log, (Strings{"SoundPlay Refusal"}));
    EXPECT_EQ(coin.Value, c.coin);
    EXPECT_EQ(archerLevel.Value, 1);
    EXPECT_EQ(trampolineLevel.Value, 1);
    EXPECT_EQ(trampolineAmount.Value, c.trampolines);
    EXPECT_EQ(pools->Player.ActiveCount(), c.archers);
    EXPECT_EQ(shop->ArcherCostText->text(), "Buy 10");
    EXPECT_EQ(shop->TrampolineCostText->text(), "Buy 50");
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), pulses);
    EXPECT_EQ(ArcherAlpha(), archerAlpha);
    EXPECT_EQ(TrampolineAlpha(), trampolineAlpha);
}

// Each limit is tested right at its edge: 9 coins against 10, 49 against 50, three archers on
// three trampolines, 15 trampolines at the cap. The rows with 4 archers on 3 trampolines and with
// 20 trampolines need a comparison that also refuses beyond the limit, not just at equality.
INSTANTIATE_TEST_SUITE_P(Shop, RefusalTest,
                         ::testing::Values(Refusal{"ArcherOneCoinShort", true, 9, 2, 3},
                                           Refusal{"ArcherWithoutAFreeTrampoline", true, 100, 3, 3},
                                           Refusal{"ArcherWithMoreArchersThanTrampolines", true, 100, 4, 3},
                                           Refusal{"TrampolineOneCoinShort", false, 49, 2, 3},
                                           Refusal{"SixteenthTrampoline", false, 1000, 2, 15},
                                           Refusal{"TrampolineBeyondTheCapFromBadData", false, 1000, 2, 20}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, FullArmyDimsTheArcherCardByItsVeilUntilTheNextTrampoline) {
    coin.Value = 200;
    Open(3);
    EXPECT_FLOAT_EQ(ArcherAlpha(), 1.0f) << "only the balance sets the card's alpha";
    EXPECT_TRUE(shop->ArcherFullVeil->activeSelf()) << "the full field dims it by the veil";
    EXPECT_TRUE(shop->ArcherDimmed());
    EXPECT_EQ(shop->ArcherCostText->color(), kDimmedPrice);

    // Refused although 200 coins would pay for it, since three archers already fill three
    // trampolines. The unchanged balance on the next line shows it.
    shop->BuyArcher();
    EXPECT_EQ(coin.Value, 200);
    shop->BuyTrampoline();
    ASSERT_EQ(trampolineAmount.Value, 4);
    Frames(1);
    EXPECT_FALSE(shop->ArcherFullVeil->activeSelf());
    EXPECT_EQ(shop->ArcherCostText->color(), kPrice);
    shop->BuyArcher();
    EXPECT_EQ(pools->Player.ActiveCount(), 4);
    // The refused first attempt cost nothing and didn't raise the archer counter, so the later
    // archer still costs 10, leaving 140.
    EXPECT_EQ(coin.Value, 200 - 50 - 10);
}

// Veil and price are listed apart because they follow different rules: the veil needs a full field
// and enough coins, while the price dims for either obstacle.
struct Availability {
    const char* name;
    int coin;
    int archers;
    int trampolines;
    bool archerVeil;
    bool trampolineVeil;
    bool archerPriceDimmed;
    bool trampolinePriceDimmed;
};

void PrintTo(const Availability& c, std::ostream* os) { *os << c.name; }

class AvailabilityTest : public ShopTest, public ::testing::WithParamInterface<Availability> {};

// The last two checks tie `ArcherDimmed` and `TrampolineDimmed` to the price colour, so the query
// and the screen can't drift apart.
TEST_P(AvailabilityTest, VeilOnlyWhereTheFieldRefusesWhatTheBalancePaysAndPricesDimOnEveryDimmedCard) {
    const Availability& c = GetParam();
    coin.Value = c.coin;
    trampolineAmount.Value = c.trampolines;
    Open(c.archers);
    EXPECT_EQ(shop->ArcherFullVeil->activeSelf(), c.archerVeil);
    EXPECT_EQ(shop->TrampolineFullVeil->activeSelf(), c.trampolineVeil);
    EXPECT_EQ(shop->ArcherCostText->color(), c.archerPriceDimmed ? kDimmedPrice : kPrice);
    EXPECT_EQ(shop->TrampolineCostText->color(), c.trampolinePriceDimmed ? kDimmedPrice : kPrice);
    EXPECT_EQ(shop->ArcherDimmed(), c.archerPriceDimmed);
    EXPECT_EQ(shop->TrampolineDimmed(), c.trampolinePriceDimmed);
}

// With every trampoline taken, 1000 coins raise the archer veil but 0 coins don't, as the low
// alpha already dims that card. The trampoline card gets its veil at 15, the cap.
INSTANTIATE_TEST_SUITE_P(
    Shop, AvailabilityTest,
    ::testing::Values(Availability{"RichWithRoom", 1000, 2, 3, false, false, false, false},
                      Availability{"PoorWithRoom", 0, 2, 3, false, false, true, true},
                      Availability{"RichAndEveryTrampolineTaken", 1000, 3, 3, true, false, true, false},
                      Availability{"PoorAndEveryTrampolineTaken", 0, 3, 3, false, false, true, true},
                      Availability{"RichWithAFullField", 1000, 15, 15, true, true, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

struct PriceRule {
    const char* name;
    Economy economy;
    int archerLevel;
    int trampolineLevel;
    const char* archerPrice;
    const char* trampolinePrice;
    int coin;
    int coinAfterArcher;
};

void PrintTo(const PriceRule& c, std::ostream* os) { *os << c.name; }

class PriceRuleTest : public ShopTest, public ::testing::WithParamInterface<PriceRule> {};

// Opens with no archers on the field, so capacity can't interfere and the balance after the
// purchase depends on the price alone.
TEST_P(PriceRuleTest, LabelsAndSalesFollowTheEconomysRules) {
    const PriceRule& c = GetParam();
    economy = c.economy;
    archerLevel.Value = c.archerLevel;
    trampolineLevel.Value = c.trampolineLevel;
    coin.Value = c.coin;
    Open(0);
    EXPECT_EQ(shop->ArcherCostText->text(), c.archerPrice);
    EXPECT_EQ(shop->TrampolineCostText->text(), c.trampolinePrice);
    shop->BuyArcher();
    EXPECT_EQ(coin.Value, c.coinAfterArcher);
}

// Prices are base + step × counter. `BaseAndStep` gives 7 + 3 × 2 = 13 and 1 + 1 × 4 = 5, so 20
// coins become 7. In `FlatPrice` the step is 0 and 24 coins miss the price of 25, so the balance
// stays at 24.
INSTANTIATE_TEST_SUITE_P(
    Shop, PriceRuleTest,
    ::testing::Values(PriceRule{"ShippedAtTheStart", kShipped, 1, 1, "Buy 10", "Buy 50", 10, 0},
                      PriceRule{"ShippedLater", kShipped, 5, 10, "Buy 50", "Buy 230", 60, 10},
                      PriceRule{"BaseAndStep", Economy{{7, 3}, {1, 1}, {}, {}}, 2, 4, "Buy 13", "Buy 5", 20, 7},
                      PriceRule{"FlatPrice", Economy{{25, 0}, {40, 0}, {}, {}}, 9, 9, "Buy 25", "Buy 40", 24, 24},
                      // 10 × the highest counter a save may hold still reads and compares in 64 bits.
                      PriceRule{"HighestCounter", kShipped, 100'000'000, 1, "Buy 1000000000", "Buy 50", 2'000'000'000,
                                1'000'000'000}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, BoughtArcherPopsInFromSmallAndThePricePunches) {
    coin.Value = 100;
    Open(2);
    shop->BuyArcher();
    engine::GameObject* bought = nullptr;
    // Keeps the last object visited, so with two archers already active the lookup relies on the
    // pool visiting the newest one last.
    pools->Player.ForEachActive([&](int, engine::GameObject* o) { bought = o; });
    ASSERT_NE(bought, nullptr);
    const glm::vec3 labelRest(1.0f);

    Frames(1);
    EXPECT_LT(bought->transform().localScale().x, 0.6f) << "the archer starts small";
    // Moves on to about 60 percent of the pop, where the scale is expected to be above its final
    // size. Changing the curve or its duration can shift that moment.
    Frames(static_cast<int>(feedback::kPopDuration * 60.0f * 0.6f));
    EXPECT_GT(bought->transform().localScale().x, 1.0f) << "and overshoots on the way";
    EXPECT_GT(shop->ArcherCostText->transform().localScale().x, 1.0f) << "the new price swells";
    Settle();
    EXPECT_EQ(bought->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(shop->ArcherCostText->transform().localScale(), labelRest);
}

TEST_F(ShopTest, BoughtTrampolineEasesInWithoutOvershoot) {
    coin.Value = 100;
    Open(0);
    shop->BuyTrampoline();
    engine::GameObject* bought = nullptr;
    // The pool held no active trampoline before the sale, so the one found here must be the bought
    // one, even though the shared amount began at 3.
    pools->Trampoline.ForEachActive([&](int, engine::GameObject* o) { bought = o; });
    ASSERT_NE(bought, nullptr);
    float largest = 0.0f;
    Frames(1);
    EXPECT_LT(bought->transform().localScale().x, 0.6f) << "the trampoline starts small";
    // Samples every frame through the end of the ease, so a brief overshoot can't slip between two
    // checks. The maximum must be 1, which also fails an ease that never reaches full size.
    for (int i = 0; i < static_cast<int>(feedback::kEaseInDuration * 60.0f) + 2; ++i) {
        Frames(1);
        largest = std::max(largest, bought->transform().localScale().x);
    }
    EXPECT_FLOAT_EQ(largest, 1.0f) << "it settles on its size without growing past it";
    EXPECT_EQ(bought->transform().localScale(), glm::vec3(1.0f));
}

struct Interruption {
    const char* name;
    bool byTouch;  // else by the level's start
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptedPopTest : public ShopTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedPopTest, NextTouchOrTheLevelStartFindsTheBoughtArcherAtItsSize) {
    coin.Value = 100;
    Open(2);
    shop->BuyArcher();
    engine::GameObject* bought = nullptr;
    pools->Player.ForEachActive([&](int, engine::GameObject* o) { bought = o; });
    ASSERT_NE(bought, nullptr);
    Frames(2);
    // Makes sure the pop is still running; had it ended already, the final check would pass
    // without any interruption being tested.
    ASSERT_LT(bought->transform().localScale().x, 1.0f);

    if (GetParam().byTouch) {
        // The press is held for one frame so that the scene sees it, then the pointer is reset
        // because its state is static and would carry over into later tests.
        engine::Pointer::Feed(true, {10.0f, 10.0f});
        Frames(1);
        engine::Pointer::Reset();
    } else {
        // No frame follows this call, so the archer must reach full size within the level start
        // itself.
        BusSystem::CallNewLevelStart();
    }
    EXPECT_EQ(bought->transform().localScale(), glm::vec3(1.0f)) << "a drag or a battle must not start mid-pop";
}

INSTANTIATE_TEST_SUITE_P(Shop, InterruptedPopTest,
                         ::testing::Values(Interruption{"ByATouch", true}, Interruption{"ByTheLevelStart", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShopTest, QuickSecondRefusalRestartsTheShakeFromTheRestPose) {
    Open(0);
    engine::Transform& card = shop->BuyArcherButton->transform();
    const glm::vec3 rest = card.localPosition();
    // The balance is 0, so both attempts are refused and each starts a shake. Four frames pass
    // between them, leaving the card mid-swing when the second begins.
    shop->BuyArcher();
    Frames(4);
    shop->BuyArcher();
    Settle();
    EXPECT_EQ(card.localPosition(), rest) << "a shake begun mid-shake must not take the swung pose as its rest";
}

// The alphas are those expected after a level load, with both counters and the balance already
// set.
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
    // Puts a wrong tint and alpha on both cards, so the load has to write the whole colour.
    // Changing alpha alone would leave them red and blue.
    shop->BuyArcherButton->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    shop->BuyTrampolineButton->SetColor({0.0f, 0.0f, 1.0f, 0.2f});
    // Set after opening and without any announcement, so the new dimming must come from the load
    // that follows.
    coin.Value = c.coin;

    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(shop->BuyArcherButton->color(), glm::vec4(1, 1, 1, c.archerAlpha));
    EXPECT_EQ(shop->BuyTrampolineButton->color(), glm::vec4(1, 1, 1, c.trampolineAlpha));
}

// `LaterPrices` has both counters at 10: the archer costs 100 and the trampoline 230, so 229 pays
// for just the first. `TrampolineOnly` turns it round, with 99 coins against 100 and 50.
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

    // 30 coins would pay for an archer at 10 but not a trampoline at 50. The counter shows them
    // immediately, while the archer card keeps its old alpha until the load below.
    BusSystem::CallAddCoin(30);
    EXPECT_EQ(ui->CoinTextMesh->text(), "30");
    EXPECT_FLOAT_EQ(ArcherAlpha(), 0.5f);

    BusSystem::CallNewLevelLoad();
    EXPECT_FLOAT_EQ(ArcherAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(TrampolineAlpha(), 0.5f);
}

}  // namespace
