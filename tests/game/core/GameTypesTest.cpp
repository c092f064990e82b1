// The shared enumerations, the animator hash and the static tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/SharedData.h"
#include "engine/anim/AnimatorHash.h"
#include "game/core/AnimationNames.h"
#include "game/core/Constants.h"
#include "game/core/GameTypes.h"

namespace {

template <class E>
std::vector<std::string> NamesOf(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(ToString(static_cast<E>(i)));
    return names;
}

TEST(GameTypesTest, EnumerationsHaveTheirValuesInOrderFromZero_CatchesAReorderedOrMisspelledValue) {
    using V = std::vector<std::string>;
    EXPECT_EQ(NamesOf<TurnType>(3), (V{"None", "Player", "Enemy"}));
    EXPECT_EQ(NamesOf<CameraType>(4), (V{"Player", "Enemy", "Arrow", "Merge"}));
    EXPECT_EQ(NamesOf<SoundEffects>(8),
              (V{"Shoot", "TakeDamage", "Merge", "Buy", "ArrowStab", "Lose", "Win", "Refusal"}));
    EXPECT_EQ(NamesOf<DefaultMusic>(2), (V{"Merge", "War"}));
    EXPECT_EQ(NamesOf<SkyboxType>(2), (V{"Day", "Night"}));
    EXPECT_EQ(NamesOf<ShootedModelType>(2), (V{"Arrow", "Spear"}));
    EXPECT_EQ(NamesOf<BowState>(2), (V{"Standby", "Ready"}));
    EXPECT_EQ(NamesOf<PlayerColliderType>(2), (V{"Head", "Body"}));
    EXPECT_EQ(NamesOf<EnemyColliderType>(2), (V{"Head", "Body"}));
    V ranks;
    for (int i = 1; i <= 14; ++i) ranks.push_back("Rank" + std::to_string(i));
    EXPECT_EQ(NamesOf<PlayerRankType>(14), ranks);
    EXPECT_EQ(NamesOf<EnemyRankType>(14), ranks);
    EXPECT_EQ(static_cast<int>(TurnType::Enemy), 2);
    EXPECT_EQ(static_cast<int>(SoundEffects::Win), 6);
    EXPECT_EQ(static_cast<int>(PlayerRankType::Rank14), 13);
    EXPECT_EQ(static_cast<int>(EnemyRankType::Rank14), 13);
    EXPECT_EQ(RANK_COUNT, 14);
}

TEST(GameTypesTest, ValueOutsideAnEnumerationHasNoName_CatchesAnOutOfBoundsNameTable) {
    EXPECT_STREQ(ToString(static_cast<TurnType>(3)), "?");
    EXPECT_STREQ(ToString(static_cast<PlayerRankType>(14)), "?");
    EXPECT_STREQ(ToString(static_cast<EnemyColliderType>(-1)), "?");
}

TEST(AnimatorHashTest, IsThe32BitFnv1aOfTheName_CatchesAHashThatDiffersBetweenBuildsOrFromTheAnimator) {
    struct Case {
        const char* name;
        std::uint32_t hash;
    };
    // Published FNV-1a test vectors.
    for (const Case& c : {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}}) {
        EXPECT_EQ(static_cast<std::uint32_t>(engine::AnimatorHash(c.name)), c.hash) << c.name;
    }
}

TEST(AnimationNamesTest, TriggersAreTheHashesOfTheirNames_CatchesASwappedOrMistypedTrigger) {
    EXPECT_EQ(AnimationNames::Idle, engine::AnimatorHash("Idle"));
    EXPECT_EQ(AnimationNames::TakeDamage, engine::AnimatorHash("TakeDamage"));
    EXPECT_NE(AnimationNames::Idle, AnimationNames::TakeDamage);
}

TEST(ConstantsTest, HoldTheLevelKeyAndTheSwitchTints_CatchesAWrongKeyOrTint) {
    EXPECT_STREQ(Constants::CURRENT_LEVEL, "CurrentLevel");
    EXPECT_EQ(Constants::MidGray, glm::vec4(0.6415094f, 0.6415094f, 0.6415094f, 1.0f));
    EXPECT_EQ(Constants::Yellow, glm::vec4(1.0f, 0.8078431f, 0.2941177f, 1.0f));
    EXPECT_NEAR(Constants::Yellow.g * 255.0f, 206.0f, 1e-3f);
    EXPECT_NEAR(Constants::Yellow.b * 255.0f, 75.0f, 1e-3f);
}

TEST(SharedDataTest, FreshAssetsHoldZeroesAndFourteenRanks_CatchesAMissingRankEntry) {
    SharedData data;
    EXPECT_EQ(data.Coin.Value, 0);
    EXPECT_EQ(data.TrampolineAmount.Value, 0);
    EXPECT_EQ(data.TrampolineLevel.Value, 0);
    EXPECT_EQ(data.ArcherLevel.Value, 0);
    ASSERT_EQ(data.HealthRank.size(), 14u);
    ASSERT_EQ(data.ArrowDamages.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(data.HealthRank[i].Value, 0);
        EXPECT_EQ(data.ArrowDamages[i].Value, 0);
    }
    EXPECT_EQ(data.RanksData.ranks, std::vector<int>(14, 0));
}

TEST(SharedDataTest, EveryHolderSeesTheSameInstance_CatchesAComponentGivenACopy) {
    SharedData data;
    IntVariable* coinOfTheShop = &data.Coin;
    IntVariable* coinOfTheDisplay = &data.Coin;
    coinOfTheShop->Value = 40;
    EXPECT_EQ(coinOfTheDisplay->Value, 40);

    std::vector<IntVariable*> health = data.HealthRankList();
    std::vector<IntVariable*> damage = data.ArrowDamagesList();
    ASSERT_EQ(health.size(), 14u);
    ASSERT_EQ(damage.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(health[i], &data.HealthRank[i]) << i;
        EXPECT_EQ(damage[i], &data.ArrowDamages[i]) << i;
    }
    health[13]->Value = 80;
    EXPECT_EQ(data.HealthRank[13].Value, 80);
}

}  // namespace
