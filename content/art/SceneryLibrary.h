#pragma once
#include <span>

#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

/// The meshes of a level's surroundings, made in code on first use and kept for the whole run. They carry their
/// own vertex colours and are drawn with MaterialLibrary::Scenery() unless said otherwise. Sizes are metres; each
/// mesh stands on its object's origin (y = 0 is the ground it stands on) unless said otherwise.
namespace SceneryLibrary {

/// Number of rock and tree variants.
inline constexpr int ROCK_COUNT = 3;
inline constexpr int TREE_COUNT = 3;

/// A round stone tower about 11 m high with battlements, a pointed roof, and its door and windows on the +z side
/// (the builder turns that side toward the battlefield); iron torch cups stand on the battlements.
const engine::Mesh& Tower();
/// Number of torch cups on a tower's battlements.
inline constexpr int TOWER_TORCH_COUNT = 4;
/// Where the flame of torch cup `index` (0 … 3) burns, in the tower's own space.
glm::vec3 TowerTorchSpot(int index);
/// A torch's flame (drawn with MaterialLibrary::Flame()), its base at the origin, about 0.6 m tall.
const engine::Mesh& Flame();
/// A wooden torch post 1.6 m high with its iron cup on top, for the fields.
const engine::Mesh& TorchPost();
/// Height of a torch post's cup, where its flame sits.
inline constexpr float TORCH_POST_HEIGHT = 1.6f;

/// Rock `index` (0 … 2): a faceted boulder about 1 m across, half sunk in the ground.
const engine::Mesh& Rock(int index);
/// Tree `index`: 0 a round leafy tree, 1 a pine, 2 a bush.
const engine::Mesh& Tree(int index);
/// A banner's pole with its cross bar (3.4 m high); the cloth is BannerCloth.
const engine::Mesh& BannerPole();
/// The banner's cloth, drawn with the side's cloth material, hanging from the cross bar at the pole's top.
const engine::Mesh& BannerCloth();

/// A grass field `size.x` × `size.z` with earth sides `size.y` deep, its top at y = 0, centred on the origin in x
/// and z, tufts and darker patches scattered over it from `seed`.
engine::Mesh Field(const char* name, glm::vec3 size, unsigned seed);
/// The sea and the river: a flat sheet 360 m across at y = 0 in gently shifting blues, centred on the origin,
/// with the ground the fields cover (`dryLand`: min x, min z, max x, max z, in the sheet's metres) left out — the
/// fields hide it, and a software rasterizer would still pay for every hidden pixel of it.
engine::Mesh Sea(std::span<const glm::vec4> dryLand);
/// A firefly or an ember: a small glowing diamond (drawn with MaterialLibrary::Firefly()).
const engine::Mesh& Firefly();
/// A soft low-poly cloud about 8 m long, white.
const engine::Mesh& Cloud();

}  // namespace SceneryLibrary
