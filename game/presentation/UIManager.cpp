/*
 * Turns bus signals and two tap handlers into what the player sees: which screen is up, the
 * counters, the turn label and the end-of-level show. Handlers act at once, while two coroutines
 * bring in the turn label and the continue button after a wait. The win's count-up is shared
 * state: HandleLevelDone stores the old balance and spawns the coins before paying, CoinLanded
 * raises the counter coin by coin, and OnSetCoins stays silent until coinsFlying is back at 0. The
 * turn label relies on turnChanges in the same way, to tell whether a waiting announcement is
 * still current.
 */
#include "game/presentation/UIManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenProperties.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/core/RequiredPart.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Coin.h"

namespace {

constexpr int kCoinsPerWin = 10;
constexpr float kTurnTextDelay = 1.0f;
constexpr float kContinueButtonDelay = 1.0f;
// The end panel's entrance: the backdrop fades in while the card grows from 70 % with a slight overshoot.
constexpr float kBackdropFadeSeconds = 0.25f;
constexpr float kCardPopSeconds = 0.35f;
constexpr float kCardStartScale = 0.7f;
// The turn label pops from 80 %; the coin counter swells by 25 % at every landing coin and settles back.
constexpr float kLabelPopSeconds = 0.25f;
constexpr float kCounterPopScale = 1.25f;
constexpr float kCounterPopSeconds = 0.15f;

/// Grows `target` from `fromScale` to its full size with a slight overshoot.
void PopIn(engine::Transform& target, float fromScale, float seconds) {
    // Full size is taken to be scale 1, whatever the target had before. A tween still running is
    // stopped without being completed, since its scale is overwritten on the next line anyway.
    engine::TweenManager& tweens = engine::TweenManager::Of(target.gameObject().scene());
    tweens.KillAll(target, false);
    target.SetLocalScale(glm::vec3(fromScale));
    tweens.Scale(target, glm::vec3(1.0f), seconds).SetEase(engine::Ease::OutBack);
}

// A panel that is not wired is skipped, so callers pass their pointers unchecked.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetLabel(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

/// A reward computed in 64 bits, kept inside what the bus carries: absurd stored counters must not overflow.
int ToCoins(std::int64_t amount) {
    // The clamp has to run before the narrowing cast: 3,000,000,000 becomes 2,147,483,647 here
    // instead of wrapping to a negative reward.
    return static_cast<int>(std::clamp<std::int64_t>(amount, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

void UIManager::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelLoad, this, &UIManager::LevelLoad);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &UIManager::LevelStart);
    subscriptions.Add(BusSystem::OnTurnOffStartButton, this, &UIManager::TurnOffStartButton);
    subscriptions.Add(BusSystem::OnTurnOffMergeTutorial, this, &UIManager::MergeTutorialEnd);
    subscriptions.Add(BusSystem::OnTurnTypeChange, this, &UIManager::TurnTypeChange);
    subscriptions.Add(BusSystem::OnCameraReady, this, &UIManager::OnCameraReady);
    subscriptions.Add(BusSystem::OnTurnPlayerUI, this, &UIManager::TurnPlayer);
    subscriptions.Add(BusSystem::OnPlayersTakeShoot, this, &UIManager::PlayerShot);
    subscriptions.Add(BusSystem::OnLevelDone, this, &UIManager::HandleLevelDone);
    subscriptions.Add(BusSystem::OnAddCoin, this, &UIManager::EarnedCoin);
    subscriptions.Add(BusSystem::OnSetCoins, this, &UIManager::OnSetCoins);
    subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &UIManager::PlayerAmountChange);
    subscriptions.Add(BusSystem::OnReloadEnemyAmount, this, &UIManager::EnemyAmountChange);
}

void UIManager::Start() {
    RequirePart(Prices, *this, "UIManager", "Prices");  // the level-end rewards: a wiring fault shows at once
    // The backing shows only behind "Your Turn"; its colour in the scene data gives its opacity then.
    if (TurnBacking) {
        // Read before the alpha is cleared: the other way round 0 would be remembered, and
        // SetTurnLabel could never show the backing again.
        turnBackingAlpha = TurnBacking->color().a;
        TurnBacking->SetAlpha(0.0f);
    }
    WriteLevelNumber();
}

// --- screens ---

void UIManager::LevelLoad() {
    SetShown(PreGame, true);
    SetShown(InGame, false);
    SetShown(EndGame, false);
}

void UIManager::StartLevel() {
    BusSystem::CallNewLevelStart();
    SetShown(MainMenuPanel, false);
}

void UIManager::LevelStart() {
    SetShown(PreGame, false);
    SetShown(InGame, true);
    SetShown(EndGame, false);
    // HandleLevelDone switches this object off at the end of a level, so each battle has to switch
    // it on again.
    if (TurnTextMesh) TurnTextMesh->gameObject().SetActive(true);
    // The first count of both armies; it also lets the level end at once when a side starts empty.
    BusSystem::CallPlayerAmountChange();
    // The player's count is read from the pool, but the enemy's arrives as the argument of
    // OnReloadEnemyAmount, in EnemyAmountChange.
    BusSystem::CallEnemyAmountChange();
}

void UIManager::TurnOffStartButton() { SetShown(StartButton, false); }

void UIManager::MergeTutorialEnd() { SetShown(StartButton, true); }

void UIManager::LevelEndContinue() {
    // Coins still in the air land at once on the counter.
    coinsFlying = coinsLanded = 0;
    // Works only after the reset above, because OnSetCoins writes nothing while coinsFlying is
    // above 0. A coin that arrives later finds 0 of 0 in CoinLanded and is ignored.
    OnSetCoins();
    SetShown(LosePanel, false);
    SetShown(WinPanel, false);
    SetShown(MainMenuPanel, true);
    BusSystem::CallNewLevelLoad();
    // After the load: a won level has advanced the counter by now.
    WriteLevelNumber();
}

void UIManager::HandleLevelDone(bool isWin) {
    if (TurnTextMesh) TurnTextMesh->gameObject().SetActive(false);
    const int archerLevel = ArcherLevel ? ArcherLevel->Value : 0;
    if (isWin) {
        SetShown(WinPanel, true);
        PlayEntrance(WinPanel);
        StartRoutine(DelayContinueButton());
        // The counter keeps the balance before the reward until the coins land in it.
        coinsBeforeReward = Coin ? Coin->Value : 0;
        coinsLanded = 0;
        coinsFlying = 0;
        for (int i = 0; i < kCoinsPerWin; ++i) SpawnCoin();
        BusSystem::CallSoundPlay(SoundEffects::Win);
        // Paid after the coins are spawned, so coinsFlying already holds the counter on the old
        // balance when the new one is announced. If no coin could be spawned it is still 0, and
        // OnSetCoins may write the balance straight away.
        BusSystem::CallAddCoin(ToCoins(RequirePart(Prices, *this, "UIManager", "Prices").winReward.At(archerLevel)));
    } else {
        SetShown(LosePanel, true);
        PlayEntrance(LosePanel);
        BusSystem::CallSoundPlay(SoundEffects::Lose);
        BusSystem::CallAddCoin(ToCoins(RequirePart(Prices, *this, "UIManager", "Prices").lossReward.At(archerLevel)));
    }
}

void UIManager::SpawnCoin() {
    if (!CoinPrefab || !CoinContainer) return;
    engine::GameObject& coin = scene().Instantiate(CoinPrefab, &CoinContainer->transform(), false);
    ::Coin* flight = coin.GetComponent<::Coin>();
    engine::RectTransform* counter = CoinTextMesh ? CoinTextMesh->gameObject().GetComponent<engine::RectTransform>()
                                                  : nullptr;
    if (!flight || !counter) {
        // A coin that cannot fly would sit on the screen for good.
        engine::Log::Error("UIManager: the coin template needs a Coin and the coin counter a RectTransform");
        scene().Destroy(coin);
        return;
    }
    // Counted only once the coin is known to be able to fly, and before its flight begins: a coin
    // counted but never landing would keep the counter frozen until the player continues.
    ++coinsFlying;
    std::optional<float> ceiling;
    if (WinTitle) ceiling = WinTitle->ScreenRect().y;
    flight->InitEndLevel(
        *counter, [manager = engine::Ref<UIManager>(*this)] {
            // The coin may outlive this manager, so the callback holds a Ref and does nothing once
            // the manager is gone.
            if (UIManager* m = manager.get()) m->CoinLanded();
        },
        ceiling);
}

void UIManager::CoinLanded() {
    // Drops coins that land after LevelEndContinue has reset the count, and keeps the division
    // below from dividing by zero.
    if (coinsLanded >= coinsFlying) return;
    ++coinsLanded;
    const std::int64_t balance = Coin ? Coin->Value : 0;
    // Multiplies before dividing, so the remainder is not lost. From 100 to 137 with ten coins,
    // the first shows 100 + 37 * 1 / 10 = 103 and the tenth exactly 137; dividing first would end
    // at 130.
    ShowCoins(coinsBeforeReward + (balance - coinsBeforeReward) * coinsLanded / coinsFlying);
    // The last coin releases the counter, so OnSetCoins writes the balance again from here on.
    if (coinsLanded == coinsFlying) coinsFlying = coinsLanded = 0;
    if (!CoinTextMesh) return;
    engine::Transform& counter = CoinTextMesh->transform();
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    // Coins can land faster than the swell settles. Each one restarts it from the same fixed
    // scale, so the swelling does not add up.
    tweens.KillAll(counter, false);
    counter.SetLocalScale(glm::vec3(kCounterPopScale));
    tweens.Scale(counter, glm::vec3(1.0f), kCounterPopSeconds).SetEase(engine::Ease::OutQuad);
}

void UIManager::PlayEntrance(engine::GameObject* panel) {
    if (!panel) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(scene());
    if (engine::Transform* backdrop = panel->transform().Find("Backdrop"))
        if (auto* image = backdrop->gameObject().GetComponent<engine::Image>()) {
            // Completes a fade still running before the alpha is read. Otherwise a half-faded
            // value, say 0.2 of 0.6, would be taken as the full opacity and the backdrop would
            // stay too clear.
            tweens.KillAll(*image, true);
            const float shown = image->color().a;
            image->SetAlpha(0.0f);
            engine::TweenFade(tweens, *image, shown, kBackdropFadeSeconds);
        }
    if (engine::Transform* card = panel->transform().Find("Card")) PopIn(*card, kCardStartScale, kCardPopSeconds);
}

void UIManager::EarnedCoin(int earnedCoin) {
    const std::string label = "+" + std::to_string(earnedCoin);
    SetLabel(WinEarnedCoin, label);
    SetLabel(LoseEarnedCoin, label);
}

void UIManager::OnSetCoins() {
    if (Coin && coinsFlying == 0) ShowCoins(Coin->Value);
}

void UIManager::ShowCoins(std::int64_t coins) { SetLabel(CoinTextMesh, std::to_string(coins)); }

void UIManager::PlayerAmountChange() {
    // Without a pool in the scene the counter keeps its last text.
    if (Pooling* pools = Pooling::Find(scene())) ShowCount(PlayerAmountText, pools->Player.ActiveCount());
}

void UIManager::EnemyAmountChange(int enemyAmount) { ShowCount(EnemyAmountText, enemyAmount); }

void UIManager::ShowCount(engine::Text* counter, int amount) {
    if (!counter) return;
    std::string label = std::to_string(amount);
    // A fallen archer makes its side's counter pop, so the change is seen where the eye is not.
    const bool changed = !counter->text().empty() && counter->text() != label;
    // Comes after the comparison above, which needs both the old text and the label before it is
    // moved away.
    counter->SetText(std::move(label));
    // The start scale is above 1 here, so PopIn shrinks the counter from 1.25 to 1, dipping
    // slightly below before it settles. An empty counter being filled for the first time does not
    // pop.
    if (changed) PopIn(counter->transform(), kCounterPopScale, kCounterPopSeconds * 2.0f);
}

// --- the turn label ---

void UIManager::TurnTypeChange(TurnType turnType) {
    SetTurnLabel(false);
    turnTypeInfo = turnType;
    // Makes every DelayYourTurnText still waiting out of date, even when the same side is
    // announced again.
    ++turnChanges;
}

void UIManager::PlayerShot(glm::vec3 /*velocity*/) {
    SetTurnLabel(false);
    ++turnChanges;
}

void UIManager::SetTurnLabel(bool yourTurn) {
    SetLabel(TurnTextMesh, yourTurn ? "Your Turn" : "");
    // Text and backing change together, so the pill is never left standing behind an empty label.
    if (TurnBacking) TurnBacking->SetAlpha(yourTurn ? turnBackingAlpha : 0.0f);
    if (yourTurn && TurnTextMesh) PopIn(TurnTextMesh->transform(), 0.8f, kLabelPopSeconds);
}

void UIManager::OnCameraReady() {
    // Relies on TurnTypeChange having stored the turn before the camera reports ready; for any
    // other turn nothing is started.
    if (turnTypeInfo == TurnType::Player) StartRoutine(DelayYourTurnText());
}

void UIManager::TurnPlayer() { StartRoutine(DelayYourTurnText()); }

engine::Routine UIManager::DelayYourTurnText() {
    // Copied before the wait and compared after it. Asked at count 4, a shot during the second
    // raises the count to 5, and the label stays empty.
    const std::uint32_t turnWhenAsked = turnChanges;
    co_await engine::WaitForSeconds(kTurnTextDelay);
    if (turnWhenAsked == turnChanges) SetTurnLabel(true);
}

engine::Routine UIManager::DelayContinueButton() {
    SetShown(ContinueButton, false);
    co_await engine::WaitForSeconds(kContinueButtonDelay);
    SetShown(ContinueButton, true);
    // SetShown accepts null but PopIn takes a reference, hence the check.
    if (ContinueButton) PopIn(ContinueButton->transform(), kCardStartScale, kCardPopSeconds);
}

void UIManager::WriteLevelNumber() {
    // Widened to 64 bits before adding one, so the largest 32-bit counter cannot overflow. Counter
    // 0 reads "Level 1".
    const GameManager& game = GameManager::Of(scene());
    SetLabel(LevelNumber, "Level " + std::to_string(static_cast<std::int64_t>(game.CurrentLevel) + 1));
}
