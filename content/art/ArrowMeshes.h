#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

/// The projectile's placeholder meshes and materials, built once on first use and kept for the run. Both models
/// point along +z: the arrow is 1 m long centred on its origin, the spear 2.5 m long with its tip at the origin.
namespace ArrowMeshes {

/// Shaft, head and fletching of an arrow, z from −0.5 to 0.5.
const engine::Mesh& Arrow();
/// Shaft and long head of a spear, z from −2.5 to 0.
const engine::Mesh& Spear();
/// A small flame-shaped cluster around the origin, about 0.2 m across.
const engine::Mesh& HeadFire();

/// Wooden shafts.
engine::Material& Shaft();
/// Glowing orange of the head fire.
engine::Material& Fire();

}  // namespace ArrowMeshes
