#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

/// The meshes and materials of the battle's aiming aids, built once on first use and kept for the run.
namespace BattleMeshes {

/// Radius of a trajectory dot, metres: big enough to read on a phone, small enough for 20 of them in a row.
inline constexpr float AIM_DOT_RADIUS = 0.14f;

/// A flat-shaded low-poly ball of radius AIM_DOT_RADIUS around the origin: one dot of a dotted line.
const engine::Mesh& AimDot();

/// Radius of the landing target, metres, before its object's scale.
inline constexpr float LANDING_TARGET_RADIUS = 1.0f;

/// A flat target of radius LANDING_TARGET_RADIUS lying in the x-z plane, facing +y: a bright ring and a bright centre
/// dot, each edged in near-black so that it reads on light grass, dark grass and water alike. Coloured per vertex;
/// the material tints it.
const engine::Mesh& LandingTarget();
/// The landing target's material: a tint above 1 so that its bright parts stay bright in the dim night light (the
/// near-black edges stay dark whatever the tint).
engine::Material& LandingTargetMaterial();

/// Bright white of the live preview.
engine::Material& AimDotLive();
/// Dimmer, slightly blue white of the last shot's line, so it reads as a memory of the aim, not as the aim.
engine::Material& AimDotLastShot();

}  // namespace BattleMeshes
