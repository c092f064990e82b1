#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

/// The meshes and materials of the battle's aiming aids, built once on first use and kept for the run.
namespace BattleMeshes {

/// Radius of a trajectory dot, metres: big enough to read on a phone, small enough for 20 of them in a row.
inline constexpr float AIM_DOT_RADIUS = 0.14f;

/// A flat-shaded low-poly ball of radius AIM_DOT_RADIUS around the origin: one dot of a dotted line.
const engine::Mesh& AimDot();

/// Bright white of the live preview.
engine::Material& AimDotLive();
/// Dimmer, slightly blue white of the last shot's line, so it reads as a memory of the aim, not as the aim.
engine::Material& AimDotLastShot();

}  // namespace BattleMeshes
