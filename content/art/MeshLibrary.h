#pragma once
#include "engine/render/Mesh.h"

/// The placeholder meshes of the archer, trampoline and platform templates, made in code on first use and kept for
/// the whole run (renderers point at them). Sizes are metres; each mesh is centred on its object's origin unless
/// said otherwise.
namespace MeshLibrary {

/// Number of bow, armour, helmet and platform meshes.
inline constexpr int BOW_COUNT = 7;
inline constexpr int ARMOR_COUNT = 8;
inline constexpr int HELMET_COUNT = 5;
inline constexpr int PLATFORM_COUNT = 5;

/// Body parts of an archer.
const engine::Mesh& Hips();
const engine::Mesh& Spine();
const engine::Mesh& Chest();
const engine::Mesh& Head();
/// An arm reaching forward along +z from the shoulder at the origin.
const engine::Mesh& Arm();
const engine::Mesh& Hand();
/// A leg hanging down from the hip at the origin.
const engine::Mesh& Leg();

/// Bow `index` (0 … 6), upright, longer and heavier with rank.
const engine::Mesh& Bow(int index);
/// Armour piece `index` (0 … 7), shaped for the body part it sits on.
const engine::Mesh& Armor(int index);
/// Helmet `index` (0 … 4), sitting on a head at the origin, bigger and more ornate with rank.
const engine::Mesh& Helmet(int index);

/// A cape hanging from its origin (the shoulders) down −y to 1 m, behind −z: a tapered cloth panel with a
/// gilded clasp bar and hem. Ranks lengthen it by scaling its object along y.
const engine::Mesh& Cape();
/// The glass column of an aura round an archer's feet at the origin: wide at the ground, narrowing to 1.7 m up.
const engine::Mesh& AuraGlow();
/// The ring an aura draws on the ground round the feet, about 1.7 m across, just above y = 0.
const engine::Mesh& AuraRing();
/// A flat disc 1.2 m across facing up at y = 0: the shadow of an archer held above the board.
const engine::Mesh& LiftShadow();

/// The trampoline's bed: a 2.4 × 2.4 sheet at y = 0; blend shape 0 at weight 100 presses its middle 0.5 m down.
const engine::Mesh& TrampolineBed();
/// The trampoline's rim and legs around the bed, from y = 0 down to y = −0.5.
const engine::Mesh& TrampolineFrame();

/// Platform variant `index` (0 … 4): a slab under 3 · (index + 1) trampolines, one grid row per variant.
const engine::Mesh& Platform(int index);
/// Full edge lengths of platform variant `index`.
glm::vec3 PlatformSize(int index);

}  // namespace MeshLibrary
