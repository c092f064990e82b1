#pragma once
#include <vector>

#include "engine/scene/Component.h"

struct IntVariable;
struct PlayerRanksData;

/// Keeps the player's progress in the save store: loads the army, the economy and the per-rank tables into the
/// shared variables when it is created, and writes them back when the app is paused, loses focus or quits.
/// A missing key gives its first-start default; a stored value outside its range (SavedCounters.h) is clamped into
/// it with a warning naming the key, so an edited or damaged save cannot give negative prices or coins.
class SaveManager : public engine::Component {
public:
    /// The player's archers per rank ("PlayerRank{i}", default 2 archers of rank 1, none of the others).
    PlayerRanksData* RanksData = nullptr;
    /// Trampolines owned ("TrampolineAmount", default 3).
    IntVariable* TrampolineAmount = nullptr;
    /// Coin balance ("Coin", default 0).
    IntVariable* Coin = nullptr;
    /// Price level of the next trampoline ("TrampolineLevel", default 1).
    IntVariable* TrampolineLevel = nullptr;
    /// Price level of the next archer ("ArcherLevel", default 1).
    IntVariable* ArcherLevel = nullptr;
    /// Health by rank ("HealthRank{i}", default 15 + 5 i).
    std::vector<IntVariable*> HealthRank;
    /// Arrow damage by rank ("ArrowDamage{i}", default 10 + 5 i).
    std::vector<IntVariable*> ArrowDamages;

    /// Loads every value into the shared variables at creation, before any other component's Start reads them;
    /// throws MissingPart when the template left one of them unwired.
    void Awake() override;
    /// Subscribes to level loads and raises OnSetCoins, so the coin label shows the loaded balance.
    void OnEnable() override;
    /// Saves when the app goes to the background (paused true); nothing on resume.
    void OnApplicationPause(bool paused) override;
    /// Saves when the app loses focus; nothing when it regains it.
    void OnApplicationFocus(bool focused) override;
    /// Saves at quit, whatever the pause and focus notifications did before.
    void OnApplicationQuit() override;

    /// Reads every key into the shared variables.
    void LoadPlayerPref();
    /// Writes every key from the shared variables; when they reach disk is the store's own commit.
    void SavePlayerPref();
    /// Raises OnSetCoins on every level load, so a new level's coin label shows the balance from its first frame.
    void NewLevelLoad();

private:
};
