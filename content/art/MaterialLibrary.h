#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"

/// The materials of the archer, trampoline and platform templates, made on first use and kept for the whole run
/// (renderers share them).
namespace MaterialLibrary {

/// Number of helmet materials, one per rank tier.
inline constexpr int HELMET_COLOR_COUNT = 10;
/// Number of cape and aura materials: one per rank from the first rank that wears them.
inline constexpr int CAPE_COLOR_COUNT = 12;
inline constexpr int AURA_COLOR_COUNT = 5;

/// Clothes of the player's archers (blue) and of the enemy's (red).
engine::Material& PlayerCloth();
engine::Material& EnemyCloth();
engine::Material& Skin();
/// The material of bow `index` (0 … 6): wood, then steel, then gold for the highest ranks.
engine::Material& Bow(int index);
engine::Material& Armor();
engine::Material& TrampolineBed();
engine::Material& TrampolineFrame();
engine::Material& Platform();

/// White, for meshes that carry their own vertex colours (ground, rocks, trees, towers, banner poles).
engine::Material& Scenery();
/// The water around and between the two fields; the water camera writes "_CamPosition" and
/// "_OrthographicCamSize" into it every frame.
engine::Material& Water();
/// Torch flames: brighter than white, so they still glow when the night light is low.
engine::Material& Flame();
/// Fireflies and embers of the night.
engine::Material& Firefly();
/// The sky materials, with the vector properties "_TopColor", "_HorizonColor" and "_BottomColor".
engine::Material& DaySky();
engine::Material& NightSky();

/// The ten helmet materials, iron to radiant: each a different hue and brighter (a higher HSV value) than the one
/// before, so a higher rank reads at a glance.
const std::vector<engine::Material*>& HelmetColors();

/// The capes of ranks 3 … 14, one per rank: from leather through sky blue and violet to crimson, gold and ivory, so
/// the archers read by rank from behind, where the setup camera sees them.
const std::vector<engine::Material*>& CapeColors();
/// The auras of ranks 10 … 14, one per rank, each its own hue: the glass glow round the archer (translucent) and
/// the ring on the ground under it (brighter than white, so it glows at night too).
const std::vector<engine::Material*>& AuraGlows();
const std::vector<engine::Material*>& AuraRings();
/// The soft dark disc under an archer that is being held, on the board below it.
engine::Material& LiftShadow();

/// A colour from hue (degrees), saturation and value (0 … 1), opaque.
glm::vec4 FromHsv(float hueDegrees, float saturation, float value);

}  // namespace MaterialLibrary
