#pragma once

namespace engine {
class Scene;
}
struct LevelRefs;

/// Adds the level's tutorial overlay: a screen canvas drawn above the main screens with the shoot hint
/// "shootImage", the merge hint's hand "mergeImage" over the trampolines and its "mergeTextBackground" with the text
/// "Drag to merge", and the TutorialManager wired to them with the level's yoyo curve. None of its images takes taps,
/// so the hints never block a button. Call while the level template builds (callbacks held back).
void AddTutorialOverlay(engine::Scene& scene, const LevelRefs& refs);
