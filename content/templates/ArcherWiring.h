#pragma once
#include <utility>
#include <vector>

#include "content/templates/ArcherBody.h"
#include "engine/scene/GameObject.h"

struct BobbingTuning;
struct IntVariable;
class Archer;
class ArcherBow;
class ArcherRank;

/// What every archer template wires alike, whichever side it builds; the side's template adds its own parts.

/// Gives a rank its damage table, the body's bows, armour and helmets, and the helmet materials.
void WireRank(ArcherRank& rank, const ArcherGear& gear, std::vector<IntVariable*> arrowDamages);

/// Gives the archer core its health table, its body (the root bobs), its ragdoll, blood, animator, health bar and
/// headshot label, and the side's bobbing tuning.
void WireArcher(Archer& archer, const ArcherCombat& combat, std::vector<IntVariable*> rankHealth,
                const BobbingTuning& bobbing);

/// Gives a bow its model (the hand, which holds every bow: hiding it hides them all for spears), and turns the
/// health bar and the headshot label to the camera (the root reports the camera to the health bar).
void WireBowAndLabels(engine::GameObject& root, ArcherBow& bow, const ArcherGear& gear, const ArcherCombat& combat);

/// The side's archer core and bow, as AddArcherParts added them.
template <class SideArcher, class SideBow>
struct ArcherParts {
    SideArcher& archer;
    SideBow& bow;
};

/// Adds the side's archer core to the root, its hit detection to both hit zones and its bow to the bow holder, in
/// the order every archer is built, and wires what they share; the side then links its rank.
template <class SideArcher, class SideZone, class SideBow>
ArcherParts<SideArcher, SideBow> AddArcherParts(engine::GameObject& root, const ArcherGear& gear,
                                                const ArcherCombat& combat, std::vector<IntVariable*> rankHealth,
                                                const BobbingTuning& bobbing) {
    auto& archer = root.AddComponent<SideArcher>();
    WireArcher(archer, combat, std::move(rankHealth), bobbing);
    for (engine::GameObject* zone : {combat.headZone, combat.bodyZone}) zone->AddComponent<SideZone>().archer = &archer;
    auto& bow = combat.bowHolder->AddComponent<SideBow>();
    WireBowAndLabels(root, bow, gear, combat);
    return {archer, bow};
}
