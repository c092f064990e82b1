// The data files and their loader: the shipped data has the shape the game needs, every malformed input gives its
// one exact line, and a level's tuning overrides merge over game.json's defaults.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/DataDirSupport.h"
#include "content/GameData.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using datadir::DataDir;
using datadir::Shipped;

/// The one line Load throws, or a note that it did not throw.
std::string LoadError(const fs::path& dir) {
    // Only DataError is turned into text. An exception of another type leaves this function and
    // fails the calling test, so a loader that lets, say, a raw JSON exception escape is noticed.
    // The text for a load without error starts with no file name, so it cannot equal an expected
    // message.
    try {
        GameData::Load(dir);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(loaded without error)";
}

// --- the shipped data -------------------------------------------------------------------------------------------

class ShippedDataTest : public ::testing::Test {
protected:
    // Loading runs once for the whole suite, before its first test, because the tests only read
    // the result. They all share this one object through data(), which hands it out as const so
    // that no test can change what the next one sees.
    static void SetUpTestSuite() { data_ = new GameData(GameData::Load(GameData::DefaultDir())); }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite; outside that span the pointer is
    // null and the dereference is undefined.
    static const GameData& data() { return *data_; }

private:
    static inline GameData* data_ = nullptr;
};

/// The rank-1 archers an army is worth: merging two of a rank makes one of the next, so Rank(r+1) is 2^r.
long Rank1Total(const LevelData& level) {
    // Ranks are stored from 0, so the shift gives Rank1 a worth of 1 and Rank14 a worth of 8192.
    // An army of Rank1, Rank1 and Rank3 adds up to 1 + 1 + 4 = 6. An empty army is worth 0.
    long sum = 0;
    for (const EnemyData& e : level.enemies) sum += 1L << e.rank;
    return sum;
}

// Returns the zero-based rank, so 9 means Rank10. An empty army gives -1, below every real rank,
// and therefore fails any "at least" check instead of passing as Rank1.
int HighestRank(const LevelData& level) {
    int highest = -1;
    for (const EnemyData& e : level.enemies) highest = std::max(highest, e.rank);
    return highest;
}

TEST_F(ShippedDataTest, ThreeTutorialLevelsThenNoRepeatForThreeHundredLevels) {
    EXPECT_EQ(data().tutorialLevels, 3);
    // The count covers the tutorial levels too, since level(i) numbers them first: with 3
    // tutorials, 300 levels leave 297 for the cycle.
    EXPECT_GE(data().levelCount(), 300) << "the cycle would come round to its easy start within 300 levels";
}

TEST_F(ShippedDataTest, FirstTutorialIsOneOrTwoRank1EnemiesSoTwoStartingArchersCanWin) {
    const LevelData& first = data().level(0);
    // These two stop the test when they fail, so the health sum below is not judged on an army of
    // the wrong size.
    ASSERT_GE(first.enemies.size(), 1u);
    ASSERT_LE(first.enemies.size(), 2u);
    for (const EnemyData& e : first.enemies) EXPECT_EQ(e.rank, 0);
    // Two Rank1 archers deal 2 x 10 per volley against the enemies' total health.
    int enemyHealth = 0;
    // The rank indexes the health table directly, both counting from 0. The level's own tuning is
    // used, not the defaults, because an override could change the enemies' health.
    for (const EnemyData& e : first.enemies) enemyHealth += data().tuningFor(0).enemyRanks.health[e.rank];
    // The limit is 2 archers × 2 volleys × 10 damage = 40 health. The 10 is written out here, so
    // it has to follow by hand if the damage of a Rank1 archer changes in the data.
    EXPECT_LE(enemyHealth, 2 * 2 * 10) << "two Rank1 archers need at most two volleys of body hits";
}

TEST_F(ShippedDataTest, EnemyArmiesNeverGetWeakerFromOneCycleLevelToTheNext) {
    // The player's army only grows; an enemy army worth fewer rank-1 archers than the one before would make the
    // game easier as it goes on.
    for (int i = data().tutorialLevels + 1; i < data().levelCount(); ++i) {
        EXPECT_GE(Rank1Total(data().level(i)), Rank1Total(data().level(i - 1))) << "level " << i;
        EXPECT_LE(data().level(i).enemies.size(), 15u) << "level " << i;
    }
    const LevelData& last = data().level(data().levelCount() - 1);
    EXPECT_GE(HighestRank(last), 9) << "the last level's army should reach Rank10 or above";
}

TEST_F(ShippedDataTest, CycleHasANightLevelAndASpearLevel) {
    bool night = false;
    bool spear = false;
    // Skips the tutorials: a night or spear level found there would be played once and would not
    // give the cycle any variety.
    for (int i = data().tutorialLevels; i < data().levelCount(); ++i) {
        night = night || data().level(i).sky == Sky::Night;
        spear = spear || data().level(i).model == Missile::Spear;
    }
    EXPECT_TRUE(night);
    EXPECT_TRUE(spear);
}

TEST_F(ShippedDataTest, EveryEnemyStandsOnTheEnemySideAtItsOwnSpot) {
    for (int i = 0; i < data().levelCount(); ++i) {
        const LevelData& level = data().level(i);
        for (std::size_t a = 0; a < level.enemies.size(); ++a) {
            EXPECT_GE(level.enemies[a].position.x, 5.f) << level.name << " enemy " << a;
            // Running b only up to a compares each pair once and never an enemy with itself.
            // Positions are compared exactly, so this catches two enemies on the same point, not
            // two that merely stand close.
            for (std::size_t b = 0; b < a; ++b)
                EXPECT_FALSE(level.enemies[a].position == level.enemies[b].position)
                    << level.name << " enemies " << b << " and " << a << " share a spot";
        }
    }
}

TEST_F(ShippedDataTest, PoolsHoldFiveAndGrowByFive) {
    // The list holds addresses so that the loop reads the pools in place.
    for (const PoolSize* pool : {&data().pools.arrow, &data().pools.trampoline, &data().pools.player, &data().pools.enemy}) {
        EXPECT_EQ(pool->preloadAmount, 5);
        EXPECT_EQ(pool->incrementSize, 5);
    }
}

TEST_F(ShippedDataTest, LayersNameEveryLayerTheGameUsesWithDefaultFirst) {
    const PhysicsLayers& layers = data().physics;
    // Same limit as the loader's own check, which refuses a 33rd layer.
    EXPECT_LE(layers.names.size(), 32u);
    EXPECT_EQ(layers.layer("Default"), 0);
    // layer() returns the index in the list, or -1 for an unknown name, so "at least 0" means the
    // layer exists. The -1 case itself is pinned by the last check.
    for (std::string_view name : REQUIRED_LAYERS) EXPECT_GE(layers.layer(name), 0) << name;
    EXPECT_EQ(layers.layer("NoSuchLayer"), -1);
}

TEST_F(ShippedDataTest, ArrowsHitTheOtherSideAndTheGroundButNeverTheirOwnSide) {
    const PhysicsLayers& l = data().physics;
    // Pairs are asked for in one order only. That is enough because CollisionMatrixIsSymmetric
    // checks that the reverse order gives the same answer.
    EXPECT_TRUE(l.collides("PlayerArrow", "EnemyHitZone"));
    EXPECT_TRUE(l.collides("EnemyArrow", "PlayerHitZone"));
    EXPECT_TRUE(l.collides("PlayerArrow", "Ground"));
    EXPECT_TRUE(l.collides("EnemyArrow", "Ground"));
    EXPECT_FALSE(l.collides("PlayerArrow", "PlayerHitZone"));
    EXPECT_FALSE(l.collides("EnemyArrow", "EnemyHitZone"));
    EXPECT_FALSE(l.collides("PlayerArrow", "EnemyBow"));
    EXPECT_FALSE(l.collides("EnemyArrow", "PlayerBow"));
    EXPECT_FALSE(l.collides("PlayerArrow", "EnemyArrow"));
    EXPECT_FALSE(l.collides("PlayerArrow", "PlayerArrow"));
    EXPECT_FALSE(l.collides("EnemyArrow", "EnemyArrow"));
    // The only meeting with its own bow: the arrow must be seen leaving that bow's trigger to count as flying.
    EXPECT_TRUE(l.collides("PlayerArrow", "PlayerBow"));
    EXPECT_TRUE(l.collides("EnemyArrow", "EnemyBow"));
    // The loop runs over the full list, MovementGrid included, so the layer must not collide with
    // itself either.
    for (const std::string& other : l.names) EXPECT_FALSE(l.collides("MovementGrid", other)) << other;
}

TEST_F(ShippedDataTest, CollisionMatrixIsSymmetric) {
    const PhysicsLayers& l = data().physics;
    // Uses the overload that takes indices and visits every ordered pair. The matrix is written in
    // game.json as pairs [a, b], and an entry applied in one direction only would make a hit
    // depend on which body is asked first.
    for (int a = 0; a < static_cast<int>(l.names.size()); ++a)
        for (int b = 0; b < static_cast<int>(l.names.size()); ++b) EXPECT_EQ(l.collides(a, b), l.collides(b, a));
}

// The enemy's volley, as the enemy fire control computes it, flown under the engine's gravity until it comes down to height y.
float EnemyVolleyLandingX(const EnemyFireTuning& fire, float degree, float height, float y) {
    // Must equal the gravity the arrows fly under in the game, or the landing point computed here
    // says nothing about the real volley.
    const float g = 9.81f;
    const glm::vec3 p = fire.anchor;
    // The sideways speed, which stays constant in flight. It must not be 0 because it divides
    // below; the loader's limit of 5 to 85 degrees for shootDegree keeps the cosine well above
    // that.
    const float lateral = fire.shootPower * std::fabs(std::cos(degree * 3.14159265f / 180.f));
    const float distance = std::fabs(p.x + fire.shootPower);
    // Example with made-up values: anchor x 10 and y 2, power 10, 60 degrees, height 5. Lateral
    // speed is 10 × 0.5 = 5, distance is 10 + 10 = 20 and flight is 4 s, so vy is (20 - 6) / 4 =
    // 3.5 m/s.
    const float flight = distance / lateral;
    const float vy = (4 * height - 3 * p.y) / flight;
    // Solves p.y + vy·t - g·t²/2 = y and takes the larger root, the moment of coming down. The
    // root is real whenever the anchor is at or above y. With vy 3.5, anchor y 2 and y 1.5, t is
    // (3.5 + √22.06) / 9.81, about 0.84 s.
    const float t = (vy + std::sqrt(vy * vy + 2 * g * (p.y - y))) / g;
    // Subtracts because the enemy shoots towards -x. In the example above the volley lands near 10
    // - 5 × 0.84 = 5.8.
    return p.x - lateral * t;
}

TEST_F(ShippedDataTest, DefaultEnemyVolleysComeDownAmongThePlayersArchers) {
    const TuningValues& t = data().tuning;
    const EnemyFireTuning& fire = t.enemyFire;
    // Takes the middle of both ranges, so the test judges the average volley; shots at the ends of
    // the ranges may land outside the window. The volley is followed down to y = 1.5, not to the
    // ground.
    const float mid = EnemyVolleyLandingX(fire, (fire.shootDegree.min + fire.shootDegree.max) / 2,
                                          (fire.shootHeight.min + fire.shootHeight.max) / 2, 1.5f);
    // The player's trampolines run from playersParent.x (row 0) to 14 m behind it (row 4).
    EXPECT_LT(mid, t.placement.playersParent.x + 4);
    // Together with the check before it, this leaves a window from 14 m behind the parent to 4 m
    // in front of it. For a parent at x = -5 that is -19 to -1.
    EXPECT_GT(mid, t.placement.playersParent.x - 14);
    EXPECT_GT(fire.anchor.x, 0) << "the enemy shoots from the +x side";
}

TEST_F(ShippedDataTest, AFullSwipeCanReachTheEnemysFrontRow) {
    const TuningValues& t = data().tuning;
    // The flat-ground range at 45 degrees, the longest for a given speed: v²/g. A power of 18
    // gives 324 / 9.81, about 33 m.
    const float range45 = t.aim.shootPower * t.aim.shootPower / 9.81f;
    // Relies on the first entry of spawnPoints standing in the enemy's front row; reordering that
    // list in game.json changes what is tested here.
    EXPECT_GT(t.aim.aimPointX + range45, data().spawnPoints.front().x);
}

TEST_F(ShippedDataTest, SpawnPointsStandOnTheEnemysHalfApart) {
    // During setup the enemies wait at their spawn points: all on the enemy's side, no two on one spot.
    ASSERT_EQ(data().spawnPoints.size(), 15u);
    for (std::size_t k = 0; k < data().spawnPoints.size(); ++k) {
        EXPECT_GT(data().spawnPoints[k].x, 0.f) << "spawn point " << k;
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_GT(glm::length(data().spawnPoints[k] - data().spawnPoints[j]), 1.f) << k << " and " << j;
    }
}

TEST_F(ShippedDataTest, ShippedOverridesOnlyTouchTheirOwnFields) {
    // Training Ground widens the enemy's aim; the rest stays at game.json's values.
    const TuningValues first = data().tuningFor(0);
    // Strictly below the minimum and strictly above the maximum: the range has to grow at both
    // ends, so a range that was only shifted fails.
    EXPECT_LT(first.enemyFire.shootDegree.min, data().tuning.enemyFire.shootDegree.min);
    EXPECT_GT(first.enemyFire.shootDegree.max, data().tuning.enemyFire.shootDegree.max);
    EXPECT_FLOAT_EQ(first.enemyFire.shootWaitDuration, data().tuning.enemyFire.shootWaitDuration);
    EXPECT_FLOAT_EQ(first.enemyFire.shootPower, data().tuning.enemyFire.shootPower);
    EXPECT_FLOAT_EQ(first.aim.shootPower, data().tuning.aim.shootPower);
    // The cycle's levels set only the height of the enemy's aim.
    const TuningValues cycle = data().tuningFor(data().tutorialLevels);
    EXPECT_FLOAT_EQ(cycle.enemyFire.shootWaitDuration, data().tuning.enemyFire.shootWaitDuration);
    EXPECT_FLOAT_EQ(cycle.enemyFire.shootDegree.min, data().tuning.enemyFire.shootDegree.min);
    EXPECT_FLOAT_EQ(cycle.enemyFire.shootDegree.max, data().tuning.enemyFire.shootDegree.max);
}

// One row of expected coins. The amounts are written as plain numbers and not computed from the
// formula, so a mistake in the formula cannot hide in the expectation as well.
struct ShippedCoins {
    int counter;
    std::int64_t archerPrice;
    std::int64_t trampolinePrice;
    std::int64_t winReward;
    std::int64_t lossReward;
};

TEST_F(ShippedDataTest, PricesAndRewardsFollowThePurchaseCounters) {
    // 10 × archer counter; 20 × trampoline counter + 30; a win 20 × archer counter + 10, a loss 10 × it.
    const ShippedCoins rows[] = {{1, 10, 50, 30, 10}, {2, 20, 70, 50, 20}, {3, 30, 90, 70, 30},
                                 {5, 50, 130, 110, 50}, {10, 100, 230, 210, 100}};
    const Economy& e = data().economy;
    // For counter 5 the row reads 10 × 5 = 50, 20 × 5 + 30 = 130, 20 × 5 + 10 = 110 and 10 × 5 =
    // 50. Several counters are needed because a single one could not tell the fixed part of a
    // price from the part that grows.
    for (const ShippedCoins& r : rows) {
        EXPECT_EQ(e.archerPrice.At(r.counter), r.archerPrice) << "counter " << r.counter;
        EXPECT_EQ(e.trampolinePrice.At(r.counter), r.trampolinePrice) << "counter " << r.counter;
        EXPECT_EQ(e.winReward.At(r.counter), r.winReward) << "counter " << r.counter;
        EXPECT_EQ(e.lossReward.At(r.counter), r.lossReward) << "counter " << r.counter;
    }
}

TEST_F(ShippedDataTest, LevelOutsideTheListIsAnError) {
    // A bad index is reported as std::out_of_range, not as DataError: it is a mistake of the
    // caller, not of the data files. Both ends are tried, and levelCount() itself is the first
    // index past the last level.
    EXPECT_THROW(data().level(-1), std::out_of_range);
    EXPECT_THROW(data().level(data().levelCount()), std::out_of_range);
    EXPECT_THROW(data().tuningFor(data().levelCount()), std::out_of_range);
}

// --- malformed inputs: one exact line each ---------------------------------------------------------------------

/// One fault: which file is replaced, how, and the line after "<file>: ".
struct Fault {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* file;
    // A function, not a string, so that the contents are made when the test runs. The table is
    // built during static initialisation, too early to depend on reading the shipped files.
    std::function<std::string()> contents;
    std::string message;
};

/// A levels.json; a vector, so that one level is never mistaken for the list.
Json Levels(const std::vector<Json>& levels, int tutorialLevels = 0) {
    // Starting from an explicit array keeps an empty input as [] in the file. A default Json would
    // be written as null and give a wrong-type message instead of the empty-list one.
    Json list = Json::array();
    for (const Json& level : levels) list.push_back(level);
    return Json{{"tutorialLevels", tutorialLevels}, {"levels", list}};
}

// By default the level has one Rank1 enemy without a spawn, which takes spawn point 0. That makes
// the level valid, so a test can add exactly one fault to it.
Json Level(const char* name, Json enemies = Json::array({Json{{"rank", "Rank1"}}})) {
    return Json{{"name", name}, {"enemies", std::move(enemies)}};
}

/// The shipped game.json changed by `change`.
std::function<std::string()> GameWith(std::function<void(Json&)> change) {
    return [change] {
        // Reads a fresh copy on each call, so one fault's change never reaches another. The change
        // function is captured by value because the returned function outlives this call.
        Json game = Shipped("game.json");
        change(game);
        return game.dump(2);
    };
}

std::function<std::string()> LevelsJson(Json levels) {
    // The JSON is already built when the table is; only turning it into text waits for the test.
    return [levels] { return levels.dump(2); };
}

// For input that a Json object cannot hold, such as broken syntax, an empty file or the same field
// twice.
std::function<std::string()> Text(std::string text) {
    return [text] { return text; };
}

// None of the enemies names a spawn, so enemy i falls back to spawn point i. That is how three
// enemies over two spawn points produce the error at enemies[2].
Json Enemies(int count, const char* rank = "Rank1") {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(Json{{"rank", rank}});
    return list;
}

// Each row should break one rule only, since Load reports a single line and a second fault could
// be the one it names. Indices in messages count from 0, lines and columns from 1. In the first
// row the key starts at column 7 with n, but the reader gives up on the next letter, hence column
// 8. The rows that change game.json lean on its shipped contents: removing health entry 13 leaves
// 13 values only because there were 14.
const Fault FAULTS[] = {
    {"BadJsonGivesLineAndColumn", "levels.json",
     Text("{\n  \"tutorialLevels\": 0,\n  \"levels\": [\n    { name: \"Camp\" }\n  ]\n}\n"),
     "invalid JSON at line 4, column 8: syntax error while parsing object key - invalid literal; last read: "
     "'\"levels\": [<U+000A>    { na'; expected string literal"},
    {"TrailingCommaGivesItsPosition", "game.json", Text("{\n  \"pools\": {},\n}\n"),
     "invalid JSON at line 3, column 1: syntax error while parsing object key - unexpected '}'; expected string "
     "literal"},
    {"EmptyFileIsBadJson", "levels.json", Text(""),
     "invalid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
     "'{', or a literal"},
    {"FieldNamedTwiceIsRefused", "levels.json",
     Text(R"({"tutorialLevels": 0, "levels": [{"name": "A", "enemies": [], "enemies": []}]})"),
     "levels[0].enemies: duplicate field"},
    {"TopLevelMustBeAnObject", "levels.json", Text("[1, 2]"), "expected an object, got an array"},
    {"WrongTypeNamesBoth", "levels.json", LevelsJson(Levels({Json{{"name", 3}, {"enemies", Json::array()}}})),
     "levels[0].name: expected a string, got a number"},
    {"WrongTypeOfNumberField", "game.json", GameWith([](Json& g) { g["tuning"]["aim"]["shootPower"] = "fast"; }),
     "tuning.aim.shootPower: expected a number 1 … 300 (m/s), got a string"},
    {"MisspeltFieldIsUnknown", "levels.json",
     LevelsJson(Levels({Json{{"name", "A"}, {"enemys", Json::array()}}})), "levels[0].enemys: unknown field"},
    {"MissingFieldIsNamed", "levels.json", LevelsJson(Levels({Json{{"name", "A"}}})),
     "levels[0].enemies: missing required field"},
    {"EmptyLevelList", "levels.json", LevelsJson(Levels({})),
     "levels: expected at least one level, got an empty list"},
    {"RankBeyondRank14", "levels.json",
     LevelsJson(Levels({Level("A"), Level("B"), Level("C"),
                        Level("D", Json::array({Json{{"rank", "Rank2"}}, Json{{"rank", "Rank15"}}}))})),
     "levels[3].enemies[1].rank: expected Rank1 … Rank14, got \"Rank15\""},
    {"RankAsNumber", "levels.json", LevelsJson(Levels({Level("A", Json::array({Json{{"rank", 3}}}))})),
     "levels[0].enemies[0].rank: expected Rank1 … Rank14, got 3"},
    {"TutorialLevelsAsManyAsLevels", "levels.json", LevelsJson(Levels({Level("A"), Level("B")}, 2)),
     "tutorialLevels: expected an integer 0 … 1 (fewer than the 2 levels, so that one is left to cycle), got 2"},
    {"TutorialLevelsNegative", "levels.json", LevelsJson(Levels({Level("A"), Level("B")}, -1)),
     "tutorialLevels: expected an integer 0 … 1 (fewer than the 2 levels, so that one is left to cycle), got -1"},
    {"UnknownSky", "levels.json", LevelsJson(Levels({Json{{"name", "A"}, {"sky", "Dusk"}, {"enemies", Json::array()}}})),
     "levels[0].sky: expected \"Day\" or \"Night\", got \"Dusk\""},
    {"UnknownModel", "levels.json",
     LevelsJson(Levels({Json{{"name", "A"}, {"model", "Axe"}, {"enemies", Json::array()}}})),
     "levels[0].model: expected \"Arrow\" or \"Spear\", got \"Axe\""},
    {"SixteenEnemies", "levels.json", LevelsJson(Levels({Level("A", Enemies(16))})),
     "levels[0].enemies: expected at most 15 enemies, got 16"},
    {"SpawnIndexOutOfRange", "levels.json",
     LevelsJson(Levels({Level("A", Json::array({Json{{"rank", "Rank1"}, {"spawn", 15}}}))})),
     "levels[0].enemies[0].spawn: expected a spawn point index 0 … 14, got 15"},
    {"SpawnIndexBeyondTheLevelsOwnPoints", "levels.json",
     LevelsJson(Levels({Json{{"name", "A"},
                             {"spawnPoints", Json::array({Json::array({10, 0, 0}), Json::array({12, 0, 0})})},
                             {"enemies", Enemies(3)}}})),
     "levels[0].enemies[2].spawn: expected a spawn point index 0 … 1, got none (without one an enemy takes the "
     "spawn point of its own index, 2)"},
    {"TwoEnemiesOnOneSpawnPoint", "levels.json",
     LevelsJson(Levels({Level("A", Json::array({Json{{"rank", "Rank1"}}, Json{{"rank", "Rank1"}, {"spawn", 0}}}))})),
     "levels[0].enemies[1].spawn: expected a spawn point no other enemy uses, got 0 (also levels[0].enemies[0])"},
    {"SpawnPositionOfTwoNumbers", "levels.json",
     LevelsJson(Levels({Level("A", Json::array({Json{{"rank", "Rank1"}, {"spawn", Json::array({1, 2})}}}))})),
     "levels[0].enemies[0].spawn: expected a position [x, y, z], got an array of 2"},
    {"LevelNameUsedTwice", "levels.json", LevelsJson(Levels({Level("Camp"), Level("Camp")})),
     "levels[1].name: expected a name no other level uses (also levels[0]), got \"Camp\""},
    {"OverrideOfUnknownTuningField", "levels.json",
     LevelsJson(Levels({Json{{"name", "A"}, {"enemies", Json::array()},
                             {"tuning", Json{{"enemyFire", Json{{"shootPowr", 3}}}}}}})),
     "levels[0].tuning.enemyFire.shootPowr: unknown field"},
    {"OverrideOfWrongType", "levels.json",
     LevelsJson(Levels({Json{{"name", "A"}, {"enemies", Json::array()},
                             {"tuning", Json{{"playerBobbing", Json{{"jump", 1}}}}}}})),
     "levels[0].tuning.playerBobbing.jump: expected true or false, got a number"},
    {"OverrideAngleOutOfRange", "levels.json",
     LevelsJson(Levels({Json{{"name", "A"}, {"enemies", Json::array()},
                             {"tuning", Json{{"enemyFire", Json{{"shootDegree", Json::array({40, 190})}}}}}}})),
     "levels[0].tuning.enemyFire.shootDegree[1]: expected a number 5 … 85 (degrees), got 190"},
    {"RangeMinAboveMax", "game.json", GameWith([](Json& g) { g["tuning"]["enemyFire"]["shootHeight"] = {8, 6}; }),
     "tuning.enemyFire.shootHeight: expected [min, max] with min <= max, got [8,6]"},
    {"MissingTuningValueInGameJson", "game.json",
     GameWith([](Json& g) { g["tuning"]["turns"].erase("cameraChangeWaitDuration"); }),
     "tuning.turns.cameraChangeWaitDuration: missing required field"},
    {"MissingLossReward", "game.json", GameWith([](Json& g) { g["economy"].erase("lossReward"); }),
     "economy.lossReward: missing required field"},
    {"UnknownPriceField", "game.json", GameWith([](Json& g) { g["economy"]["archerPrice"]["perLevel"] = 10; }),
     "economy.archerPrice.perLevel: unknown field"},
    {"CurveKeysOutOfOrder", "game.json",
     GameWith([](Json& g) { g["tuning"]["merge"]["mergeRotateCurve"][1]["time"] = -1; }),
     "tuning.merge.mergeRotateCurve[1].time: expected a time after the previous key's 0, got -1"},
    {"CurveOfOneKey", "game.json",
     GameWith([](Json& g) { g["tuning"]["playerBobbing"]["moveUp"].erase(1); }),
     "tuning.playerBobbing.moveUp: expected a curve of at least 2 keys, got 1"},
    {"BobWithZeroDuration", "game.json", GameWith([](Json& g) { g["tuning"]["enemyBobbing"]["moveTopDuration"] = 0; }),
     "tuning.enemyBobbing.moveTopDuration: expected a number 0.01 … 60 (seconds), got 0"},
    {"RankTableOfThirteen", "game.json", GameWith([](Json& g) { g["tuning"]["enemyRanks"]["health"].erase(13); }),
     "tuning.enemyRanks.health: expected 14 values, one per rank, got an array of 13"},
    {"NegativePoolPreload", "game.json", GameWith([](Json& g) { g["pools"]["Arrow"]["preloadAmount"] = -1; }),
     "pools.Arrow.preloadAmount: expected an integer 0 … 1000, got -1"},
    {"PoolThatCannotGrow", "game.json", GameWith([](Json& g) { g["pools"]["Enemy"]["incrementSize"] = 0; }),
     "pools.Enemy.incrementSize: expected an integer 1 … 1000, got 0"},
    {"FractionalPoolSize", "game.json", GameWith([](Json& g) { g["pools"]["Player"]["preloadAmount"] = 2.5; }),
     "pools.Player.preloadAmount: expected an integer 0 … 1000, got 2.5"},
    {"UnknownPool", "game.json", GameWith([](Json& g) { g["pools"]["Coin"] = Json::object(); }),
     "pools.Coin: unknown field"},
    {"UnknownLayerInMatrix", "game.json", GameWith([](Json& g) { g["physics"]["collisions"][2][1] = "Grund"; }),
     "physics.collisions[2][1]: expected a layer name from physics.layers, got \"Grund\""},
    {"MatrixEntryOfThree", "game.json",
     GameWith([](Json& g) { g["physics"]["collisions"][0] = {"Default", "Ground", "Grid"}; }),
     "physics.collisions[0]: expected a pair of layer names [a, b], got an array of 3"},
    {"LayerNamedTwice", "game.json", GameWith([](Json& g) { g["physics"]["layers"].push_back("Ground"); }),
     "physics.layers[11]: expected a name not used by another layer (also physics.layers[9]), got \"Ground\""},
    {"ThirtyThreeLayers", "game.json",
     GameWith([](Json& g) {
         // The shipped list has 11 layers, so 22 more make 33, one over the limit. The number in
         // each name keeps them distinct; otherwise the duplicate-name rule would be broken too.
         for (int i = 0; i < 22; ++i) g["physics"]["layers"].push_back("Extra" + std::to_string(i));
     }),
     "physics.layers: expected at most 32 layers, got 33"},
    {"LayerTheGameNeedsIsMissing", "game.json",
     GameWith([](Json& g) {
         g["physics"]["layers"].erase(4);  // EnemyArrow
         // Collision pairs that name the removed layer would be a second fault, an unknown layer
         // name. Emptying the matrix leaves the missing layer as the only one.
         g["physics"]["collisions"] = Json::array();
     }),
     "physics.layers: expected a layer named \"EnemyArrow\", got none"},
    {"DefaultNotFirst", "game.json",
     GameWith([](Json& g) { std::swap(g["physics"]["layers"][0], g["physics"]["layers"][1]); }),
     "physics.layers[0]: expected \"Default\" as the first layer, got \"Grid\""},
    {"EmptyDefaultSpawnPoints", "game.json", GameWith([](Json& g) { g["spawnPoints"] = Json::array(); }),
     "spawnPoints: expected at least one spawn point, got an empty list"},
};

class MalformedDataTest : public ::testing::TestWithParam<Fault> {};

TEST_P(MalformedDataTest, GivesItsExactOneLineMessage) {
    const Fault& fault = GetParam();
    DataDir dir;
    // Replaces one file; the other keeps its valid contents, so the error can only come from this
    // one. The fault's contents are produced here, at the call.
    dir.Write(fault.file, fault.contents());
    const std::string error = LoadError(dir.path());
    EXPECT_EQ(error, dir.Shown(fault.file) + ": " + fault.message);
    // The comparison above would accept a line break if the expected message held one too. This
    // check holds the table itself to the one-line rule.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Without this function the tests would be numbered; with it a failure shows the fault's name. The
// table must be defined above this point.
INSTANTIATE_TEST_SUITE_P(GameData, MalformedDataTest, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<Fault>& test) { return std::string(test.param.name); });

TEST(GameDataFilesTest, MissingFileCannotBeOpened) {
    DataDir dir;
    // A new DataDir already holds a loadable pair of files, so the file has to be taken away to be
    // missing.
    fs::remove(dir.path() / "levels.json");
    EXPECT_EQ(LoadError(dir.path()), dir.Shown("levels.json") + ": cannot open file");
}

TEST(GameDataFilesTest, FileNameIsShownAsTheFolderWasGiven) {
    // The app passes --data as typed; a relative folder stays relative in the message.
    DataDir dir;
    // LevelsJson returns a function, and the second pair of brackets runs it. The empty list is
    // just a handy fault: some error is needed for the path to appear in a message.
    dir.Write("levels.json", LevelsJson(Levels({}))());
    const fs::path before = fs::current_path();
    // Moves to the parent folder so that the bare folder name is a valid relative path. The
    // current folder belongs to the whole process, so it is put back before the check; a later
    // test using a relative path would otherwise look in the wrong place.
    fs::current_path(dir.path().parent_path());
    const std::string error = LoadError(dir.path().filename());
    fs::current_path(before);
    // The expected path is built from the relative name instead of dir.Shown, because the relative
    // form is the very thing under test.
    EXPECT_EQ(error, (dir.path().filename() / "levels.json").string() +
                         ": levels: expected at least one level, got an empty list");
}

TEST(GameDataFilesTest, MisspeltFieldIsReportedBeforeTheFieldItLeavesMissing) {
    DataDir dir;
    Json game = Shipped("game.json");
    // Two faults on purpose: shootPower is gone and shootPowr is unknown. Load reports one line,
    // and naming the misspelt field points straight at the typo, while "missing required field"
    // would send the reader looking for a field they believe they wrote.
    game["tuning"]["aim"].erase("shootPower");
    game["tuning"]["aim"]["shootPowr"] = 18;
    dir.Write("game.json", game);
    EXPECT_EQ(LoadError(dir.path()), dir.Shown("game.json") + ": tuning.aim.shootPowr: unknown field");
}

// --- level tuning overrides ------------------------------------------------------------------------------------

TEST(LevelTuningTest, OverrideMergesOverGameDefaultsFieldByField) {
    DataDir dir;
    // Level 0 has no overrides and level 1 has some in three different groups, so the same load
    // shows both the merge and that it does not leak into a neighbour.
    Json levels = Levels({Level("Plain"),
                          Json{{"name", "Tuned"},
                               {"enemies", Enemies(1)},
                               {"tuning", Json{{"enemyFire", Json{{"shootPower", 20}, {"shootHeight", {3, 4}}}},
                                               {"playerBobbing", Json{{"jump", false}}},
                                               {"turns", Json{{"cameraChangeWaitDuration", 0.25}}}}}}});
    dir.Write("levels.json", levels);
    const GameData data = GameData::Load(dir.path());
    const TuningValues& defaults = data.tuning;
    const TuningValues plain = data.tuningFor(0);
    const TuningValues tuned = data.tuningFor(1);

    EXPECT_FLOAT_EQ(tuned.enemyFire.shootPower, 20.f);
    // A range is overridden as a pair: [3, 4] sets both min and max.
    EXPECT_FLOAT_EQ(tuned.enemyFire.shootHeight.min, 3.f);
    EXPECT_FLOAT_EQ(tuned.enemyFire.shootHeight.max, 4.f);
    EXPECT_FALSE(tuned.playerBobbing.jump);
    EXPECT_FLOAT_EQ(tuned.turns.cameraChangeWaitDuration, 0.25f);
    // Fields beside the overridden ones keep the defaults.
    EXPECT_FLOAT_EQ(tuned.enemyFire.shootWaitDuration, defaults.enemyFire.shootWaitDuration);
    EXPECT_FLOAT_EQ(tuned.enemyFire.shootDegree.min, defaults.enemyFire.shootDegree.min);
    EXPECT_EQ(tuned.enemyFire.anchor, defaults.enemyFire.anchor);
    EXPECT_FLOAT_EQ(tuned.playerBobbing.jumpTopPosY, defaults.playerBobbing.jumpTopPosY);
    EXPECT_EQ(tuned.playerBobbing.moveUp.keys.size(), defaults.playerBobbing.moveUp.keys.size());
    EXPECT_FLOAT_EQ(tuned.aim.shootPower, defaults.aim.shootPower);
    // Another level is untouched.
    EXPECT_FLOAT_EQ(plain.enemyFire.shootPower, defaults.enemyFire.shootPower);
    EXPECT_EQ(plain.playerBobbing.jump, defaults.playerBobbing.jump);
    // If the default were already 20, the checks on shootPower would pass without any merging. The
    // next line guards the jump flag in the same way, since the override sets it to false.
    EXPECT_NE(defaults.enemyFire.shootPower, 20.f) << "the override must differ from the default to show anything";
    EXPECT_TRUE(defaults.playerBobbing.jump);
}

TEST(LevelTuningTest, OverriddenCurveReplacesTheWholeCurve) {
    DataDir dir;
    // The times must rise from key to key or the loader refuses the curve. Only the last key gives
    // a tangent, which leaves the others to show the default.
    const Json curve = Json::array({Json{{"time", 0}, {"value", 1}}, Json{{"time", 0.5}, {"value", 0.5}},
                                    Json{{"time", 1}, {"value", 0}, {"inTangent", -2}}});
    dir.Write("levels.json", Levels({Json{{"name", "A"}, {"enemies", Enemies(1)},
                                          {"tuning", Json{{"merge", Json{{"mergeRotateCurve", curve}}}}}}}));
    // Copies the curve out, because the loaded GameData is a temporary that is gone at the end of
    // this statement; a reference into it could dangle.
    const CurveValue c = GameData::Load(dir.path()).tuningFor(0).merge.mergeRotateCurve;
    // Stops the test on a wrong count, because keys[2] is read below.
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_FLOAT_EQ(c.keys[0].value, 1.f);
    EXPECT_FLOAT_EQ(c.keys[0].outTangent, 0.f) << "tangents default to 0";
    EXPECT_FLOAT_EQ(c.keys[2].inTangent, -2.f);
}

// --- spawn points ----------------------------------------------------------------------------------------------

TEST(LevelSpawnsTest, IndexPositionAndDefaultAllResolveToPositions) {
    DataDir dir;
    // The three ways to place an enemy: no spawn, an index, and a position of its own.
    const Json enemies = Json::array({Json{{"rank", "Rank3"}},                                   // spawn point 0
                                      Json{{"rank", "Rank14"}, {"spawn", 2}},                    // spawn point 2
                                      Json{{"rank", "Rank1"}, {"spawn", Json::array({30, 1, 2})}}});  // a position
    dir.Write("levels.json", Levels({Json{{"name", "A"},
                                          {"spawnPoints", {{11, 0, 0}, {12, 0, 0}, {13, 0, 1}}},
                                          {"enemies", enemies}},
                                     Json{{"name", "B"}, {"enemies", Enemies(2)}}}));
    const GameData data = GameData::Load(dir.path());
    const LevelData& a = data.level(0);
    ASSERT_EQ(a.enemies.size(), 3u);
    // Rank names count from 1 and stored ranks from 0, so Rank3 becomes 2 and Rank14 below becomes
    // 13.
    EXPECT_EQ(a.enemies[0].rank, 2);
    // Without a spawn the enemy's place in the list is its index, so the first enemy gets point 0.
    EXPECT_EQ(a.enemies[0].spawnIndex, 0);
    EXPECT_EQ(a.enemies[0].position, glm::vec3(11, 0, 0));
    EXPECT_EQ(a.enemies[1].rank, 13);
    // Index 2 is the third of the level's own points, (13, 0, 1).
    EXPECT_EQ(a.enemies[1].position, glm::vec3(13, 0, 1));
    // An enemy with its own position belongs to no spawn point, which is stored as -1. Check for
    // that before using spawnIndex to look up a point.
    EXPECT_EQ(a.enemies[2].spawnIndex, -1);
    EXPECT_EQ(a.enemies[2].position, glm::vec3(30, 1, 2));
    // The level names neither a sky nor a model, so these are the values used when the fields are
    // left out.
    EXPECT_EQ(a.sky, Sky::Day);
    EXPECT_EQ(a.model, Missile::Arrow);
    // A level without spawn points of its own uses game.json's.
    const LevelData& b = data.level(1);
    // The second enemy is checked because its index is not 0: a fallback that gave everyone the
    // first point would pass on enemy 0.
    EXPECT_EQ(b.enemies[1].position, data.spawnPoints[1]);
}

}  // namespace
