#include "game/flow/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/flow/SaveManager.h"
#include "game/flow/SavedCounters.h"

GameManager& GameManager::Of(engine::Scene& scene) {
    if (GameManager* registered = Find(scene)) return *registered;
    return scene.CreateGameObject("GameManager").AddComponent<GameManager>();
}

void GameManager::Initialize() { engine::Log::SetDebugEnabled(false); }

void GameManager::OnEnable() {
    CurrentLevel = engine::Prefs::GetIntInRange(Constants::CURRENT_LEVEL, 0, saved::kLevel.min, saved::kLevel.max);
    Subscribe();
}

void GameManager::Start() {
    // Subscribed now, after every persistent component has subscribed when it was enabled: at a level end this
    // handler runs after the screens have paid the reward, so the commit holds the coins too.
    if (!savesLevelEnd) {
        lifelongSubscriptions.Add(BusSystem::OnLevelDone, this, &GameManager::SaveLevelEnd);
        savesLevelEnd = true;
    }
    BusSystem::CallNewLevelLoad();
}

void GameManager::OnDestroy() {
    // The one place the manager leaves the bus: its handlers and the level-end save, in the order they were added.
    lifelongSubscriptions.Release();
    subscribed = false;
    savesLevelEnd = false;
}

void GameManager::OnNewLevelLoad() { BusSystem::CallDefaultMusicChange(DefaultMusic::Merge); }

void GameManager::LevelStart() {
    engine::Analytics::LevelStarted(LevelName());
    BusSystem::CallDefaultMusicChange(DefaultMusic::War);
}

void GameManager::HandleLevelDone(bool isWin) {
    // Pooled objects go home before the level instance can be destroyed by the next load, and before None is
    // announced: an archer still out would have its bow hear None and switch off for good.
    Pooling* pools = Pooling::Find(scene());
    if (!pools) throw std::runtime_error("GameManager cannot end the level: there is no Pooling");
    pools->Arrow.PutAll();
    pools->Player.PutAll();
    pools->Trampoline.PutAll();

    BusSystem::CallTurnTypeChange(TurnType::None);

    if (isWin) {
        // Flushed before this level end's raise is over (SaveLevelEnd): a won level survives a kill right after.
        CurrentLevel = saved::Add(CurrentLevel, 1, saved::kLevel);
        engine::Prefs::SetInt(Constants::CURRENT_LEVEL, CurrentLevel);
    }

    const float score = Coin ? static_cast<float>(Coin->Value) : 0.0f;
    engine::Analytics::LevelFinished(isWin, score, LevelName());
}

void GameManager::AddCash(int value) {
    if (!Coin) {
        engine::Log::Error("GameManager has no coin balance; {} coins are not added", value);
        return;
    }
    Coin->Value = saved::Add(Coin->Value, value, saved::kCoins);
    BusSystem::CallSetCoins();
}

void GameManager::SaveLevelEnd(bool) {
    // The level counter, the reward just paid and the army bought before the battle reach disk together, in one
    // commit: a kill at any moment after the end screen keeps all of them or, if the commit failed, none.
    if (SaveManager* save = scene().FindObjectOfType<SaveManager>()) save->SavePlayerPref();
    engine::Prefs::Save();
}

std::string GameManager::LevelName() const { return "Level" + std::to_string(CurrentLevel); }

void GameManager::Subscribe() {
    // The manager never leaves the bus while it lives; enabling it again must not double every handler.
    if (subscribed) return;
    lifelongSubscriptions.Add(BusSystem::OnNewLevelLoad, this, &GameManager::OnNewLevelLoad);
    lifelongSubscriptions.Add(BusSystem::OnNewLevelStart, this, &GameManager::LevelStart);
    lifelongSubscriptions.Add(BusSystem::OnLevelDone, this, &GameManager::HandleLevelDone);
    lifelongSubscriptions.Add(BusSystem::OnAddCoin, this, &GameManager::AddCash);
    subscribed = true;
}
