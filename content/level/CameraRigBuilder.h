#pragma once

namespace engine {
class Scene;
}
struct LevelRefs;

/// Adds the level's camera rigs under its root: the virtual cameras "MergeCamera" (live at the load, priority 1:
/// looking down at the trampoline grid from behind the player's side), "PlayerCamera" (behind the player's army,
/// looking toward +x), "EnemyCamera" (behind the enemy, looking toward -x) and "ArrowCamera" (filming the arrow
/// it follows from the side, with its ArrowCameraFraming), all others at priority 0, and the VirtualCameraManager that switches them. The merge
/// and player cameras aim at the front of the player's grid until the placement points them at the middle of the
/// formation. Sets refs.playerCamera, enemyCamera, arrowCamera and mergeCamera. Call while the level template
/// builds (callbacks held back); throws std::runtime_error when refs has no root.
void AddCameraRigs(engine::Scene& scene, LevelRefs& refs);

/// Gives the merge camera its framing (SetupCameraFraming): the whole field of the level's placement shows in the
/// free part of every screen shape, seen along the merge camera's designed view and from no nearer than its designed
/// distance. Call after AddCameraRigs and AddPlacement; throws std::runtime_error when either is missing.
void AddSetupFraming(const LevelRefs& refs);
