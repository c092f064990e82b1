#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/Economy.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
struct IntVariable;

/// The setup screen's shop: a card that buys a rank-1 archer and a card that buys one more trampoline, each with
/// its price label ("Buy 10"). Prices follow the purchase counters through the economy's rules.
///
/// A sale is announced first (the placement puts the archer or trampoline down while the event runs), then the
/// counter and the balance change, the coin counter is told, the purchase sound plays, the price label shows the
/// next price with a punch, a haptic pulse answers, and the cards are dimmed again; what was bought pops or eases
/// in. A refused sale (too few coins, no free trampoline, a full field) changes nothing: the card shakes and the
/// refusal sound plays. The pop and the ease end at once when the next touch begins or the level starts, so that
/// nothing the field does next (a drag, a merge, the battle) finds a bought archer or trampoline off its size.
///
/// Dimming: a card's image is at half opacity while the balance cannot pay its price, recomputed at each level load
/// and after each sale (earned coins wait for the next load). A card the field refuses although the balance pays
/// (Buy Archer with every trampoline taken, Buy Trampoline with all 15 standing) shows its veil instead, which looks
/// the same; either way its price turns to the dimmed colour, which stays readable on a dimmed card.
class Shop : public engine::Component {
public:
    /// Background of the buy-archer card; its alpha shows whether the balance pays the archer.
    engine::Image* BuyArcherButton = nullptr;
    /// Background of the buy-trampoline card.
    engine::Image* BuyTrampolineButton = nullptr;
    /// "Buy 10": the archer price.
    engine::Text* ArcherCostText = nullptr;
    /// "Buy 50": the trampoline price.
    engine::Text* TrampolineCostText = nullptr;
    /// What shakes when a sale is refused: the whole archer card (its button's object when unset).
    engine::GameObject* ArcherCard = nullptr;
    /// What shakes when a trampoline sale is refused.
    engine::GameObject* TrampolineCard = nullptr;
    /// Shown over the archer card while every trampoline carries an archer.
    engine::GameObject* ArcherFullVeil = nullptr;
    /// Shown over the trampoline card while the field holds the most trampolines it can.
    engine::GameObject* TrampolineFullVeil = nullptr;
    /// Price colour on a card that can be bought, and on a dimmed one.
    glm::vec4 PriceColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 DimmedPriceColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// How far a refused card shakes sideways, in its parent's units (canvas units).
    float ShakeAmplitude = 24.0f;

    /// The coin balance.
    IntVariable* Coin = nullptr;
    /// Archers bought so far plus one: the archer price follows it.
    IntVariable* ArcherLevel = nullptr;
    /// Trampolines bought so far plus one: the trampoline price follows it.
    IntVariable* TrampolineLevel = nullptr;
    /// Trampolines on the player's side, at most MAX_TRAMPOLINES.
    IntVariable* TrampolineAmount = nullptr;
    /// The price rules; must be set before the first frame.
    const Economy* Prices = nullptr;

    /// Most trampolines the player's side can hold.
    static constexpr int MAX_TRAMPOLINES = 15;

    /// Checks the wiring (a shop without its cards, counters or prices fails here, loudly) and joins the bus.
    void OnEnable() override;
    /// Writes both price labels and dims what the balance cannot pay.
    void Start() override;
    /// Keeps the veils and price colours in step with the field (a merge frees a trampoline), and ends the pops
    /// when a touch begins.
    void Update() override;
    /// Ends the pop of a bought archer and the ease of a bought trampoline or board, if they still run.
    void FinishArrivals();

    /// Buy-archer tap: sells a rank-1 archer when the balance pays and a trampoline is free.
    void BuyArcher();
    /// Buy-trampoline tap: sells one more trampoline while fewer than MAX_TRAMPOLINES stand and the balance pays.
    void BuyTrampoline();
    /// Recomputes the dimming of both cards from the balance: alpha 0.5 when the price is out of reach, else 1,
    /// on white.
    void ChangeButtonsFade();

    /// The price of the next archer, in coins.
    std::int64_t ArcherPrice() const;
    /// The price of the next trampoline, in coins.
    std::int64_t TrampolinePrice() const;
    /// Whether the field has a free trampoline for one more archer.
    bool ArcherFits() const;
    /// Whether the field has room for one more trampoline.
    bool TrampolineFits() const;

    /// Whether the archer card looks dimmed: the balance does not pay it (as last dimmed) or no trampoline is free.
    bool ArcherDimmed() const;
    /// Whether the trampoline card looks dimmed: the balance does not pay it or the field is full.
    bool TrampolineDimmed() const;

private:
    /// After an announced sale: moves `counter` on, takes `price` coins, and shows the next price (by `rule`) on
    /// `label`, with the sound, the punch and the pulse.
    void Commit(IntVariable& counter, std::int64_t price, const CoinScale& rule, engine::Text& label);
    /// The answer to a refused sale: the card (or, unset, the button's object) shakes and the refusal sound plays.
    void Refuse(engine::GameObject* card, engine::Image& button);
    /// Shows a veil while the field refuses what the balance would pay, and the price in the colour of its card.
    static void ShowAvailability(const engine::Image& card, engine::Text& label, engine::GameObject* veil, bool fits,
                                 glm::vec4 priceColor, glm::vec4 dimmedPriceColor);
    void WritePriceLabels();

    /// What was bought and still pops or eases in.
    std::vector<engine::Ref<engine::GameObject>> arriving_;
    // Set once OnEnable found every part: a shop built without them stays inert after its build failed.
    bool wired_ = false;
};
