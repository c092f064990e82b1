#pragma once
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
struct LevelRefs;

/// Height of the ground's surface, world metres: the underside of the trampoline platforms.
inline constexpr float GROUND_TOP_Y = -0.9f;
/// The ground's box: far wider than the battlefield (the armies stand within about 30 m of the origin) so that
/// every arrow that comes down lands on it.
inline constexpr glm::vec3 GROUND_SIZE{600.0f, 2.0f, 600.0f};
/// Top of the kill plane, world metres, well under the ground.
inline constexpr float KILL_PLANE_TOP_Y = -60.0f;
/// The kill plane's box: so wide and thick that an arrow that left the ground behind still ends on it.
inline constexpr glm::vec3 KILL_PLANE_SIZE{20000.0f, 20.0f, 20000.0f};

/// Adds the level's ground under refs.root (or as a root without one): "Ground", tagged "Ground" on layer
/// "Ground", a static box whose top is at GROUND_TOP_Y, with a child "KillPlane", also tagged "Ground", a much
/// larger static box far below it. Arrows that touch either count as landed, so every volley hands the turn over.
/// Throws std::runtime_error when no physics layer is named "Ground".
void AddGround(engine::Scene& scene, const LevelRefs& refs);
