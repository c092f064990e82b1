#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Template.h"

struct GameData;

/// Where the trail starts: at the arrow's tail, metres along the projectile's forward axis.
inline constexpr float ARROW_TRAIL_Z = -0.45f;
/// Where the head fire burns: at the arrow's tip.
inline constexpr float ARROW_HEAD_Z = 0.5f;
/// Mass of a projectile, kilograms.
inline constexpr float ARROW_MASS = 0.1f;

/// An arrow (or spear) for either side: root "Arrow" with the Arrow component, a RigidBody with continuous
/// collision and the arrow's BoxCollider (0.1 × 0.1 × 1 at the origin); "Models" holding "ArrowModel" (shown) and
/// "SpearModel" (hidden); "Trail" with a hidden TrailRenderer at the tail; "HeadFire" at the tip, hidden until a
/// night level lights it. The bows set its tag and layer; it starts untagged on "Default".
engine::Template MakeArrowTemplate(const GameData& data);
