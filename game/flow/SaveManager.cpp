/*
 * Copies player progress between the preferences store and the shared variables. Awake checks that
 * the variables are wired and then loads them, so the coin announcement in OnEnable already has a
 * loaded balance behind it. Loading clamps each value to its range, while saving writes the
 * variables as they stand, on pause, focus loss, quit or GameManager's level-end save. Both
 * directions build their keys from the same constants, so a saved value is found again.
 */
#include "game/flow/SaveManager.h"

#include <string>

#include "engine/store/Prefs.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"
#include "game/core/PlayerRanksData.h"
#include "game/core/RequiredPart.h"
#include "game/flow/SavedCounters.h"

namespace {

// These strings are the stored names: changing one makes existing saves miss that key and fall
// back to the first-start default.
constexpr const char* PLAYER_RANK = "PlayerRank";
constexpr const char* HEALTH_RANK = "HealthRank";
constexpr const char* ARROW_DAMAGE = "ArrowDamage";
constexpr const char* TRAMPOLINE_LEVEL = "TrampolineLevel";
constexpr const char* ARCHER_LEVEL = "ArcherLevel";
constexpr const char* TRAMPOLINE_AMOUNT = "TrampolineAmount";
constexpr const char* COIN = "Coin";

std::string IndexedKey(const char* prefix, std::size_t index) { return prefix + std::to_string(index); }

int LoadInRange(const std::string& key, int defaultValue, saved::Range range) {
    return engine::Prefs::GetIntInRange(key, defaultValue, range.min, range.max);
}

void Load(IntVariable* variable, const char* key, int defaultValue, saved::Range range) {
    variable->Value = LoadInRange(key, defaultValue, range);
}

void Store(const IntVariable* variable, const char* key) { engine::Prefs::SetInt(key, variable->Value); }

// A rank table grown since the last save gets its new entries from the first-start formula.
void LoadTable(std::vector<IntVariable*>& table, const char* prefix, int first, int step, saved::Range range) {
    // With first 15 and step 5, entry 0 defaults to 15 and entry 2 to 15 + 5 * 2 = 25.
    for (std::size_t i = 0; i < table.size(); ++i)
        Load(table[i], IndexedKey(prefix, i).c_str(), first + step * static_cast<int>(i), range);
}

void StoreTable(const std::vector<IntVariable*>& table, const char* prefix) {
    for (std::size_t i = 0; i < table.size(); ++i) Store(table[i], IndexedKey(prefix, i).c_str());
}

}  // namespace

void SaveManager::Awake() {
    // Every variable is read at once and written at every pause: a template that forgets one is named here,
    // instead of that value never loading nor saving.
    const auto require = [this](const auto* part, const char* name) { RequirePart(part, *this, "SaveManager", name); };
    require(RanksData, "RanksData");
    require(TrampolineAmount, "TrampolineAmount");
    require(Coin, "Coin");
    require(TrampolineLevel, "TrampolineLevel");
    require(ArcherLevel, "ArcherLevel");
    // Only entries that exist are checked, so an empty table passes and nothing is loaded or
    // stored for it.
    for (const IntVariable* entry : HealthRank) require(entry, "HealthRank entry");
    for (const IntVariable* entry : ArrowDamages) require(entry, "ArrowDamages entry");
    LoadPlayerPref();
}

void SaveManager::OnEnable() {
    subscriptions.Add(BusSystem::OnNewLevelLoad, this, &SaveManager::NewLevelLoad);
    BusSystem::CallSetCoins();
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) SavePlayerPref();
}

void SaveManager::OnApplicationFocus(bool focused) {
    if (!focused) SavePlayerPref();
}

void SaveManager::OnApplicationQuit() { SavePlayerPref(); }

void SaveManager::LoadPlayerPref() {
    std::vector<int>& ranks = RanksData->ranks;
    // The vector's own length decides how many ranks are read: with three entries, PlayerRank0 to
    // PlayerRank2 are used and a stored PlayerRank3 is ignored.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        ranks[i] = LoadInRange(IndexedKey(PLAYER_RANK, i), i == 0 ? 2 : 0, saved::kArchersOfRank);
    LoadTable(HealthRank, HEALTH_RANK, 15, 5, saved::kHealth);
    Load(TrampolineLevel, TRAMPOLINE_LEVEL, 1, saved::kPurchaseLevel);
    Load(ArcherLevel, ARCHER_LEVEL, 1, saved::kPurchaseLevel);
    Load(TrampolineAmount, TRAMPOLINE_AMOUNT, 3, saved::kTrampolines);
    Load(Coin, COIN, 0, saved::kCoins);
    LoadTable(ArrowDamages, ARROW_DAMAGE, 10, 5, saved::kDamage);
}

// Must cover the same keys as LoadPlayerPref: a value loaded but not written here would return to
// its older stored state at the next start.
void SaveManager::SavePlayerPref() {
    const std::vector<int>& ranks = RanksData->ranks;
    for (std::size_t i = 0; i < ranks.size(); ++i) engine::Prefs::SetInt(IndexedKey(PLAYER_RANK, i), ranks[i]);
    StoreTable(HealthRank, HEALTH_RANK);
    Store(TrampolineLevel, TRAMPOLINE_LEVEL);
    Store(ArcherLevel, ARCHER_LEVEL);
    Store(TrampolineAmount, TRAMPOLINE_AMOUNT);
    Store(Coin, COIN);
    StoreTable(ArrowDamages, ARROW_DAMAGE);
}

void SaveManager::NewLevelLoad() { BusSystem::CallSetCoins(); }
