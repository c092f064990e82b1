/*
 * Keeps a player archer's label and gear in step with its rank value: activation and rank-change
 * events on the bus lead to a rebuild that reads the rank, and deactivation resets it for the
 * pool.
 */
#include "game/setup/PlayerRank.h"

#include <string>

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"

void PlayerRank::Awake() {
    rankNumberUI = nullptr;
    if (rankTextMesh && rankTextMesh->transform().parent()) rankNumberUI = &rankTextMesh->transform().parent()->gameObject();
}

void PlayerRank::OnEnable() {
    subscriptions.Add(BusSystem::OnPlayersRankChange, this, &PlayerRank::PlayerRankChange);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &PlayerRank::LevelStart);
    // Raised after subscribing, so this archer's own handler also runs and applies the rank set
    // before activation.
    BusSystem::CallPlayersRankChange();
    ShowLabel(true);
}

void PlayerRank::OnDisable() {
    PlayerRankType = ::PlayerRankType::Rank1;
    TakeOffArmor();
}

void PlayerRank::PlayerRankChange() {
    const int rank = static_cast<int>(PlayerRankType);
    // Ranks count from zero, so Rank1 is shown as 1.
    if (rankTextMesh) rankTextMesh->text = std::to_string(rank + 1);
    RebuildGear(rank);
}

bool PlayerRank::TakesBow(const RankGearStep&) const { return true; }

engine::MeshRenderer* PlayerRank::HelmetRenderer(int helmet) const { return At(helmetMeshRenderers, helmet); }

void PlayerRank::LevelStart() { ShowLabel(false); }

void PlayerRank::ShowLabel(bool shown) {
    if (rankNumberUI) rankNumberUI->SetActive(shown);
}
