#pragma once

namespace engine {
class Scene;
}
struct LevelRefs;

/// Puts the level's two army parents where its tuning says: "Players" (the trampoline grid's frame) unrotated at
/// tuning.placement.playersParent, "Enemys" at tuning.placement.enemysParent turned by enemysParentYaw. Builders
/// that lay things out in those frames run after this.
void PlaceArmyParents(const LevelRefs& refs);

/// Builds the level's battlefield placement: places the army parents (PlaceArmyParents), fills the enemy's
/// per-rank tables from the level's tuning, creates the five platform variants "Platform0" … "Platform4" under
/// "TrampolinePlatforms" (laid in the grid's frame) and the PlacementManager with every field wired. Needs
/// refs.data or refs.level, refs.shared, refs.root and the three parents; the two cameras may be null.
void AddPlacement(engine::Scene& scene, const LevelRefs& refs);
