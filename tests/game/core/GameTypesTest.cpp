// The shared enumerations' names.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameTypes.h"

namespace {

template <class E>
std::vector<std::string> NamesOf(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(ToString(static_cast<E>(i)));
    return names;
}

/// The names of the values 0 … count - 1 of an enumeration, and of the values just outside.
template <class E>
void ExpectEveryValueNamedOnce(int count, const char* what) {
    std::set<std::string> seen;
    for (const std::string& name : NamesOf<E>(count)) {
        EXPECT_NE(name, "?") << what << ": a value without a name";
        EXPECT_TRUE(seen.insert(name).second) << what << ": " << name << " names two values";
    }
    EXPECT_STREQ(ToString(static_cast<E>(count)), "?") << what << ": a name past the last value";
    EXPECT_STREQ(ToString(static_cast<E>(-1)), "?") << what;
}

// The state dump, the trace and the logs print these names, and the data files and scripts are written with them:
// a value added without a name, or a name table that slips by one, would print one value as another.
TEST(GameTypesTest, EveryValueHasItsOwnNameAndNoneOutsideTheRange_CatchesANameTableOutOfStepWithItsEnumeration) {
    ExpectEveryValueNamedOnce<TurnType>(3, "TurnType");
    ExpectEveryValueNamedOnce<CameraType>(4, "CameraType");
    ExpectEveryValueNamedOnce<SoundEffects>(8, "SoundEffects");
    ExpectEveryValueNamedOnce<DefaultMusic>(2, "DefaultMusic");
    ExpectEveryValueNamedOnce<SkyboxType>(2, "SkyboxType");
    ExpectEveryValueNamedOnce<ShootedModelType>(2, "ShootedModelType");
    ExpectEveryValueNamedOnce<BowState>(2, "BowState");
    ExpectEveryValueNamedOnce<PlayerColliderType>(2, "PlayerColliderType");
    ExpectEveryValueNamedOnce<EnemyColliderType>(2, "EnemyColliderType");
    ExpectEveryValueNamedOnce<PlayerRankType>(RANK_COUNT, "PlayerRankType");
    ExpectEveryValueNamedOnce<EnemyRankType>(RANK_COUNT, "EnemyRankType");
    // The level files name ranks "Rank1" … "Rank14": the name of a rank index is one more than the index.
    for (int i = 0; i < RANK_COUNT; ++i) {
        EXPECT_EQ(ToString(static_cast<PlayerRankType>(i)), "Rank" + std::to_string(i + 1));
        EXPECT_STREQ(ToString(static_cast<EnemyRankType>(i)), ToString(static_cast<PlayerRankType>(i)));
    }
}

}  // namespace
