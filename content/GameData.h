#pragma once
// The game's data: data/game.json (pools, physics layers, default spawn points, tuning) and data/levels.json (the
// level list), loaded and validated in one call. The templates of content/ read these structs; nothing else reads the
// files.
//
// data/game.json
//   "pools":       {"Arrow"|"Trampoline"|"Player"|"Enemy": {"preloadAmount": 5, "incrementSize": 5}}. Every pool and
//                  field is optional and defaults to 5. preloadAmount 0 … 1000 (0: the first take grows the pool);
//                  incrementSize 1 … 1000 (a pool that grows by 0 would have nothing to hand out once empty).
//   "physics":     {"layers": [names], "collisions": [[a, b], ...]}. A layer's number is its index; at most 32,
//                  names unique and non-empty, "Default" first, every name of REQUIRED_LAYERS present. Each pair
//                  collides both ways (a layer may pair with itself); pairs not listed never touch, and every pair
//                  of REQUIRED_COLLISIONS must be listed. Ray casts take their own layer masks and ignore the matrix.
//   "spawnPoints": [[x, y, z], ...], the enemy spawn points of a level that has none of its own; at least one,
//                  each within DataRanges::ENEMY_SPOT.
//   "economy":     {"archerPrice"|"trampolinePrice"|"winReward"|"lossReward": {"base": b, "perStep": s}}, all
//                  required: b + s × counter coins, the archer counter for the archer price and both rewards, the
//                  trampoline counter for the trampoline price. base 0 … 1000000, perStep 0 … 10000; a price is
//                  at least 1 coin at counter 1. The same for every level: the shop and the save outlive a level.
//   "tuning":      every value of TuningValues (content/data/Tuning.h), all fields present, each number within
//                  its range of content/data/DataRanges.h.
//
// data/levels.json
//   "tutorialLevels": the first this many levels are played once, then the others repeat;
//                     0 … (number of levels − 1), so that at least one level is left to cycle.
//   "levels": at least one level:
//     "name":        non-empty, unique.
//     "sky":         "Day" (default) or "Night".
//     "model":       "Arrow" (default) or "Spear", the missile of both sides.
//     "enemies":     at most 15 of {"rank": "Rank1" … "Rank14", "spawn": …}; may be empty (an instant win).
//                    "spawn" is an index into the level's spawn points, or a world position [x, y, z] within
//                    DataRanges::ENEMY_SPOT; without it
//                    enemy i stands at spawn point i. Two enemies never share a spawn point index.
//     "spawnPoints": optional, replaces game.json's spawnPoints for this level; at least one.
//     "tuning":      optional, any subset of game.json's tuning; fields merge over the defaults one by one.
//
// Unknown fields, a field named twice, objects and arrays nested deeper than DataRanges::MAX_NESTING and every value
// outside the ranges above are faults: Load throws a DataError naming the file, the JSON path and what was expected.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/data/DataError.h"
#include "content/data/Tuning.h"
#include "game/core/Economy.h"

/// The time of day of a level.
enum class Sky { Day, Night };
/// The missile both sides shoot in a level.
enum class Missile { Arrow, Spear };

/// Most enemies a level may field: one per player trampoline slot, so the mirrored formation has room.
inline constexpr int MAX_LEVEL_ENEMIES = 15;

/// Layers the game's code or templates look up by name. The first five are fixed by the game's rules; the rest are the
/// templates' own: hit zones of each side, each side's "Bow" trigger volumes, the ground, ragdoll bones.
inline constexpr std::array<std::string_view, 11> REQUIRED_LAYERS = {
    "Default", "Grid", "MovementGrid", "PlayerArrow", "EnemyArrow",       // named by the game's rules
    "PlayerHitZone", "EnemyHitZone", "PlayerBow", "EnemyBow", "Ground", "Ragdoll"};

/// A pair of layers that must collide, and what the battle loses without it.
struct RequiredCollision {
    std::string_view a;
    std::string_view b;
    std::string_view why;
};

/// The pairs without which no battle could end: an arrow starts flying only when it leaves its bow's trigger
/// volume, it must be able to hit the other side's archers, and a missed one must land on the ground.
inline constexpr std::array<RequiredCollision, 6> REQUIRED_COLLISIONS = {{
    {"PlayerArrow", "PlayerBow", "a player arrow starts its flight on leaving its bow"},
    {"EnemyArrow", "EnemyBow", "an enemy arrow starts its flight on leaving its bow"},
    {"PlayerArrow", "EnemyHitZone", "player arrows hit the enemy's archers"},
    {"EnemyArrow", "PlayerHitZone", "enemy arrows hit the player's archers"},
    {"PlayerArrow", "Ground", "a missed player arrow lands and passes the turn"},
    {"EnemyArrow", "Ground", "a missed enemy arrow lands and passes the turn"},
}};

/// Sizes of one object pool.
struct PoolSize {
    /// Objects created when the pool is set up.
    int preloadAmount = 5;
    /// Objects created when a take finds the pool empty; at least 1.
    int incrementSize = 5;
};

/// The four pools of `Pooling`.
struct PoolSizes {
    PoolSize arrow;
    PoolSize trampoline;
    PoolSize player;
    PoolSize enemy;
};

/// Named physics layers and which pairs of them collide.
struct PhysicsLayers {
    /// Layer names; a layer's number is its index, 0 … 31.
    std::vector<std::string> names;
    /// collisionMasks[a] has bit b set when layers a and b collide (symmetric).
    std::vector<std::uint32_t> collisionMasks;

    /// The number of the named layer, or -1.
    int layer(std::string_view name) const;
    /// Whether layers a and b collide.
    bool collides(int a, int b) const;
    /// Whether the named layers collide; false when either is unknown.
    bool collides(std::string_view a, std::string_view b) const;
};

/// One enemy archer of a level.
struct EnemyData {
    /// Rank value, 0 (Rank1) … 13 (Rank14).
    int rank = 0;
    /// The spawn point index it stands at, or -1 when the level gave a position.
    int spawnIndex = -1;
    /// World position of its spawn point: the i-th child of `enemyPlacePointsParent`, in enemy order.
    glm::vec3 position{0};
};

/// One entry of the level list: what a level template is built from.
struct LevelData {
    std::string name;
    Sky sky = Sky::Day;
    Missile model = Missile::Arrow;
    /// In order: enemy i takes spawn point i of the template and rank i of `enemyRanks`.
    std::vector<EnemyData> enemies;
    /// game.json's tuning with this level's overrides merged in.
    TuningValues tuning;
};

/// Both data files, validated.
struct GameData {
    PoolSizes pools;
    PhysicsLayers physics;
    /// Default enemy spawn points (world positions).
    std::vector<glm::vec3> spawnPoints;
    /// Prices and rewards.
    Economy economy;
    /// game.json's tuning, before any level's overrides.
    TuningValues tuning;
    /// Levels at the head of `levels` played once, at the beginning.
    int tutorialLevels = 0;
    /// Never empty; more entries than tutorialLevels.
    std::vector<LevelData> levels;

    /// Reads dataDir/game.json and dataDir/levels.json; throws DataError on the first fault, naming the file as
    /// (dataDir / name).string().
    static GameData Load(const std::filesystem::path& dataDir);
    /// The data folder found next to the installed program, through a build folder's marker or in XDG_DATA_DIRS
    /// (content/data/DataLocation.h); throws DataError naming the folders tried when none holds game.json.
    static std::filesystem::path DefaultDir();

    /// Level i, 0 … levelCount() − 1; throws std::out_of_range otherwise.
    const LevelData& level(int i) const;
    int levelCount() const { return static_cast<int>(levels.size()); }
    /// The tuning of level i: game.json's defaults with that level's overrides. Throws std::out_of_range like level.
    TuningValues tuningFor(int levelIndex) const { return level(levelIndex).tuning; }
};
