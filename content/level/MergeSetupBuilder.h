#pragma once

namespace engine {
class Scene;
}
struct LevelRefs;

/// Adds the level's merge setup: the "MovementGrid" drag surface over the player's field, the "RedPoint" marker
/// that shows the trampoline under a dragged archer, and the MergeTouchController wired to them, the level root
/// and the army table, with the level's merge tuning. Call while the level template builds (callbacks held back).
/// Throws std::runtime_error when the physics layers "Grid" or "MovementGrid" are unknown.
void AddMergeSetup(engine::Scene& scene, const LevelRefs& refs);
