#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Template.h"

struct GameData;

/// Size of the box collider over a trampoline's bed, metres; its top lies at the trampoline's local y = 0, where an
/// archer's feet stand.
inline constexpr glm::vec3 TRAMPOLINE_BED_SIZE{2.6f, 0.5f, 2.6f};

/// A trampoline for one archer: root "Trampoline" on physics layer "Grid" with a box collider over the bed, a
/// "Frame" and a "Bed" whose skinned mesh squashes by blend shape 0, driven by the TrampolineBlendShapeAnimation on
/// the bed. An archer standing on it becomes its last child, at local (0, 0, 0).
engine::Template MakeTrampolineTemplate(const GameData& data);
