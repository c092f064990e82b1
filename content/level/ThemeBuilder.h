#pragma once
#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/level/GroundBuilder.h"

namespace engine {
class Scene;
}
struct LevelRefs;

/// Where the level's surroundings put the ground, in world metres. The player's trampoline platforms rest on the
/// player's field; the enemy archers stand on the enemy's field, a bank higher across the river.
namespace ThemeLayout {
/// Top of the grass under the player's platforms (the platforms' underside), where the ground's collider is.
inline constexpr float PLAYER_FIELD_TOP = GROUND_TOP_Y;
/// Top of the grass under the enemy's archers (their feet).
inline constexpr float ENEMY_FIELD_TOP = 0.0f;
/// The river between the fields runs from x = RIVER_FROM to x = RIVER_TO.
inline constexpr float RIVER_FROM = -4.5f;
inline constexpr float RIVER_TO = -1.2f;
/// The sea's and the river's surface, a little under the player's field so that the river shows water.
inline constexpr float WATER_LEVEL = PLAYER_FIELD_TOP - 0.5f;
/// Foot of the player's tower (behind the player's army) and of the enemy's (behind the enemy).
inline constexpr glm::vec3 PLAYER_TOWER{-32.0f, PLAYER_FIELD_TOP, -8.5f};
inline constexpr glm::vec3 ENEMY_TOWER{27.0f, ENEMY_FIELD_TOP, 8.5f};
/// The fields' sizes (width along x, depth of the earth, length along z); they reach well past what the battle
/// cameras see, and the sea takes over from there.
inline constexpr glm::vec3 PLAYER_FIELD_SIZE{46.0f, 2.4f, 46.0f};
inline constexpr glm::vec3 ENEMY_FIELD_SIZE{70.0f, 3.3f, 46.0f};
/// The fields' centres in x (both are centred on z = 0).
inline constexpr float PLAYER_FIELD_X = RIVER_FROM - PLAYER_FIELD_SIZE.x * 0.5f;
inline constexpr float ENEMY_FIELD_X = RIVER_TO + ENEMY_FIELD_SIZE.x * 0.5f;
/// The ground the fields cover, as (min x, min z, max x, max z) in world metres: no sea needs drawing under it.
inline constexpr std::array<glm::vec4, 2> DRY_LAND{
    glm::vec4(PLAYER_FIELD_X - PLAYER_FIELD_SIZE.x * 0.5f, -PLAYER_FIELD_SIZE.z * 0.5f, RIVER_FROM, PLAYER_FIELD_SIZE.z * 0.5f),
    glm::vec4(RIVER_TO, -ENEMY_FIELD_SIZE.z * 0.5f, ENEMY_FIELD_X + ENEMY_FIELD_SIZE.x * 0.5f, ENEMY_FIELD_SIZE.z * 0.5f)};
}  // namespace ThemeLayout

/// Adds the level's environment under its root, in "Theme": the two fields either side of the river, both sides'
/// towers with their torches ("PlayerTowerTorchs", "EnemyTowerTorchs", lit only at night), the "NightParticles"
/// (fireflies over the fields), trees, rocks, banners in each side's colour and clouds framing the battlefield for
/// the portrait cameras, and the level's DayNightSkyboxManager (its sky from the level data, the day and night sky
/// materials) and ShootedModelManager (its missile from the level data). The water itself lives in the persistent
/// look (AddLook), so the camera that ripples it never points into a destroyed level. Call while the level
/// template builds (callbacks held back); needs refs.root, and reads the sky and missile from refs.level (day and
/// arrows without one).
void AddTheme(engine::Scene& scene, const LevelRefs& refs);
