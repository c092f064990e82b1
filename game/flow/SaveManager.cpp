#include "game/flow/SaveManager.h"

#include <string>

#include "engine/store/Prefs.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/core/PlayerRanksData.h"

namespace {

constexpr const char* PLAYER_RANK = "PlayerRank";
constexpr const char* HEALTH_RANK = "HealthRank";
constexpr const char* ARROW_DAMAGE = "ArrowDamage";
constexpr const char* TRAMPOLINE_LEVEL = "TrampolineLevel";
constexpr const char* ARCHER_LEVEL = "ArcherLevel";
constexpr const char* TRAMPOLINE_AMOUNT = "TrampolineAmount";
constexpr const char* COIN = "Coin";

std::string IndexedKey(const char* prefix, std::size_t index) { return prefix + std::to_string(index); }

void Load(IntVariable* variable, const char* key, int defaultValue) {
    if (variable) variable->Value = engine::Prefs::GetInt(key, defaultValue);
}

void Store(const IntVariable* variable, const char* key) {
    if (variable) engine::Prefs::SetInt(key, variable->Value);
}

// A rank table grown since the last save gets its new entries from the first-start formula.
void LoadTable(std::vector<IntVariable*>& table, const char* prefix, int first, int step) {
    for (std::size_t i = 0; i < table.size(); ++i)
        Load(table[i], IndexedKey(prefix, i).c_str(), first + step * static_cast<int>(i));
}

void StoreTable(const std::vector<IntVariable*>& table, const char* prefix) {
    for (std::size_t i = 0; i < table.size(); ++i) Store(table[i], IndexedKey(prefix, i).c_str());
}

}  // namespace

void SaveManager::Awake() { LoadPlayerPref(); }

void SaveManager::OnEnable() {
    BusSystem::OnNewLevelLoad.Add(this, &SaveManager::NewLevelLoad);
    BusSystem::CallSetCoins();
}

void SaveManager::OnDisable() { BusSystem::OnNewLevelLoad.Remove(this, &SaveManager::NewLevelLoad); }

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) SavePlayerPref();
}

void SaveManager::OnApplicationFocus(bool focused) {
    if (!focused) SavePlayerPref();
}

void SaveManager::OnApplicationQuit() { SavePlayerPref(); }

void SaveManager::LoadPlayerPref() {
    if (RanksData) {
        std::vector<int>& ranks = RanksData->ranks;
        for (std::size_t i = 0; i < ranks.size(); ++i)
            ranks[i] = engine::Prefs::GetInt(IndexedKey(PLAYER_RANK, i), i == 0 ? 2 : 0);
    }
    LoadTable(HealthRank, HEALTH_RANK, 15, 5);
    Load(TrampolineLevel, TRAMPOLINE_LEVEL, 1);
    Load(ArcherLevel, ARCHER_LEVEL, 1);
    Load(TrampolineAmount, TRAMPOLINE_AMOUNT, 3);
    Load(Coin, COIN, 0);
    LoadTable(ArrowDamages, ARROW_DAMAGE, 10, 5);
}

void SaveManager::SavePlayerPref() {
    if (RanksData) {
        const std::vector<int>& ranks = RanksData->ranks;
        for (std::size_t i = 0; i < ranks.size(); ++i) engine::Prefs::SetInt(IndexedKey(PLAYER_RANK, i), ranks[i]);
    }
    StoreTable(HealthRank, HEALTH_RANK);
    Store(TrampolineLevel, TRAMPOLINE_LEVEL);
    Store(ArcherLevel, ARCHER_LEVEL);
    Store(TrampolineAmount, TRAMPOLINE_AMOUNT);
    Store(Coin, COIN);
    StoreTable(ArrowDamages, ARROW_DAMAGE);
}

void SaveManager::NewLevelLoad() { BusSystem::CallSetCoins(); }
