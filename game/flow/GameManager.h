#pragma once
#include <string>

#include "engine/scene/Subscriptions.h"
#include "game/core/OnePerScene.h"

struct IntVariable;

/// The spine of the level cycle: holds the level counter, starts the very first load, ends a level (pools back,
/// turns stopped, counter advanced on a win, level report sent, then the counter, coins and army committed in one
/// save), pays coins, and reports level starts. The counter and the coins saturate at their ranges' ends.
/// One per game, in the persistent scene (a OnePerScene: `GameManager::Find(scene)`), or made on demand by `Of`.
class GameManager : public OnePerScene<GameManager> {
public:
    /// The scene's GameManager: the registered one, else a new object "GameManager" with a fresh one.
    static GameManager& Of(engine::Scene& scene);

    /// 0-based number of the level being played or about to be played; stored under "CurrentLevel".
    int CurrentLevel = 0;
    /// The coin balance shared with the shop, the HUD and the save data.
    IntVariable* Coin = nullptr;

    /// Reads the level counter from the store (clamped to its range) and subscribes the four handlers (once for the
    /// component's life).
    void OnEnable() override;
    /// Subscribes the level-end save behind every persistent listener, then raises the very first OnNewLevelLoad.
    void Start() override;
    /// Leaves the bus, so that a torn-down scene or a restart leaves no listener behind.
    void OnDestroy() override;

    /// Switches the music to the setup theme.
    void OnNewLevelLoad();
    /// Sends the level-started report and switches the music to the battle theme.
    void LevelStart();
    /// Takes arrows, archers and trampolines back, stops the turns, advances and stores the counter on a win,
    /// and sends the level-finished report with the coin balance as score.
    void HandleLevelDone(bool isWin);
    /// Adds `value` coins to the balance (held between 0 and the largest int) and raises OnSetCoins.
    void AddCash(int value);
    /// The level end's save, heard after the reward is paid: writes the save manager's keys and commits them with
    /// the level counter in one transaction.
    void SaveLevelEnd(bool isWin);

    /// "Level" followed by the level counter: the level's name in the analytics reports.
    std::string LevelName() const;

protected:
    /// Switches the game's debug log off (when it registers, at Awake).
    void Initialize() override;

private:
    void Subscribe();

    bool subscribed = false;
    bool savesLevelEnd = false;
    // Released in OnDestroy only, not with a disable as `subscriptions` is: the manager never leaves the bus while
    // it lives.
    engine::Subscriptions lifelongSubscriptions;
};
