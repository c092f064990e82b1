#pragma once

namespace engine {
class Scene;
}
struct LevelRefs;

/// Adds the level's battle under its root, from the level's tuning: the TurnManager; the player's aiming
/// (PlayersTrajectoryManager) with its dotted lines "AimLine" and "AimLineLastShoot" (tuning.aim.dotCount dots
/// each, put away below the ground until the first aim) and its "AimPoint"; the enemy's fire control
/// (EnemyShootManager) with its anchor "EnemyAnchor"; the FollowedBowOrder that puts the bow most likely to hit last
/// on the bus, so the arrow camera films its arrow; and a CameraShake on each of the four virtual cameras in
/// refs (those that are set). Call while the level template builds (callbacks held back), after the camera rigs;
/// throws std::runtime_error when refs has no root or no data.
void AddBattle(engine::Scene& scene, const LevelRefs& refs);
