#include "game/presentation/UIManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/flow/GameManager.h"
#include "game/presentation/Coin.h"

namespace {

constexpr int kCoinsPerWin = 10;
constexpr float kTurnTextDelay = 1.0f;
constexpr float kContinueButtonDelay = 1.0f;

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetLabel(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

/// A reward computed in 64 bits, kept inside what the bus carries: absurd stored counters must not overflow.
int ToCoins(std::int64_t amount) {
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
    subscriptions.Add(BusSystem::OnLevelDone, this, &UIManager::HandleLevelDone);
    subscriptions.Add(BusSystem::OnAddCoin, this, &UIManager::EarnedCoin);
    subscriptions.Add(BusSystem::OnSetCoins, this, &UIManager::OnSetCoins);
    subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &UIManager::PlayerAmountChange);
    subscriptions.Add(BusSystem::OnReloadEnemyAmount, this, &UIManager::EnemyAmountChange);
}

void UIManager::OnDisable() { subscriptions.Release(); }

void UIManager::Start() {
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
    if (TurnTextMesh) TurnTextMesh->gameObject().SetActive(true);
    // The first count of both armies; it also lets the level end at once when a side starts empty.
    BusSystem::CallPlayerAmountChange();
    BusSystem::CallEnemyAmountChange();
}

void UIManager::TurnOffStartButton() { SetShown(StartButton, false); }

void UIManager::MergeTutorialEnd() { SetShown(StartButton, true); }

void UIManager::LevelEndContinue() {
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
        StartRoutine(DelayContinueButton());
        for (int i = 0; i < kCoinsPerWin; ++i) SpawnCoin();
        BusSystem::CallSoundPlay(SoundEffects::Win);
        BusSystem::CallAddCoin(ToCoins(Prices ? Prices->winReward.At(archerLevel) : 0));
    } else {
        SetShown(LosePanel, true);
        BusSystem::CallSoundPlay(SoundEffects::Lose);
        BusSystem::CallAddCoin(ToCoins(Prices ? Prices->lossReward.At(archerLevel) : 0));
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
    flight->InitEndLevel(*counter);
}

void UIManager::EarnedCoin(int earnedCoin) {
    const std::string label = "+" + std::to_string(earnedCoin);
    SetLabel(WinEarnedCoin, label);
    SetLabel(LoseEarnedCoin, label);
}

void UIManager::OnSetCoins() {
    if (Coin) SetLabel(CoinTextMesh, std::to_string(Coin->Value));
}

void UIManager::PlayerAmountChange() {
    if (Pooling* pools = Pooling::Find(scene())) SetLabel(PlayerAmountText, std::to_string(pools->Player.ActiveCount()));
}

void UIManager::EnemyAmountChange(int enemyAmount) { SetLabel(EnemyAmountText, std::to_string(enemyAmount)); }

// --- the turn label ---

void UIManager::TurnTypeChange(TurnType turnType) {
    SetLabel(TurnTextMesh, "");
    turnTypeInfo = turnType;
    ++turnChanges;
}

void UIManager::OnCameraReady() {
    if (turnTypeInfo == TurnType::Player) StartRoutine(DelayYourTurnText());
}

void UIManager::TurnPlayer() { StartRoutine(DelayYourTurnText()); }

engine::Routine UIManager::DelayYourTurnText() {
    const std::uint32_t turnWhenAsked = turnChanges;
    co_await engine::WaitForSeconds(kTurnTextDelay);
    if (turnWhenAsked == turnChanges) SetLabel(TurnTextMesh, "Your Turn");
}

engine::Routine UIManager::DelayContinueButton() {
    SetShown(ContinueButton, false);
    co_await engine::WaitForSeconds(kContinueButtonDelay);
    SetShown(ContinueButton, true);
}

void UIManager::WriteLevelNumber() {
    const GameManager& game = GameManager::Of(scene());
    SetLabel(LevelNumber, "Level " + std::to_string(static_cast<std::int64_t>(game.CurrentLevel) + 1));
}
