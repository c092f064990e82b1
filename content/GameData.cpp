/*
 * Reads game.json and levels.json into one validated GameData and answers lookups on the result.
 * The helpers walk the parsed JSON node by node, convert each value as they check it, and report a
 * fault through the node, which knows its file and path. Order carries meaning: layer names come
 * before the pairs that refer to them, and the default spawn points and tuning come before the
 * levels that copy them. A layer's place in the name list is its number, and the collision masks
 * use that number both as index and as bit position.
 */
#include "content/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "content/data/DataLocation.h"
#include "content/data/JsonReader.h"
#include "content/data/TuningReader.h"

using gamedata::JsonNode;
using gamedata::ObjectReader;
using gamedata::ReadObject;

namespace {

// A collision mask is a std::uint32_t with one bit per layer, so a higher limit would need wider
// masks. The error text in ReadLayerNames spells the number out and has to change with it.
constexpr int MAX_LAYERS = 32;

// The callbacks write only what the JSON gives, so anything left out keeps its initial value from
// PoolSize: {"preloadAmount": 20} yields 20 and 5.
void ReadPool(ObjectReader& r, std::string_view key, PoolSize& pool) {
    r.Optional(key, [&](const JsonNode& n) {
        ReadObject(n, [&](ObjectReader& p) {
            p.Optional("preloadAmount", [&](const JsonNode& v) { pool.preloadAmount = v.Int(0, 1000); });
            p.Optional("incrementSize", [&](const JsonNode& v) { pool.incrementSize = v.Int(1, 1000); });
        });
    });
}

// Returns the names in file order, and that order numbers the layers, so moving an entry in the
// JSON renumbers those after it.
std::vector<std::string> ReadLayerNames(const JsonNode& node) {
    const std::vector<JsonNode> items = node.Items("a list of layer names");
    if (items.size() > MAX_LAYERS)
        node.Fail("expected at most 32 layers, got " + std::to_string(items.size()));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string name = items[i].String();
        if (name.empty()) items[i].ExpectedValue("a non-empty layer name");
        // Searching before the push means a name is compared with earlier ones, not with itself.
        // Each accepted item is pushed, so a position in `names` is also the JSON index that the
        // message quotes.
        const auto same = std::find(names.begin(), names.end(), name);
        if (same != names.end())
            items[i].ExpectedValue(
                "a name not used by another layer (also " +
                gamedata::JoinIndex(node.path(), static_cast<std::size_t>(same - names.begin())) + ")");
        names.push_back(name);
    }
    // New objects sit on layer 0, and pooled arrows go back to "Default": keep the two the same.
    if (names.empty() || names[0] != "Default") {
        // An empty list has no items[0] to blame, so the fault goes on the list itself.
        if (names.empty()) node.Fail("expected \"Default\" as the first layer, got an empty list");
        items[0].ExpectedValue("\"Default\" as the first layer");
    }
    // ReadCollisions relies on this check: it looks up the names of its required pairs without
    // testing for a failed search.
    for (std::string_view required : REQUIRED_LAYERS)
        if (std::find(names.begin(), names.end(), required) == names.end())
            node.Fail("expected a layer named \"" + std::string(required) + "\", got none");
    return names;
}

// Builds one mask per layer from the listed pairs. `names` must come from ReadLayerNames, which
// keeps the indices below 32 and guarantees the required names. Listing a pair twice, or once in
// each direction, changes nothing, because bits are only ever set.
std::vector<std::uint32_t> ReadCollisions(const JsonNode& node, const std::vector<std::string>& names) {
    std::vector<std::uint32_t> masks(names.size(), 0);
    for (const JsonNode& pair : node.Items("a list of layer pairs [a, b]")) {
        if (!pair.json().is_array()) pair.ExpectedType("a pair of layer names [a, b]");
        if (pair.json().size() != 2)
            pair.Fail("expected a pair of layer names [a, b], got an array of " + std::to_string(pair.json().size()));
        std::size_t layer[2];
        for (std::size_t i = 0; i < 2; ++i) {
            const JsonNode end = pair.Child(i);
            const std::string name = end.String();
            const auto found = std::find(names.begin(), names.end(), name);
            if (found == names.end()) end.ExpectedValue("a layer name from physics.layers");
            layer[i] = static_cast<std::size_t>(found - names.begin());
        }
        // Both directions are stored to keep the matrix symmetric: a pair of layers 3 and 7 sets
        // bit 7 in masks[3] and bit 3 in masks[7]. A layer paired with itself sets the same bit
        // twice.
        masks[layer[0]] |= 1u << layer[1];
        masks[layer[1]] |= 1u << layer[0];
    }
    // Runs after all pairs are in, so their order in the list is free. Testing one direction is
    // enough because the masks are symmetric.
    for (const RequiredCollision& pair : REQUIRED_COLLISIONS) {
        const auto a = std::find(names.begin(), names.end(), pair.a) - names.begin();
        const auto b = std::find(names.begin(), names.end(), pair.b) - names.begin();
        if (!((masks[static_cast<std::size_t>(a)] >> b) & 1u))
            node.Fail("expected the pair [\"" + std::string(pair.a) + "\", \"" + std::string(pair.b) + "\"] (" +
                      std::string(pair.why) + "), got none");
    }
    return masks;
}

// The result has at least one point, which IndexRange needs when it describes the valid indices.
std::vector<glm::vec3> ReadSpawnPoints(const JsonNode& node) {
    const std::vector<JsonNode> items = node.Items("a list of positions [x, y, z]");
    if (items.empty()) node.Fail("expected at least one spawn point, got an empty list");
    std::vector<glm::vec3> points;
    for (const JsonNode& item : items) points.push_back(item.Vec3(DataRanges::ENEMY_SPOT));
    return points;
}

// Converts the one-based name to a zero-based rank, so "Rank3" gives 2. The whole text must match:
// "rank3" and "Rank03" are refused. No return follows the last call, which has to leave by
// exception.
int ReadRank(const JsonNode& node) {
    const std::string what = "Rank1 … Rank14";
    if (!node.json().is_string()) node.ExpectedValue(what);
    const std::string text = node.String();
    for (int rank = 0; rank < DATA_RANK_COUNT; ++rank)
        if (text == "Rank" + std::to_string(rank + 1)) return rank;
    node.ExpectedValue(what);
}

// Finds the enum value whose name equals the node's string exactly, case included. A value of
// another type and an unknown string both end in the same message, built from `what`.
template <class Enum, std::size_t N>
Enum ReadChoice(const JsonNode& node, const std::array<std::pair<const char*, Enum>, N>& choices,
                std::string_view what) {
    if (node.json().is_string())
        for (const auto& [name, value] : choices)
            if (node.json().get<std::string>() == name) return value;
    node.ExpectedValue(what);
}

// With an index of 0 or more, `position` is a mere placeholder and the caller takes the point from
// its list.
struct Spawn {
    int index = -1;  // -1: an explicit position
    glm::vec3 position{0};
};

// `count` must be at least 1, since the unsigned subtraction would wrap at 0. Five points give "0
// … 4".
std::string IndexRange(std::size_t count) { return "0 … " + std::to_string(count - 1); }

// The JSON type picks the meaning: an array is a world position, a number an index into the
// level's points.
Spawn ReadSpawn(const JsonNode& node, std::size_t spawnPointCount) {
    if (node.json().is_array()) return {-1, node.Vec3(DataRanges::ENEMY_SPOT)};
    const std::string what = "a spawn point index " + IndexRange(spawnPointCount);
    if (!node.json().is_number()) node.ExpectedType(what + " or a position [x, y, z]");
    // Reading a double lets fractions and huge numbers be refused before the cast to int. With 5
    // points, 4 and 4.0 pass, while 5, -1 and 2.5 fail.
    const double v = node.json().get<double>();
    if (v < 0 || v >= static_cast<double>(spawnPointCount) || v != std::floor(v))
        node.ExpectedValue(what);
    return {static_cast<int>(v), glm::vec3(0)};
}

// Needs `game.tuning` and `game.spawnPoints` already filled, because both serve as the level's
// starting values.
LevelData ReadLevel(const JsonNode& node, const GameData& game) {
    LevelData level;
    // Copied first, so that the level's own tuning, read last, overwrites just the fields it
    // names.
    level.tuning = game.tuning;
    ReadObject(node, [&](ObjectReader& r) {
        r.Required("name", [&](const JsonNode& n) {
            level.name = n.String();
            if (level.name.empty()) n.ExpectedValue("a non-empty name");
        });
        r.Optional("sky", [&](const JsonNode& n) {
            level.sky = ReadChoice(n, std::array{std::pair{"Day", Sky::Day}, std::pair{"Night", Sky::Night}},
                                   "\"Day\" or \"Night\"");
        });
        r.Optional("model", [&](const JsonNode& n) {
            level.model =
                ReadChoice(n, std::array{std::pair{"Arrow", Missile::Arrow}, std::pair{"Spear", Missile::Spear}},
                           "\"Arrow\" or \"Spear\"");
        });
        // A level's own list replaces the defaults as a whole. It is settled before the enemies
        // are read, since their indices are resolved against it.
        std::vector<glm::vec3> spawnPoints = game.spawnPoints;
        r.Optional("spawnPoints", [&](const JsonNode& n) { spawnPoints = ReadSpawnPoints(n); });
        r.Required("enemies", [&](const JsonNode& n) {
            const std::vector<JsonNode> items = n.Items("a list of enemies");
            if (items.size() > MAX_LEVEL_ENEMIES)
                n.Fail("expected at most 15 enemies, got " + std::to_string(items.size()));
            for (std::size_t i = 0; i < items.size(); ++i) {
                EnemyData enemy;
                bool hasSpawn = false;
                ReadObject(items[i], [&](ObjectReader& e) {
                    e.Required("rank", [&](const JsonNode& v) { enemy.rank = ReadRank(v); });
                    hasSpawn = e.Optional("spawn", [&](const JsonNode& v) {
                        const Spawn spawn = ReadSpawn(v, spawnPoints.size());
                        enemy.spawnIndex = spawn.index;
                        enemy.position =
                            spawn.index >= 0 ? spawnPoints[static_cast<std::size_t>(spawn.index)] : spawn.position;
                    });
                });
                // Built even when the key is absent, so that the message points to where a spawn
                // belongs.
                const std::string spawnPath = gamedata::JoinKey(items[i].path(), "spawn");
                if (!hasSpawn) {
                    if (i >= spawnPoints.size())
                        gamedata::FailAt(n.file(), spawnPath,
                                         "expected a spawn point index " + IndexRange(spawnPoints.size()) +
                                             ", got none (without one an enemy takes the spawn point of its own index, " +
                                             std::to_string(i) + ")");
                    // The implied index is stored like a written one, so the duplicate check below
                    // covers it too: if enemy 0 has "spawn": 1 and enemy 1 has none, both claim
                    // point 1 and loading fails. Explicit positions carry -1 and are left out of
                    // that check.
                    enemy.spawnIndex = static_cast<int>(i);
                    enemy.position = spawnPoints[i];
                }
                // Two archers in one spot would start the level inside each other.
                for (std::size_t j = 0; j < level.enemies.size(); ++j)
                    if (enemy.spawnIndex >= 0 && level.enemies[j].spawnIndex == enemy.spawnIndex)
                        gamedata::FailAt(n.file(), spawnPath,
                                         "expected a spawn point no other enemy uses, got " +
                                             std::to_string(enemy.spawnIndex) + " (also " +
                                             gamedata::JoinIndex(n.path(), j) + ")");
                // Added after the check, so an enemy is not compared with itself.
                level.enemies.push_back(enemy);
            }
        });
        // The false permits a partial set of fields; game.json's tuning is read with true and must
        // be complete.
        r.Optional("tuning", [&](const JsonNode& n) { gamedata::ReadTuning(n, level.tuning, false); });
    });
    return level;
}

void ReadGameFile(const JsonNode& root, GameData& game) {
    ReadObject(root, [&](ObjectReader& r) {
        r.Optional("pools", [&](const JsonNode& n) {
            ReadObject(n, [&](ObjectReader& p) {
                ReadPool(p, "Arrow", game.pools.arrow);
                ReadPool(p, "Trampoline", game.pools.trampoline);
                ReadPool(p, "Player", game.pools.player);
                ReadPool(p, "Enemy", game.pools.enemy);
            });
        });
        r.Required("physics", [&](const JsonNode& n) {
            ReadObject(n, [&](ObjectReader& p) {
                // Turns true once ReadLayerNames has returned, so the pairs are not looked up in
                // an unfilled list.
                bool namesRead = false;
                p.Required("layers", [&](const JsonNode& v) {
                    game.physics.names = ReadLayerNames(v);
                    namesRead = true;
                });
                p.Required("collisions", [&](const JsonNode& v) {
                    // Pairs can only be checked against a valid layer list; its own fault is reported first.
                    if (namesRead) game.physics.collisionMasks = ReadCollisions(v, game.physics.names);
                });
            });
        });
        r.Required("spawnPoints", [&](const JsonNode& n) { game.spawnPoints = ReadSpawnPoints(n); });
        r.Required("economy", [&](const JsonNode& n) { gamedata::ReadEconomy(n, game.economy); });
        r.Required("tuning", [&](const JsonNode& n) { gamedata::ReadTuning(n, game.tuning, true); });
    });
}

// Expects `game` to have been through ReadGameFile and its `levels` to be empty, since levels are
// appended and their positions are quoted as JSON indices.
void ReadLevelsFile(const JsonNode& root, GameData& game) {
    ReadObject(root, [&](ObjectReader& r) {
        bool levelsRead = false;
        r.Required("levels", [&](const JsonNode& n) {
            const std::vector<JsonNode> items = n.Items("a list of levels");
            if (items.empty()) n.Fail("expected at least one level, got an empty list");
            for (const JsonNode& item : items) {
                LevelData level = ReadLevel(item, game);
                for (std::size_t j = 0; j < game.levels.size(); ++j)
                    if (game.levels[j].name == level.name)
                        item.Child("name").ExpectedValue("a name no other level uses (also " +
                                                         gamedata::JoinIndex(n.path(), j) + ")");
                game.levels.push_back(std::move(level));
            }
            levelsRead = true;
        });
        r.Required("tutorialLevels", [&](const JsonNode& n) {
            if (!levelsRead) return;  // the level list's own fault comes first
            const int count = game.levelCount();
            // The list is known to be non-empty here, so the upper bound is at least 0. Ten levels
            // allow 0 … 9; a single level allows only 0.
            const std::string what = "an integer 0 … " + std::to_string(count - 1) + " (fewer than the " +
                                     std::to_string(count) + " levels, so that one is left to cycle)";
            if (!n.json().is_number()) n.ExpectedType(what);
            const double v = n.json().get<double>();
            if (v < 0 || v > count - 1 || v != std::floor(v)) n.ExpectedValue(what);
            game.tutorialLevels = static_cast<int>(v);
        });
    });
}

}  // namespace

int PhysicsLayers::layer(std::string_view name) const {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The range test comes before the indexing and the shift, and it also catches the -1 that `layer`
// returns for an unknown name.
bool PhysicsLayers::collides(int a, int b) const {
    const int count = static_cast<int>(collisionMasks.size());
    if (a < 0 || b < 0 || a >= count || b >= count) return false;
    return (collisionMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}

bool PhysicsLayers::collides(std::string_view a, std::string_view b) const { return collides(layer(a), layer(b)); }

// Fills a local object and returns it at the end, so a fault thrown on the way leaves the caller
// with no half-read data.
GameData GameData::Load(const std::filesystem::path& dataDir) {
    GameData game;
    // game.json first: the levels merge over its tuning and use its spawn points.
    const std::string gameFile = (dataDir / "game.json").string();
    const gamedata::Json gameJson = gamedata::ParseFile(dataDir / "game.json", gameFile);
    ReadGameFile(JsonNode(gameJson, "", gameFile), game);

    // Parsed only after game.json has been read through, so a fault there is reported before one
    // in the levels.
    const std::string levelsFile = (dataDir / "levels.json").string();
    const gamedata::Json levelsJson = gamedata::ParseFile(dataDir / "levels.json", levelsFile);
    ReadLevelsFile(JsonNode(levelsJson, "", levelsFile), game);
    return game;
}

std::filesystem::path GameData::DefaultDir() {
    // std::getenv returns null when the variable is unset, and that null is passed on as it is.
    return gamedata::FindDataDir(gamedata::ProgramDir(), std::getenv("XDG_DATA_DIRS"));
}

// The reference points into `levels` and lasts only until that vector is changed or destroyed.
const LevelData& GameData::level(int i) const {
    // Checked while still signed, because a negative index would turn into a huge std::size_t.
    if (i < 0 || i >= levelCount())
        throw std::out_of_range("level " + std::to_string(i) + " of " + std::to_string(levelCount()));
    return levels[static_cast<std::size_t>(i)];
}
