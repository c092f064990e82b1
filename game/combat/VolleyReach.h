#pragma once
#include <glm/vec3.hpp>

/// Every archer of a volley shoots along the one dotted arc the player drew from the front row. An archer that
/// stands `behind` metres further back launches a little faster, at the same angle, so that its arrow comes down
/// that much further on and lands in its own lane where the front row's arrow lands, instead of falling short.
/// `gravity` is the engine's (negative) vertical gravity, m/s². A velocity that does not rise, or no distance
/// behind, is returned unchanged.
glm::vec3 ReachFromBehind(glm::vec3 velocity, float behind, float gravity);
