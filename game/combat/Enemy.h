#pragma once
#include "game/combat/Archer.h"
#include "game/core/GameTypes.h"

class EnemyRank;

/// An enemy archer: the archer core (see Archer) on the enemy's side. When activated at its spawn point it takes
/// its full health from the enemy's health table for its rank, and holds that maximum for the whole battle. It bobs
/// without flexing any trampoline; a fallen enemy goes back to the enemy pool and raises OnEnemyAmountChange.
class Enemy : public Archer {
public:
    /// The archer's rank; its EnemyRankType picks the health entry.
    EnemyRank* enemyRank = nullptr;

    Enemy();

    /// A hit by an arrow of `damageAmount` health points on the head or the body (see Archer::TakeHit).
    void ColliderDetection(EnemyColliderType kind, int damageAmount);

protected:
    int RankIndex() const override;
};
