/*
 * Sells archers and trampolines for coins. A purchase checks price and room, then raises a bus
 * event during which the placement adds the object; the shop finds the newcomer by comparing the
 * pool before and after, animates it, and commits the price and counter. The alpha of each card
 * doubles as state: ChangeButtonsFade writes it from the balance, and the per-frame display and
 * the dimmed queries read it back, so it has to be refreshed after a balance change. Arrival
 * animations are tracked so that a press or the level start can finish them early.
 */
#include "game/setup/Shop.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/flow/SavedCounters.h"
#include "game/presentation/TouchFeedback.h"
#include "game/setup/PlacementManager.h"

namespace {

// Must stay below 1, because BalanceDimmed recognises an unaffordable card by its alpha alone.
constexpr float kDimmedAlpha = 0.5f;
/// A new trampoline grows from this fraction of its size, the board under a new row from this one.
constexpr float kTrampolineStart = 0.4f;
constexpr float kBoardStart = 0.85f;

std::string BuyLabel(std::int64_t price) { return "Buy " + std::to_string(price); }

void SetAffordable(engine::Image& card, bool affordable) {
    card.SetColor({1.0f, 1.0f, 1.0f, affordable ? 1.0f : kDimmedAlpha});
}

/// Whether the balance's dimming (ChangeButtonsFade) holds the card at half opacity.
bool BalanceDimmed(const engine::Image& card) { return card.color().a < 1.0f; }

/// The objects a pool has lent out.
std::vector<engine::GameObject*> Taken(const Pool& pool) {
    // The pointers are copied into a separate list, so a snapshot stays fixed while a purchase
    // changes the pool.
    std::vector<engine::GameObject*> taken;
    pool.ForEachActive([&](int, engine::GameObject* object) {
        if (object) taken.push_back(object);
    });
    return taken;
}

/// The first object lent out now that was not in `before`.
engine::GameObject* NewlyTaken(const Pool& pool, const std::vector<engine::GameObject*>& before) {
    // Objects are matched by address, not by count or position: with A and B lent out before and
    // A, C, B now, the result is C. It is nullptr when nothing new was taken.
    for (engine::GameObject* object : Taken(pool)) {
        bool known = false;
        for (const engine::GameObject* old : before) known = known || old == object;
        if (!known) return object;
    }
    return nullptr;
}

/// The board under the trampolines that is shown now, or nullptr.
engine::GameObject* ShownBoard(engine::Scene& scene) {
    const PlacementManager* placement = scene.FindObjectOfType<PlacementManager>();
    if (!placement) return nullptr;
    for (engine::GameObject* board : placement->trampolinePlatform)
        if (board && board->activeSelf()) return board;
    return nullptr;
}

}  // namespace

void Shop::OnEnable() {
    // A template that forgets a part would sell silently wrong; it fails here, when it is built.
    const std::pair<const void*, const char*> parts[] = {{BuyArcherButton, "BuyArcherButton"},
                                                         {BuyTrampolineButton, "BuyTrampolineButton"},
                                                         {ArcherCostText, "ArcherCostText"},
                                                         {TrampolineCostText, "TrampolineCostText"},
                                                         {Coin, "Coin"},
                                                         {ArcherLevel, "ArcherLevel"},
                                                         {TrampolineLevel, "TrampolineLevel"},
                                                         {TrampolineAmount, "TrampolineAmount"},
                                                         {Prices, "Prices"}};
    for (const auto& [part, name] : parts)
        if (!part) throw std::logic_error(std::string("Shop: no ") + name + " wired");
    // Set after the whole check has passed; the other entry points return early without it and
    // then dereference these parts unchecked. The cards and veils are not in the list because they
    // may be null: Refuse and ShowAvailability handle that.
    wired_ = true;
    subscriptions.Add(BusSystem::OnNewLevelLoad, this, &Shop::ChangeButtonsFade);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &Shop::FinishArrivals);
}

void Shop::Start() {
    if (!wired_) return;
    WritePriceLabels();
    ChangeButtonsFade();
}

void Shop::Update() {
    if (!wired_) return;
    if (engine::Pointer::down()) FinishArrivals();
    // Polled each frame, since room depends on the pool and the trampoline counter, which change
    // outside this class.
    ShowAvailability(*BuyArcherButton, *ArcherCostText, ArcherFullVeil, ArcherFits(), PriceColor, DimmedPriceColor);
    ShowAvailability(*BuyTrampolineButton, *TrampolineCostText, TrampolineFullVeil, TrampolineFits(), PriceColor,
                     DimmedPriceColor);
}

void Shop::FinishArrivals() {
    // References that no longer yield an object are skipped, and clearing the list afterwards
    // keeps an arrival from being finished twice.
    for (const engine::Ref<engine::GameObject>& object : arriving_)
        if (engine::GameObject* live = object.get()) feedback::Finish(*live);
    arriving_.clear();
}

bool Shop::ArcherDimmed() const { return BalanceDimmed(*BuyArcherButton) || !ArcherFits(); }

bool Shop::TrampolineDimmed() const { return BalanceDimmed(*BuyTrampolineButton) || !TrampolineFits(); }

std::int64_t Shop::ArcherPrice() const { return Prices->archerPrice.At(ArcherLevel->Value); }

std::int64_t Shop::TrampolinePrice() const { return Prices->trampolinePrice.At(TrampolineLevel->Value); }

bool Shop::ArcherFits() const {
    const Pooling* pools = Pooling::Find(scene());
    // Strictly less, so one trampoline is still free: with 5 trampolines a fifth archer fits, a
    // sixth does not. Without a pool nothing fits.
    return pools && pools->Player.ActiveCount() < TrampolineAmount->Value;
}

bool Shop::TrampolineFits() const { return TrampolineAmount->Value < MAX_TRAMPOLINES; }

void Shop::BuyArcher() {
    if (!wired_) return;
    // The balance is checked before the field, as the trampoline checks the field first: both refuse alike.
    Pooling* pools = Pooling::Find(scene());
    if (!pools) {
        engine::Log::Error("Shop: no Pooling, so no archer can be placed; nothing is sold");
        return;
    }
    // Read before the counter goes up: Commit charges this amount, while the label it writes
    // already shows the price at the next level.
    const std::int64_t price = ArcherPrice();
    if (Coin->Value < price || !ArcherFits()) return Refuse(ArcherCard, *BuyArcherButton);

    const std::vector<engine::GameObject*> before = Taken(pools->Player);
    // Raised first: the placement sees the counter and the balance as they were before the sale.
    BusSystem::CallBuyArcher();
    if (engine::GameObject* archer = NewlyTaken(pools->Player, before)) {
        feedback::PopIn(*archer);
        arriving_.emplace_back(archer);
    }
    Commit(*ArcherLevel, price, Prices->archerPrice, *ArcherCostText);
}

void Shop::BuyTrampoline() {
    if (!wired_) return;
    if (!TrampolineFits()) return Refuse(TrampolineCard, *BuyTrampolineButton);
    const std::int64_t price = TrampolinePrice();
    if (Coin->Value < price) return Refuse(TrampolineCard, *BuyTrampolineButton);

    Pooling* pools = Pooling::Find(scene());
    const std::vector<engine::GameObject*> before =
        pools ? Taken(pools->Trampoline) : std::vector<engine::GameObject*>{};
    // Remembered before the raise, because the placement switches boards while it handles the
    // event.
    const engine::GameObject* boardBefore = ShownBoard(scene());
    // The placement adds the trampoline (and counts it) while this raise runs.
    BusSystem::CallBuyTrampoline();
    if (engine::GameObject* trampoline = pools ? NewlyTaken(pools->Trampoline, before) : nullptr) {
        feedback::EaseIn(*trampoline, kTrampolineStart);
        arriving_.emplace_back(trampoline);
    }
    // The placement hides and shows the board again on each purchase, so the pointers are compared
    // to see whether it really changed. Going from 3 to 4 trampolines brings in the next board and
    // animates it; going from 4 to 5 keeps the same one.
    if (engine::GameObject* board = ShownBoard(scene()); board && board != boardBefore) {
        feedback::EaseIn(*board, kBoardStart);
        arriving_.emplace_back(board);
    }
    Commit(*TrampolineLevel, price, Prices->trampolinePrice, *TrampolineCostText);
}

void Shop::Commit(IntVariable& counter, std::int64_t price, const CoinScale& rule, engine::Text& label) {
    counter.Value = saved::Add(counter.Value, 1, saved::kPurchaseLevel);
    Coin->Value = saved::Add(Coin->Value, -price, saved::kCoins);
    // Counter and balance are both written by now, so listeners that read them see the finished
    // sale.
    BusSystem::CallSetCoins();
    BusSystem::CallSoundPlay(SoundEffects::Buy);
    label.SetText(BuyLabel(rule.At(counter.Value)));
    feedback::Punch(label.gameObject());
    engine::Haptics::Pulse();
    // Both cards need this, not just the one bought from: with 100 coins, paying 60 for an archer
    // leaves 40, which dims a trampoline card priced at 50.
    ChangeButtonsFade();
}

void Shop::Refuse(engine::GameObject* card, engine::Image& button) {
    // Without a card object the button itself shakes, so a refusal is still visible.
    feedback::Shake(card ? *card : button.gameObject(), ShakeAmplitude);
    BusSystem::CallSoundPlay(SoundEffects::Refusal);
}

void Shop::ChangeButtonsFade() {
    if (!wired_) return;
    // A balance equal to the price counts as affordable, matching the purchase checks, which
    // refuse only when it is lower.
    SetAffordable(*BuyTrampolineButton, Coin->Value >= TrampolinePrice());
    SetAffordable(*BuyArcherButton, Coin->Value >= ArcherPrice());
}

void Shop::ShowAvailability(const engine::Image& card, engine::Text& label, engine::GameObject* veil, bool fits,
                            glm::vec4 priceColor, glm::vec4 dimmedPriceColor) {
    const bool balanceDimmed = BalanceDimmed(card);
    // The veil only stands in for the balance's dimming, never on top of it: a card is dimmed one way.
    if (veil && veil->activeSelf() != (!fits && !balanceDimmed)) veil->SetActive(!fits && !balanceDimmed);
    // Either cause dims the price, whereas the veil appears only for a full field that the balance
    // could still pay for.
    const glm::vec4 price = fits && !balanceDimmed ? priceColor : dimmedPriceColor;
    // Runs every frame, so the label is touched only when its colour differs.
    if (label.color() != price) label.SetColor(price);
}

void Shop::WritePriceLabels() {
    ArcherCostText->SetText(BuyLabel(ArcherPrice()));
    TrampolineCostText->SetText(BuyLabel(TrampolinePrice()));
}
