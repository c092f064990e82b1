#pragma once
#include "game/combat/Archer.h"
#include "game/core/GameTypes.h"

class PlayerRank;

/// A player archer: the archer core (see Archer) on the player's side. When activated on its trampoline it takes
/// its full health from the health table of its rank; every bob flexes the trampolines; at the battle start it goes
/// idle; and on every change of the army's size it reports where its trampoline stands, so the enemies can line up
/// opposite. A fallen player archer goes back to the player pool and raises OnPlayerAmountChange.
class Player : public Archer {
public:
    /// The archer's rank; its PlayerRankType picks the health entry.
    PlayerRank* playerRank = nullptr;

    Player();

    /// Health and maximum to the full health of the archer's current rank, bar full: after a merge in setup, so the
    /// merged archer fights at its new rank's health.
    void TakeRankHealth();
    /// A hit by an arrow of `damageAmount` health points on the head or the body (see Archer::TakeHit).
    void ColliderDetection(PlayerColliderType kind, int damageAmount);

    /// Handler of OnNewLevelStart: starts bobbing if `jump`, and sets the "Idle" trigger.
    void LevelStart() override;
    /// Handler of OnPlayerAmountChange: reports the local position of this archer's trampoline (OnPlayerPositions).
    void AmountChange();

protected:
    int RankIndex() const override;
    void SubscribeSide() override;
};
