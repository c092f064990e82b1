#include "game/flow/GameManager.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"

GameManager* GameManager::Instance() {
    if (GameManager* cached = instance.get()) return cached;
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) throw std::logic_error("GameManager::Instance() needs a loaded scene");
    GameManager* found = scene->FindObjectOfType<GameManager>();
    if (!found) found = &scene->CreateGameObject("GameManager").AddComponent<GameManager>();
    instance = found;
    return found;
}

void GameManager::Awake() { engine::Log::SetDebugEnabled(false); }

void GameManager::OnEnable() {
    CurrentLevel = engine::Prefs::GetInt(Constants::CURRENT_LEVEL, 0);
    Subscribe();
}

void GameManager::Start() { BusSystem::CallNewLevelLoad(); }

void GameManager::OnDestroy() { Unsubscribe(); }

void GameManager::OnNewLevelLoad() { BusSystem::CallDefaultMusicChange(DefaultMusic::Merge); }

void GameManager::LevelStart() {
    engine::Analytics::LevelStarted(LevelName());
    BusSystem::CallDefaultMusicChange(DefaultMusic::War);
}

void GameManager::HandleLevelDone(bool isWin) {
    // Pooled objects go home before the level instance can be destroyed by the next load, and before None is
    // announced: an archer still out would have its bow hear None and switch off for good.
    Pooling* pools = Pooling::Instance();
    if (!pools) throw std::runtime_error("GameManager cannot end the level: there is no Pooling");
    pools->Arrow.PutAll();
    pools->Player.PutAll();
    pools->Trampoline.PutAll();

    BusSystem::CallTurnTypeChange(TurnType::None);

    if (isWin) {
        CurrentLevel += 1;
        // Flushed at once: a won level must survive the app being killed right after.
        engine::Prefs::SetInt(Constants::CURRENT_LEVEL, CurrentLevel);
        engine::Prefs::Save();
    }

    const float score = Coin ? static_cast<float>(Coin->Value) : 0.0f;
    engine::Analytics::LevelFinished(isWin, score, LevelName());
}

void GameManager::AddCash(int value) {
    if (!Coin) {
        engine::Log::Error("GameManager has no coin balance; {} coins are not added", value);
        return;
    }
    Coin->Value += value;
    BusSystem::CallSetCoins();
}

std::string GameManager::LevelName() const { return "Level" + std::to_string(CurrentLevel); }

void GameManager::Subscribe() {
    // The manager never leaves the bus while it lives; enabling it again must not double every handler.
    if (subscribed) return;
    BusSystem::OnNewLevelLoad.Add(this, &GameManager::OnNewLevelLoad);
    BusSystem::OnNewLevelStart.Add(this, &GameManager::LevelStart);
    BusSystem::OnLevelDone.Add(this, &GameManager::HandleLevelDone);
    BusSystem::OnAddCoin.Add(this, &GameManager::AddCash);
    subscribed = true;
}

void GameManager::Unsubscribe() {
    if (!subscribed) return;
    BusSystem::OnNewLevelLoad.Remove(this, &GameManager::OnNewLevelLoad);
    BusSystem::OnNewLevelStart.Remove(this, &GameManager::LevelStart);
    BusSystem::OnLevelDone.Remove(this, &GameManager::HandleLevelDone);
    BusSystem::OnAddCoin.Remove(this, &GameManager::AddCash);
    subscribed = false;
}
