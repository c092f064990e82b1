#include "game/setup/PlayerRank.h"

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"
#include "game/core/IntVariable.h"

namespace {

// Template lists shorter than the rank table asks for leave that piece of gear out instead of reading past the end.
template <class T>
T* At(const std::vector<T*>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

void SetShown(engine::GameObject* gear, bool shown) {
    if (gear) gear->SetActive(shown);
}

void ShowOnly(const std::vector<engine::GameObject*>& gear, int shown) {
    for (engine::GameObject* piece : gear) SetShown(piece, false);
    SetShown(At(gear, shown), true);
}

}  // namespace

void PlayerRank::Awake() {
    rankNumberUI = nullptr;
    if (rankTextMesh && rankTextMesh->transform().parent()) rankNumberUI = &rankTextMesh->transform().parent()->gameObject();
}

void PlayerRank::OnEnable() {
    subscriptions.Add(BusSystem::OnPlayersRankChange, this, &PlayerRank::PlayerRankChange);
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &PlayerRank::LevelStart);
    BusSystem::CallPlayersRankChange();
    SetShown(rankNumberUI, true);
}

void PlayerRank::OnDisable() {
    PlayerRankType = ::PlayerRankType::Rank1;
    for (engine::GameObject* armor : armors) SetShown(armor, false);
    subscriptions.Release();
}

void PlayerRank::PlayerRankChange() {
    const int rank = static_cast<int>(PlayerRankType);
    if (rankTextMesh) rankTextMesh->text = std::to_string(rank + 1);
    for (int step = 0; step <= rank && step < RANK_COUNT; ++step) ApplyStep(RANK_GEAR_STEPS[step], step);
}

void PlayerRank::ApplyStep(const RankGearStep& step, int stepIndex) {
    if (IntVariable* damage = At(rankArrowDamages, stepIndex)) ArrowDamage = damage->Value;
    if (step.bow >= 0) ChangeArcherStuff(ArcherStuffType::Bow, step.bow);
    for (int armor : step.armors)
        if (armor >= 0) ChangeArcherStuff(ArcherStuffType::Armor, armor);
    if (step.helmet >= 0) ChangeArcherStuff(ArcherStuffType::Helmet, step.helmet);
    if (step.coloredHelmet >= 0) ChangeHelmetColor(At(helmetMeshRenderers, step.coloredHelmet), step.helmetMaterial);
}

void PlayerRank::ChangeArcherStuff(ArcherStuffType stuffType, int stuffValue) {
    switch (stuffType) {
        case ArcherStuffType::Bow: ShowOnly(bows, stuffValue); break;
        case ArcherStuffType::Armor: SetShown(At(armors, stuffValue), true); break;
        case ArcherStuffType::Helmet: ShowOnly(helmets, stuffValue); break;
    }
}

void PlayerRank::ChangeHelmetColor(engine::MeshRenderer* helmetMeshRenderer, int colorValue) {
    engine::Material* material = At(helmetColors, colorValue);
    if (helmetMeshRenderer && material) helmetMeshRenderer->SetSharedMaterial(material);
}

void PlayerRank::LevelStart() { SetShown(rankNumberUI, false); }
