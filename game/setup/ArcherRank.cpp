/*
 * Dresses an archer for its rank by replaying the gear steps from 0 up to that rank. Steps build
 * on each other: armour pieces add up, while a bow or helmet replaces the one before, and a
 * negative index means the step leaves that part alone.
 */
#include "game/setup/ArcherRank.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/setup/ArcherStature.h"
#include "game/core/IntVariable.h"

namespace {

void SetShown(engine::GameObject* gear, bool shown) {
    if (gear) gear->SetActive(shown);
}

// Bows and helmets replace each other.
void ShowOnly(const std::vector<engine::GameObject*>& gear, int shown) {
    for (engine::GameObject* piece : gear) SetShown(piece, false);
    SetShown(ArcherRank::At(gear, shown), true);
}

}  // namespace

void ArcherRank::RebuildGear(int rank) {
    // Rank 2 applies steps 0, 1 and 2 in that order, so later steps win. Ranks past the table stop
    // at its last step.
    for (int step = 0; step <= rank && step < RANK_COUNT; ++step)
        ApplyStep(RANK_GEAR_STEPS[static_cast<std::size_t>(step)], step);
    if (stature) stature->SetRank(rank);
}

// Replaying steps only adds armour, so pieces of a higher rank stay on until this is called.
void ArcherRank::TakeOffArmor() {
    for (engine::GameObject* armor : armors) SetShown(armor, false);
}

void ArcherRank::ApplyStep(const RankGearStep& step, int stepIndex) {
    // A step without a damage variable keeps the value of the step before.
    if (IntVariable* damage = At(rankArrowDamages, stepIndex)) ArrowDamage = damage->Value;
    if (step.bow >= 0 && TakesBow(step)) ChangeArcherStuff(ArcherStuffType::Bow, step.bow);
    for (int armor : step.armors)
        if (armor >= 0) ChangeArcherStuff(ArcherStuffType::Armor, armor);
    if (step.helmet >= 0) ChangeArcherStuff(ArcherStuffType::Helmet, step.helmet);
    if (step.coloredHelmet < 0) return;
    engine::MeshRenderer* renderer = HelmetRenderer(step.coloredHelmet);
    engine::Material* material = At(helmetColors, step.helmetMaterial);
    if (renderer && material) renderer->SetSharedMaterial(material);
}

void ArcherRank::ChangeArcherStuff(ArcherStuffType stuffType, int stuffValue) {
    switch (stuffType) {
        case ArcherStuffType::Bow: ShowOnly(bows, stuffValue); break;
        case ArcherStuffType::Armor: SetShown(At(armors, stuffValue), true); break;
        case ArcherStuffType::Helmet: ShowOnly(helmets, stuffValue); break;
    }
}
