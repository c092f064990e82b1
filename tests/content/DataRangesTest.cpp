// Every number of the data files within a range a game can play with, and files nested no deeper than a few dozen
// levels: each fault is one line naming the file, the JSON path and the allowed range, and the bounds themselves load.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/data/JsonReader.h"
#include "content/DataDirSupport.h"

namespace {

using datadir::DataDir;
using datadir::Json;
using datadir::Shipped;

/// One value out of its range: the file changed, and the line after "<file>: ".
struct OutOfRange {
    // Doubles as the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* file;
    // Edits a parsed copy of the shipped file in place. Everything it leaves alone stays valid, so
    // the fault reported can only come from this edit.
    std::function<void(Json&)> change;
    // Compared in full, so the path, the range, the unit and the way the value is printed all have
    // to match; the file name is left out because Fault strips it.
    const char* message;
};

// Shows the case by name in failure output; without it googletest would dump the bytes of the
// struct.
void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }

// On a Json that is not const, operator[] adds a null entry for an unknown key instead of failing.
// A misspelt key in a case therefore leaves the intended value untouched, and the case then fails
// on its message.
Json& Tuning(Json& game) { return game["tuning"]; }
// The first level stands for the rest, which is why the expected paths in its cases begin with
// levels[0].
Json& FirstLevel(Json& levels) { return levels["levels"][0]; }

// Values are quoted as JSON prints them: 1e30 comes back as 1e+30, the double -1e9 as
// -1000000000.0 and the integer 301 as 301, so the type used in a change decides the text
// expected. Some cases break a rule between values rather than a single range. In FreeFirstArcher
// base 0 and perStep 0 are each allowed, but their sum is below the one coin a first purchase must
// cost, and the fault is placed at perStep.
const OutOfRange CASES[] = {
    // The values that made battles stall or overflow.
    {"EnemyWaitOfAnAge", "game.json", [](Json& g) { Tuning(g)["enemyFire"]["shootWaitDuration"] = 1e30; },
     "tuning.enemyFire.shootWaitDuration: expected a number 0 … 60 (seconds), got 1e+30"},
    {"CameraWaitOfAnAge", "game.json", [](Json& g) { Tuning(g)["turns"]["cameraChangeWaitDuration"] = 1e30; },
     "tuning.turns.cameraChangeWaitDuration: expected a number 0 … 60 (seconds), got 1e+30"},
    {"SpawnPointInTheSky", "game.json", [](Json& g) { g["spawnPoints"][3][1] = 1000; },
     "spawnPoints[3][1]: expected a number -2 … 10 (metres, world y), got 1000"},
    {"EnemyFormationOffThePlane", "game.json",
     [](Json& g) { Tuning(g)["placement"]["enemysParent"][2] = 2147483648.0; },
     "tuning.placement.enemysParent[2]: expected a number -0.25 … 0.25 (metres off the duel's plane z = 0), got "
     "2147483648.0"},
    {"BobFarBelowTheTrampoline", "game.json", [](Json& g) { Tuning(g)["playerBobbing"]["jumpTopPosY"] = -1e9; },
     "tuning.playerBobbing.jumpTopPosY: expected a number -1 … 5 (metres), got -1000000000.0"},
    {"NoCollisionsAtAll", "game.json", [](Json& g) { g["physics"]["collisions"] = Json::array(); },
     "physics.collisions: expected the pair [\"PlayerArrow\", \"PlayerBow\"] (a player arrow starts its flight on "
     "leaving its bow), got none"},
    {"ArrowsThatCannotHitTheEnemy", "game.json",
     [](Json& g) {
         // Rebuilt without one pair instead of emptied, so the pair of player arrow and bow is
         // still there and the loader gets as far as naming the enemy's hit zone.
         Json kept = Json::array();
         // Array comparison heeds order, so this removes the pair only as written here, with the
         // arrow first; the same two names the other way round would be kept.
         for (const Json& pair : g["physics"]["collisions"])
             if (pair != Json::array({"PlayerArrow", "EnemyHitZone"})) kept.push_back(pair);
         g["physics"]["collisions"] = kept;
     },
     "physics.collisions: expected the pair [\"PlayerArrow\", \"EnemyHitZone\"] (player arrows hit the enemy's "
     "archers), got none"},
    {"PlayerShotPastFloat", "game.json", [](Json& g) { Tuning(g)["aim"]["shootPower"] = 3e38; },
     "tuning.aim.shootPower: expected a number 1 … 300 (m/s), got 3e+38"},
    // One case for each of the other ranges, at the first value past a bound.
    {"NegativeWait", "game.json", [](Json& g) { Tuning(g)["enemyFire"]["shootWaitDuration"] = -0.5; },
     "tuning.enemyFire.shootWaitDuration: expected a number 0 … 60 (seconds), got -0.5"},
    {"EnemyShotTooFast", "game.json", [](Json& g) { Tuning(g)["enemyFire"]["shootPower"] = 301; },
     "tuning.enemyFire.shootPower: expected a number 1 … 300 (m/s), got 301"},
    {"FlatLaunchAngle", "game.json", [](Json& g) { Tuning(g)["enemyFire"]["shootDegree"][0] = 0; },
     "tuning.enemyFire.shootDegree[0]: expected a number 5 … 85 (degrees), got 0"},
    {"PeakOutOfSight", "game.json", [](Json& g) { Tuning(g)["enemyFire"]["shootHeight"][1] = 1000; },
     "tuning.enemyFire.shootHeight[1]: expected a number 0 … 100 (metres, world y), got 1000"},
    {"LaunchPointOffThePlane", "game.json", [](Json& g) { Tuning(g)["enemyFire"]["anchor"][2] = 3; },
     "tuning.enemyFire.anchor[2]: expected a number -0.25 … 0.25 (metres off the duel's plane z = 0), got 3"},
    {"DotSpacingOfZero", "game.json", [](Json& g) { Tuning(g)["aim"]["aimLenghtDecreaseAmount"] = 0; },
     "tuning.aim.aimLenghtDecreaseAmount: expected a number 0.1 … 100 (divisor), got 0"},
    {"AimLineOnTheEnemysSide", "game.json", [](Json& g) { Tuning(g)["aim"]["aimPointX"] = 5; },
     "tuning.aim.aimPointX: expected a number -60 … 0 (metres, world x), got 5"},
    {"AimLineFarAboveTheBow", "game.json", [](Json& g) { Tuning(g)["aim"]["aimPointOffsetY"] = 11; },
     "tuning.aim.aimPointOffsetY: expected a number -10 … 10 (metres), got 11"},
    {"BobOfAnHour", "game.json", [](Json& g) { Tuning(g)["enemyBobbing"]["moveBottomDuration"] = 3600; },
     "tuning.enemyBobbing.moveBottomDuration: expected a number 0.01 … 60 (seconds), got 3600"},
    {"MergeShakeOfZero", "game.json", [](Json& g) { Tuning(g)["merge"]["mergeRotateDuration"] = 0; },
     "tuning.merge.mergeRotateDuration: expected a number 0.01 … 60 (seconds), got 0"},
    {"CurveValueOfABillion", "game.json", [](Json& g) { Tuning(g)["tutorial"]["yoyoCurve"][1]["value"] = 1e9; },
     "tuning.tutorial.yoyoCurve[1].value: expected a number -10 … 10 (curve value), got 1000000000.0"},
    {"CurveTangentTooSteep", "game.json",
     [](Json& g) { Tuning(g)["merge"]["mergeRotateCurve"][0]["outTangent"] = 1e6; },
     "tuning.merge.mergeRotateCurve[0].outTangent: expected a number -100 … 100 (slope), got 1000000.0"},
    {"CurveKeyFarInTime", "game.json", [](Json& g) { Tuning(g)["playerBobbing"]["moveDown"][1]["time"] = 50; },
     "tuning.playerBobbing.moveDown[1].time: expected a number -1 … 2 (curve time), got 50"},
    {"FormationTurnedAround", "game.json", [](Json& g) { Tuning(g)["placement"]["enemysParentYaw"] = 180; },
     "tuning.placement.enemysParentYaw: expected a number -20 … 20 (degrees), got 180"},
    {"FormationOnThePlayersSide", "game.json", [](Json& g) { Tuning(g)["placement"]["enemysParent"][0] = -15; },
     "tuning.placement.enemysParent[0]: expected a number 14 … 26 (metres, world x), got -15"},
    {"GridInTheRiver", "game.json", [](Json& g) { Tuning(g)["placement"]["playersParent"][0] = -3; },
     "tuning.placement.playersParent[0]: expected a number -35 … -6 (metres, world x), got -3"},
    {"SpawnPointOffTheField", "game.json", [](Json& g) { g["spawnPoints"][0][2] = 40; },
     "spawnPoints[0][2]: expected a number -22 … 22 (metres, world z), got 40"},
    // The shop's prices and the level rewards.
    {"ArcherPriceBelowNothing", "game.json", [](Json& g) { g["economy"]["archerPrice"]["base"] = -1; },
     "economy.archerPrice.base: expected an integer 0 … 1000000, got -1"},
    {"RewardStepOfAMillion", "game.json", [](Json& g) { g["economy"]["winReward"]["perStep"] = 1000000; },
     "economy.winReward.perStep: expected an integer 0 … 10000, got 1000000"},
    {"FreeFirstArcher", "game.json", [](Json& g) { g["economy"]["archerPrice"] = Json{{"base", 0}, {"perStep", 0}}; },
     "economy.archerPrice.perStep: expected a price of at least 1 coin at the first purchase (base + perStep >= 1), "
     "got 0"},
    {"FractionalTrampolinePrice", "game.json", [](Json& g) { g["economy"]["trampolinePrice"]["perStep"] = 2.5; },
     "economy.trampolinePrice.perStep: expected an integer 0 … 10000, got 2.5"},
    // levels.json: its own spawn points, spawn positions and overrides.
    {"LevelSpawnPointBehindThePlayer", "levels.json",
     [](Json& l) { FirstLevel(l)["spawnPoints"] = Json::array({Json::array({-30, 0, 0})}); },
     "levels[0].spawnPoints[0][0]: expected a number 0 … 68 (metres, world x), got -30"},
    {"EnemyPositionInTheSky", "levels.json", [](Json& l) { FirstLevel(l)["enemies"][0]["spawn"] = {12, 1000, 0}; },
     "levels[0].enemies[0].spawn[1]: expected a number -2 … 10 (metres, world y), got 1000"},
    {"OverriddenWaitOfAnAge", "levels.json",
     [](Json& l) { FirstLevel(l)["tuning"] = Json{{"turns", Json{{"cameraChangeWaitDuration", 61}}}}; },
     "levels[0].tuning.turns.cameraChangeWaitDuration: expected a number 0 … 60 (seconds), got 61"},
};

// Needs no set-up of its own: each case writes into its own scratch folder, so no edit carries
// over to another case.
class OutOfRangeTest : public ::testing::TestWithParam<OutOfRange> {};

// Parses the shipped file, applies the one change, writes the result over the scratch copy and
// compares the line that loading throws. The other data file stays as shipped. If the load
// succeeds or the fault lies in the other file, Fault returns a note instead, and the comparison
// shows that note.
TEST_P(OutOfRangeTest, IsRefusedWithTheFileThePathAndTheRange) {
    const OutOfRange& c = GetParam();
    DataDir dir;
    Json json = Shipped(c.file);
    c.change(json);
    dir.Write(c.file, json.dump(2));
    EXPECT_EQ(dir.Fault(c.file), c.message);
}

// Each case runs as a test named after it, so a single range can be picked out with a filter.
INSTANTIATE_TEST_SUITE_P(DataRanges, OutOfRangeTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<OutOfRange>& test) { return std::string(test.param.name); });

// Puts many bounds into one file, since a single refused value is enough to make the load fail and
// its line says which one. It guards against a comparison that shuts out the end of a range, which
// the cases above, lying outside the ranges, cannot notice.
TEST(DataRangesTest, TheBoundsThemselvesLoad) {
    DataDir dir;
    Json game = Shipped("game.json");
    Json& t = Tuning(game);
    t["turns"]["cameraChangeWaitDuration"] = 0;
    t["enemyFire"]["shootWaitDuration"] = 60;
    t["aim"]["shootPower"] = 300;
    t["enemyFire"]["shootPower"] = 1;
    // Both ends of the range at once, 5 and 85. A braced list of plain numbers becomes a JSON
    // array, which is the form the file uses for pairs and vectors.
    t["enemyFire"]["shootDegree"] = {5, 85};
    t["enemyFire"]["shootHeight"] = {0, 100};
    t["enemyFire"]["anchor"] = {68, 20, -0.25};
    // The top height takes the upper bound and the bottom height the lower one, so the bob keeps
    // its top above its bottom.
    t["playerBobbing"]["jumpTopPosY"] = 5;
    t["playerBobbing"]["jumpBottomPosY"] = -1;
    // The shortest duration allowed; zero is refused, as MergeShakeOfZero shows for another
    // duration.
    t["playerBobbing"]["moveTopDuration"] = 0.01;
    t["placement"]["playersParent"] = {-35, 5, 0.25};
    t["placement"]["enemysParent"] = {26, -2, -0.25};
    t["placement"]["enemysParentYaw"] = -20;
    // This point and the next are opposite corners of the spawn volume: x from 0 to 68, y from -2
    // to 10 and z from -22 to 22.
    game["spawnPoints"][0] = {0, -2, -22};
    game["spawnPoints"][1] = {68, 10, 22};
    dir.Write("game.json", game.dump(2));

    // Stops here with the loader's own line if a bound is refused; the second load below would
    // only throw.
    ASSERT_EQ(dir.Fault("game.json"), "(loaded without error)");
    const GameData data = GameData::Load(dir.path());
    // Reading values back shows that a bound arrives unchanged rather than merely being accepted.
    EXPECT_FLOAT_EQ(data.tuning.enemyFire.shootWaitDuration, 60.0f);
    EXPECT_FLOAT_EQ(data.tuning.aim.shootPower, 300.0f);
    // Exact comparison works here because 26, -2 and -0.25 have exact float values.
    EXPECT_EQ(data.tuning.placement.enemysParent, glm::vec3(26.0f, -2.0f, -0.25f));
    EXPECT_EQ(data.spawnPoints[1], glm::vec3(68.0f, 10.0f, 22.0f));
}

/// `depth` arrays, one inside the other.
std::string Nested(int depth) {
    // Nested(3) gives [[[]]], with the innermost array empty, so the depth is exactly the number
    // asked for. The depth must not be negative, since the cast would turn it into a huge count.
    const auto n = static_cast<std::size_t>(depth);
    return std::string(n, '[') + std::string(n, ']');
}

TEST(DataNestingTest, ThirtyTwoLevelsParseAndTheThirtyThirdIsNamedByItsPath) {
    // Parses the text directly, without a folder; the second argument is the name that appears at
    // the front of the error.
    EXPECT_NO_THROW(gamedata::ParseText(Nested(DataRanges::MAX_NESTING), "deep.json"));
    std::string path;
    // The outermost array has an empty path and each further one adds a [0], so the 33rd array,
    // the first one too deep, is reached by 32 of them.
    for (int i = 0; i < DataRanges::MAX_NESTING; ++i) path += "[0]";
    try {
        gamedata::ParseText(Nested(DataRanges::MAX_NESTING + 1), "deep.json");
        // Reached only when nothing was thrown, so a lost limit fails the test instead of passing
        // unnoticed.
        FAIL() << "33 levels parsed";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "deep.json: " + path + ": expected at most 32 levels of nested objects and arrays, got more");
    }
}

TEST(DataNestingTest, DeepFileIsRefusedAtItsThirtyThirdLevel) {
    // Memory once grew with the square of the depth (3 GB at 40,000 levels); 5,000 shows the limit without risking
    // the machine should it ever be lost. The scenario test bad_data.sh runs 100,000 levels through the game.
    DataDir dir;
    // The text opens thousands of objects and closes none. A fault about depth rather than about
    // broken syntax therefore shows that parsing stops at the limit and does not first read to the
    // end.
    std::string text = "{\"tutorialLevels\": 0, \"levels\": ";
    // The outer object is level 1 and the value of levels is level 2, so every pass adds one more
    // and the limit of 32 is crossed early in the 5,000.
    for (int i = 0; i < 5000; ++i) text += "{\"a\": ";
    dir.Write("levels.json", text);
    const std::string fault = dir.Fault("levels.json");
    // However deep the path, the fault must stay on one line.
    EXPECT_EQ(fault.find('\n'), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. Only the first steps of the path are compared here; the full path is pinned down
    // by the array test above.
    EXPECT_EQ(fault.rfind("levels.a.a.a.", 0), 0u) << fault;
    EXPECT_NE(fault.find(": expected at most 32 levels of nested objects and arrays, got more"), std::string::npos)
        << fault;
}

}  // namespace
