#pragma once
#include <vector>

#include "game/setup/ArcherRank.h"

namespace engine {
class GameObject;
class MeshRenderer;
class TextMesh;
}  // namespace engine

/// The rank of a player archer: the rank core (see ArcherRank) on the player's side. It keeps the rank, takes every
/// step's bow, finds helmet k's renderer at entry k of `helmetMeshRenderers`, and shows the rank number on a label
/// during setup only.
class PlayerRank : public ArcherRank {
public:
    /// The archer's rank; set before the archer is activated (placement) or before a rebuild (merge).
    ::PlayerRankType PlayerRankType = ::PlayerRankType::Rank1;
    /// The label that shows the rank number; its parent object is the label as a whole.
    engine::TextMesh* rankTextMesh = nullptr;
    /// Entry k draws helmet k.
    std::vector<engine::MeshRenderer*> helmetMeshRenderers;

    /// Finds the label's parent object.
    void Awake() override;
    /// Subscribes, asks every active player archer (this one too) to rebuild, and shows the label.
    void OnEnable() override;
    /// Back to Rank1 with no armour, so the next activation starts bare; leaves the bus.
    void OnDisable() override;

    /// Handler of OnPlayersRankChange: rebuilds label, damage and gear from `PlayerRankType`.
    void PlayerRankChange();
    /// Handler of OnNewLevelStart: hides the rank label for the rest of the level (the battle has started).
    void LevelStart();

    /// The rank label's parent object, shown and hidden as a whole; nullptr without a label.
    engine::GameObject* RankNumberUI() const { return rankNumberUI; }

protected:
    bool TakesBow(const RankGearStep& step) const override;
    engine::MeshRenderer* HelmetRenderer(int helmet) const override;

private:
    void ShowLabel(bool shown);

    engine::GameObject* rankNumberUI = nullptr;
};
