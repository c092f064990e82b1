#pragma once
#include "game/setup/ArcherRank.h"

/// The rank of an enemy archer: the rank core (see ArcherRank) on the enemy's side. It keeps the rank, has no
/// label, never takes the player's Rank11 bow, and finds a helmet's renderer on the helmet object itself.
class EnemyRank : public ArcherRank {
public:
    /// The archer's rank; set before the archer is activated.
    ::EnemyRankType EnemyRankType = ::EnemyRankType::Rank1;

    /// Subscribes and asks every active enemy archer (this one too) to rebuild.
    void OnEnable() override;
    /// Back to Rank1 with no armour, so the next activation starts bare; leaves the bus.
    void OnDisable() override;

    /// Handler of OnEnemyRankChange: rebuilds damage and gear from `EnemyRankType`.
    void EnemyRankChange();

protected:
    bool TakesBow(const RankGearStep& step) const override;
    engine::MeshRenderer* HelmetRenderer(int helmet) const override;
};
