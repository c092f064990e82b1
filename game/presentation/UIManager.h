#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "game/core/Economy.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
struct IntVariable;

/// The screen controller: switches the menu, setup, battle and level-end screens with the level cycle, keeps the
/// level number, the coin counter, the turn label and the two army counters up to date, pays the level reward,
/// and lets ten coins fly to the counter after a win. The shop on the setup screen is a Shop of its own.
/// Every reaction comes from the bus; StartLevel and LevelEndContinue are tap handlers.
class UIManager : public engine::Component {
public:
    // --- screens and HUD ---
    /// The main menu with the start button; hidden at the level start, shown again on continue.
    engine::GameObject* MainMenuPanel = nullptr;
    /// Shown when the level is won.
    engine::GameObject* WinPanel = nullptr;
    /// Shown when the level is lost.
    engine::GameObject* LosePanel = nullptr;
    /// Hidden while the merge tutorial waits for the first merge.
    engine::GameObject* StartButton = nullptr;
    /// The win panel's continue button: hidden at a win and shown again 1 s later.
    engine::GameObject* ContinueButton = nullptr;
    /// The flying coin; its root carries a Coin.
    engine::Template CoinPrefab;
    /// Parent and starting place of the flying coins.
    engine::RectTransform* CoinContainer = nullptr;
    /// The win panel's title: the flying coins scatter below it. May be null.
    engine::RectTransform* WinTitle = nullptr;
    /// Coins earned, on the win panel ("+30").
    engine::Text* WinEarnedCoin = nullptr;
    /// Coins earned, on the lose panel.
    engine::Text* LoseEarnedCoin = nullptr;
    /// "Level 1" for level counter 0.
    engine::Text* LevelNumber = nullptr;
    /// The coin balance; its rectangle is also where the flying coins land.
    engine::Text* CoinTextMesh = nullptr;
    /// "Your Turn" during the player's turn, empty otherwise; its object is shown only during the battle.
    engine::Text* TurnTextMesh = nullptr;
    /// The dark pill behind the turn label: opaque while the label reads "Your Turn", clear while it is empty.
    engine::Image* TurnBacking = nullptr;
    /// Player archers on the field.
    engine::Text* PlayerAmountText = nullptr;
    /// Enemy archers on the field.
    engine::Text* EnemyAmountText = nullptr;
    /// The setup screen (the shop).
    engine::GameObject* PreGame = nullptr;
    /// The battle screen.
    engine::GameObject* InGame = nullptr;
    /// Hidden at every level load and start; nothing shows it.
    engine::GameObject* EndGame = nullptr;

    // --- shared variables ---
    /// The coin balance.
    IntVariable* Coin = nullptr;
    /// Archers bought so far plus one: the level rewards follow it.
    IntVariable* ArcherLevel = nullptr;
    /// The reward rules (Economy::winReward and lossReward).
    const Economy* Prices = nullptr;

    /// Joins the bus: level cycle, turns, counters, coins and the tutorial's start-button signals.
    void OnEnable() override;
    /// Writes the level number.
    void Start() override;

    // --- tap handlers ---
    /// Start button: raises OnNewLevelStart, then hides the main menu.
    void StartLevel();
    /// Continue buttons: hides both end panels, shows the main menu, raises OnNewLevelLoad, then shows the
    /// level number of the level now loaded.
    void LevelEndContinue();

    // --- bus handlers ---
    /// Shows the setup screen.
    void LevelLoad();
    /// Shows the battle screen and the turn label, and has both army counters filled.
    void LevelStart();
    /// Hides the start button while the merge tutorial waits for a merge.
    void TurnOffStartButton();
    /// Shows the start button again after the tutorial's merge.
    void MergeTutorialEnd();
    /// Clears the turn label and remembers whose turn it is.
    void TurnTypeChange(TurnType turnType);
    /// The player let go of a volley: the turn is played, so the label clears (and a "Your Turn" still waiting
    /// is dropped) while the arrows fly.
    void PlayerShot(glm::vec3 velocity);
    /// Shows "Your Turn" one second later when the remembered turn is the player's (dropped if the turn
    /// changes meanwhile).
    void OnCameraReady();
    /// Shows "Your Turn" one second later (dropped if the turn changes meanwhile).
    void TurnPlayer();
    /// The win or lose panel (it enters: the backdrop fades in, the card pops), the outcome sound and the reward;
    /// on a win ten coins fly, and the coin counter counts up to the new balance as they land.
    void HandleLevelDone(bool isWin);
    /// Writes "+{earnedCoin}" into both earned-coin labels.
    void EarnedCoin(int earnedCoin);
    /// Shows the coin balance, except while a win's coins are still landing (they count it up).
    void OnSetCoins();
    /// A win's coin reached the counter: the counter shows its share of the reward, the whole balance at the
    /// last coin, and pops.
    void CoinLanded();
    /// Recounts the player's archers on the field (the Player pool's lent items).
    void PlayerAmountChange();
    /// Shows the number of enemy archers the level reports.
    void EnemyAmountChange(int enemyAmount);

    /// One flying coin from the coin container to the coin counter.
    void SpawnCoin();

private:
    engine::Routine DelayYourTurnText();
    void SetTurnLabel(bool yourTurn);
    void PlayEntrance(engine::GameObject* panel);
    void ShowCoins(std::int64_t coins);
    void ShowCount(engine::Text* counter, int amount);
    engine::Routine DelayContinueButton();
    void WriteLevelNumber();

    TurnType turnTypeInfo = TurnType::None;
    // Counts turn announcements, so a "Your Turn" still waiting when the turn passes on is dropped instead of
    // showing up during the enemy's turn.
    std::uint32_t turnChanges = 0;
    // The win's coin count-up: the balance shown before the reward, and how many coins are flying and landed.
    std::int64_t coinsBeforeReward = 0;
    int coinsFlying = 0;
    int coinsLanded = 0;
    float turnBackingAlpha = 0.0f;
};
