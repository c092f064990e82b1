#pragma once
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine
struct ArcherCombat;
struct ArcherGear;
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
