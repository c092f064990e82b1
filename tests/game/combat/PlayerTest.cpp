// A player archer's health, hits, death and bobbing in a real scene with physics, its pool and its trampoline.
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/combat/ArcherTestSupport.h"
#include "game/combat/Arrow.h"
#include "game/combat/Player.h"
#include "game/combat/PlayerColliderDetection.h"
#include "game/core/BusSystem.h"
#include "game/setup/PlayerRank.h"

namespace {

/// A player archer, tagged "Player", whose zones only the enemy's arrows hurt.
engine::GameObject& BuildArcher(engine::Scene& s, test::ArcherSetup& setup) {
    // The rank and hit-zone component types are template arguments, so the shared builder makes
    // this archer's own variants; the names after them are those of the archer, its head zone and
    // its body zone.
    Player& player = test::BuildTestArcher<Player, PlayerRank, PlayerColliderDetection>(s, setup, "PlayerArcher",
                                                                                      "PlayerHead", "PlayerBody");
    player.gameObject().SetTag("Player");
    // The archer reads its rank through this pointer, so it is wired here, while the prefab is
    // built and before Place() activates a copy.
    player.playerRank = player.gameObject().GetComponent<PlayerRank>();
    return player.gameObject();
}

/// The player pool of test archers, and trampolines to stand them on.
class PlayerTest : public test::ArcherSceneTest {
protected:
    /// Fills the pool; call after changing `setup`.
    void MakePool() {
        // The lambda reads `setup` when the pool builds an archer, not when the test places one.
        // Changes to `setup` made after this call do not reach archers already built.
        ArcherSceneTest::MakePool(&Pooling::Player,
                                  [this](engine::Scene& sc) -> engine::GameObject& { return BuildArcher(sc, setup); });
    }

    /// Takes an archer of a rank from the pool and stands it on a new trampoline at a local position.
    Player& Place(int rank = 0, glm::vec3 trampolineAt = {0, 0, 0}) {
        // The pool is made at the first Place(), so a test that needs other health or jumping must
        // change `setup` before that call.
        if (!pools) MakePool();
        engine::GameObject& trampoline = scene->CreateGameObject("Trampoline");
        trampoline.transform().SetLocalPosition(trampolineAt);
        engine::GameObject& archer = Unpool(pools->Player, &trampoline.transform(), {0, 0, 0});
        // The rank must be set before SetActive(true): activation fixes the maximum health from
        // it, and a later change of rank leaves that maximum alone.
        archer.GetComponent<PlayerRank>()->PlayerRankType = static_cast<PlayerRankType>(rank);
        archer.SetActive(true);
        return *archer.GetComponent<Player>();
    }
};

TEST_F(PlayerTest, ActivationTakesTheRanksHealthFullBarShownBarAndHiddenLabel) {
    Player& player = Place(2);

    // Rank indices 0, 1 and 2 start with 20, 30 and 40 health in the default setup.
    test::ExpectFreshArcher(player, 40);
    EXPECT_TRUE(test::IsAnimated(player)) << "a fresh archer stands animated, its bones out of the world";
}

TEST_F(PlayerTest, BodyHitTakesTheDamageAsIsAndTweensTheBarOverHalfASecond) {
    Player& player = Place(0);  // maximum 20

    player.ColliderDetection(PlayerColliderType::Body, 10);
    EXPECT_EQ(player.Health(), 10);
    // At 60 frames a second the half-second tween lasts 30 frames. Frame 15 falls midway between
    // the full bar and its goal of 10 / 20 = 0.5; the 16 frames after it end one frame past the
    // tween.
    Frames(15);
    EXPECT_GT(player.healthBar->fillAmount(), 0.5f) << "the bar moves, it does not jump";
    EXPECT_LT(player.healthBar->fillAmount(), 1.0f);
    Frames(16);
    EXPECT_FLOAT_EQ(player.healthBar->fillAmount(), 0.5f);
    EXPECT_EQ(player.bloodParticle->playCount(), 1);
    EXPECT_EQ(player.headshotText->color().a, 0.0f) << "a body hit shows no headshot label";
    EXPECT_TRUE(test::IsAnimated(player));
}

TEST_F(PlayerTest, HitSetsTheTakeDamageTriggerAndFlinches) {
    Player& player = Place(0);
    Frames(1);

    player.ColliderDetection(PlayerColliderType::Body, 1);
    // The trigger is pending only until the animator's next step, so it is read before the frame
    // runs and the state it leads to after.
    EXPECT_EQ(player.animator->pendingTrigger(), engine::Animator::TAKE_DAMAGE);
    Frames(1);
    EXPECT_TRUE(player.animator->IsInState(engine::Animator::TAKE_DAMAGE));
}

// `damage` is what the hit reports, before the head's factor; `loss` is the health it must take.
struct HeadCase {
    int damage;
    int loss;
};
// GoogleTest finds this by argument lookup and prints the case as "15 -> 22" in failure messages,
// not as raw bytes.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.damage << " -> " << c.loss; }

class HeadHitDamageTest : public PlayerTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadHitDamageTest, CostsOneAndAHalfTimesRoundedHalfToEven) {
    // With 100 health even the largest loss in the table, 38, stays clear of the clamp at zero,
    // which would hide part of the loss.
    setup.health[0].Value = 100;
    Player& player = Place(0);

    player.ColliderDetection(PlayerColliderType::Head, GetParam().damage);

    EXPECT_EQ(100 - player.Health(), GetParam().loss);
}

INSTANTIATE_TEST_SUITE_P(Damages, HeadHitDamageTest,
                         ::testing::Values(HeadCase{15, 22}, HeadCase{25, 38}, HeadCase{10, 15}, HeadCase{5, 8},
                                           HeadCase{3, 4}, HeadCase{1, 2}, HeadCase{0, 0}),
                         [](const ::testing::TestParamInfo<HeadCase>& row) {
                             // Test names must be unique within the suite, so no two rows may
                             // share a damage value.
                             return "Damage" + std::to_string(row.param.damage);
                         });

TEST_F(PlayerTest, HeadshotLabelFlashesThenFadesAfterItsDelayAndASecondFlashRestartsIt) {
    // Two headshots of 10 cost 15 each, 30 in all, which would kill an archer with the default 20.
    setup.health[0].Value = 1000;
    Player& player = Place(0);

    player.ColliderDetection(PlayerColliderType::Head, 10);
    EXPECT_EQ(player.headshotText->color(), glm::vec4(1, 0, 0, 1));
    Seconds(0.7f);
    EXPECT_EQ(player.headshotText->color().a, 1.0f) << "the fade waits 0.75 s";
    // The second hit lands 0.25 s into the first fade, so the label is partly transparent and a
    // restart shows as a jump back to full alpha.
    Seconds(0.3f);  // 1 s in: a second headshot
    EXPECT_LT(player.headshotText->color().a, 1.0f);
    player.ColliderDetection(PlayerColliderType::Head, 10);
    EXPECT_EQ(player.headshotText->color(), glm::vec4(1, 0, 0, 1));
    // Counted from the second flash: 0.75 s of delay, then up to 2.45 s in which the fade must
    // finish.
    Seconds(3.2f);
    EXPECT_EQ(player.headshotText->color().a, 0.0f);
    EXPECT_EQ(player.headshotText->color().r, 1.0f) << "only the alpha fades";
}

TEST_F(PlayerTest, KillingHitRagdollsHidesTheBarClampsAndReturnsToThePoolOnce2_2SecondsLater) {
    Player& player = Place(0);  // maximum 20
    // Counted after Place(), with this archer already out of the pool, so its return must raise
    // the number by exactly one.
    const int waiting = pools->Player.WaitingCount();

    player.ColliderDetection(PlayerColliderType::Body, 10);
    player.ColliderDetection(PlayerColliderType::Head, 15);  // 22 more: −12 before the clamp

    EXPECT_EQ(player.Health(), 0);
    EXPECT_FALSE(player.healthBarCanvasGameObject->activeSelf());
    EXPECT_TRUE(test::IsRagdoll(player));
    // The return is due 2.2 s after death, which is 132 frames. After 131 the archer must still be
    // out, and the single frame below brings it back.
    Frames(131);
    EXPECT_FLOAT_EQ(player.healthBar->fillAmount(), 0.0f);
    EXPECT_EQ(log->playerAmountChanges, 0);
    EXPECT_TRUE(player.gameObject().activeSelf());
    Frames(1);
    EXPECT_EQ(log->playerAmountChanges, 1);
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_EQ(pools->Player.WaitingCount(), waiting + 1);
    EXPECT_TRUE(test::IsAnimated(player)) << "back in the pool it is animated again";
    // Waits well past the first return so that a second one, or a second count, would show.
    Seconds(3);
    EXPECT_EQ(log->playerAmountChanges, 1);
    EXPECT_EQ(scene->ErrorCount(), 0) << scene->LastError();
}

TEST_F(PlayerTest, CorpseHitAgainBleedsAndFallsAfreshButIsReturnedAndCountedOnce) {
    Player& player = Place(0);
    const int waiting = pools->Player.WaitingCount();
    // 25 damage exceeds the maximum of 20, so this one hit kills.
    player.ColliderDetection(PlayerColliderType::Body, 25);
    Seconds(1);
    // The velocity after a second of falling is kept, so that the second hit's push can be told
    // from the motion already there.
    const glm::vec3 fallen = player.ragdoll->ragdollPart[0]->velocity();

    player.ColliderDetection(PlayerColliderType::Body, 5);

    EXPECT_EQ(player.bloodParticle->playCount(), 2);
    EXPECT_NE(player.ragdoll->ragdollPart[0]->velocity(), fallen) << "the second death pushes again";
    EXPECT_EQ(player.Health(), 0);
    // The 60 frames already run plus these 72 make 132, so the hit on the corpse must not start
    // the 2.2 s again.
    Frames(72);  // 2.2 s after the first death
    EXPECT_EQ(log->playerAmountChanges, 1);
    EXPECT_FALSE(player.gameObject().activeSelf());
    Seconds(3);
    EXPECT_EQ(log->playerAmountChanges, 1);
    EXPECT_EQ(pools->Player.WaitingCount(), waiting + 1);
    EXPECT_EQ(scene->ErrorCount(), 0) << "a second return would throw: " << scene->LastError();
}

TEST_F(PlayerTest, ComingBackFromThePoolStartsAfreshWithItsNewRanksHealth) {
    Player& first = Place(0);
    // A head hit of 30 costs 45, more than the 20 health of rank 0, and the 2.5 s that follow
    // outlast the 2.2 s return.
    first.ColliderDetection(PlayerColliderType::Head, 30);
    Seconds(2.5f);
    ASSERT_FALSE(first.gameObject().activeSelf());

    Player& again = Place(1);

    // Getting the same object back is what gives the checks below their meaning: its empty bar,
    // hidden canvas and fallen body are left from the last life and must be reset.
    EXPECT_EQ(&again, &first) << "the pool hands the same archer back";
    EXPECT_EQ(again.Health(), 30);
    EXPECT_EQ(again.healthBar->fillAmount(), 1.0f);
    EXPECT_TRUE(again.healthBarCanvasGameObject->activeSelf());
    EXPECT_EQ(again.headshotText->color().a, 0.0f);
    EXPECT_TRUE(test::IsAnimated(again));
}

TEST_F(PlayerTest, RankChangeAfterActivationKeepsTheMaximumItWasActivatedWith) {
    Player& player = Place(0);
    player.playerRank->PlayerRankType = PlayerRankType::Rank2;  // a merge during setup
    BusSystem::CallPlayersRankChange();

    EXPECT_EQ(player.MaxHealth(), 20);
    player.ColliderDetection(PlayerColliderType::Body, 10);
    Seconds(1);
    // 10 health left of the kept maximum of 20 fills half the bar; against a maximum of 30 the
    // same hit would leave two thirds.
    EXPECT_FLOAT_EQ(player.healthBar->fillAmount(), 0.5f);
}

class PlayerArrowContactTest : public PlayerTest, public ::testing::WithParamInterface<test::ContactCase> {};

TEST_P(PlayerArrowContactTest, OnlyTheEnemysArrowsHurtThroughTheirZone) {
    // The health is far above the largest expected loss, so the clamp at zero cannot distort what
    // is measured.
    setup.health[0].Value = 100;
    EXPECT_EQ(LossFromArrow(Place(0, {0, 0, 0}), GetParam(), -2.0f), GetParam().loss);
}

// The first two rows show the zones at work, with the head costing one and a half times the body.
// The others change the arrow's tag or take the zone's tag away, and each such change alone must
// bring the loss to zero.
INSTANTIATE_TEST_SUITE_P(
    Arrows, PlayerArrowContactTest,
    ::testing::Values(test::ContactCase{"EnemyArrowOnHead", "EnemyArrow", "PlayerHead", 15},
                      test::ContactCase{"EnemyArrowOnBody", "EnemyArrow", "PlayerBody", 10},
                      test::ContactCase{"OwnArrowOnHead", "PlayerArrow", "PlayerHead", 0},
                      test::ContactCase{"OwnArrowOnBody", "PlayerArrow", "PlayerBody", 0},
                      test::ContactCase{"UntaggedOnHead", "Untagged", "PlayerHead", 0},
                      test::ContactCase{"EnemyArrowOnAZoneWithoutAHitTag", "EnemyArrow", "PlayerHead", 0,
                                        /*untagZone=*/true}),
    test::ContactName);

TEST_F(PlayerTest, BobbingRestartsFromTheBottomAndFlexesTheTrampolinesOncePerCyclePerArcher) {
    setup.jump = true;
    Player& first = Place(0, {0, 0, 0});
    Player& second = Place(0, {-3.5f, 0, 0});
    Frames(1);

    BusSystem::CallNewLevelStart();
    float highest = 0;
    bool risingAgain = false;
    float previous = 0;
    for (int frame = 0; frame < 110; ++frame) {  // 1.83 s: cycles of 0.5 s start at 0, 0.5, 1 and 1.5 s
        // Stepped one frame at a time, because the height has to be sampled on every frame to find
        // the peak and the turn at the bottom.
        scene->Step(test::kArcherFrame);
        const float y = first.transform().localPosition().y;
        highest = std::max(highest, y);
        EXPECT_LE(y, 0.5f + 1e-4f);
        EXPECT_GE(y, -1e-4f);
        // Frames up to 40 are skipped, so the rises starting at 0 and 0.5 s do not count. Only a
        // climb from near the bottom in a later cycle sets the flag.
        if (frame > 40 && y > previous && previous < 0.1f) risingAgain = true;
        previous = y;
    }

    // The samples may fall just beside the peak, hence a wider tolerance than for the bounds
    // above.
    EXPECT_NEAR(highest, 0.5f, 0.02f);
    EXPECT_TRUE(risingAgain) << "the bob starts over after the way down";
    // The fifth cycle would begin at 2 s, so stopping at 1.83 s leaves the count at 2 × 4 with no
    // cycle about to start.
    EXPECT_EQ(log->trampolineFlexes, 8) << "two archers, four cycles begun each";
    EXPECT_NEAR(second.transform().localPosition().y, first.transform().localPosition().y, 1e-5f);
    EXPECT_EQ(first.transform().localPosition().x, 0.0f) << "only the height moves";
}

TEST_F(PlayerTest, ArcherThatDoesNotJumpStaysStillButStillGoesIdle) {
    Player& player = Place(0);
    Frames(1);

    BusSystem::CallNewLevelStart();
    // Read before any frame runs, while the trigger is still pending.
    EXPECT_EQ(player.animator->pendingTrigger(), engine::Animator::IDLE);
    Seconds(1);

    EXPECT_EQ(player.transform().localPosition().y, 0.0f);
    EXPECT_EQ(log->trampolineFlexes, 0);
    EXPECT_FALSE(player.UpDownMovementSequence().IsActive());
}

TEST_F(PlayerTest, LevelDoneStopsBobbingAndStandsTheDeadUpAgain) {
    setup.jump = true;
    Player& alive = Place(0, {0, 0, 0});
    Player& dead = Place(0, {-3.5f, 0, 0});
    BusSystem::CallNewLevelStart();
    Seconds(0.3f);
    // The level ends right after this death, well within the 2.2 s before the return, so it is the
    // level's end and not the pool that stands the archer up.
    dead.ColliderDetection(PlayerColliderType::Body, 100);
    ASSERT_TRUE(test::IsRagdoll(dead));

    BusSystem::CallLevelDone(true);

    EXPECT_FALSE(alive.UpDownMovementSequence().IsActive());
    EXPECT_TRUE(test::IsAnimated(dead));
    // Bobbing stops at whatever height the archer has reached, so the height is taken here and
    // compared later instead of being expected at zero.
    const float y = alive.transform().localPosition().y;
    const int flexes = log->trampolineFlexes;
    Seconds(1);
    EXPECT_EQ(alive.transform().localPosition().y, y);
    EXPECT_EQ(log->trampolineFlexes, flexes);
}

TEST_F(PlayerTest, DeathStopsThatArchersBobbingOnly) {
    setup.jump = true;
    Player& alive = Place(0, {0, 0, 0});
    Player& dead = Place(0, {-3.5f, 0, 0});
    BusSystem::CallNewLevelStart();
    Seconds(0.1f);

    dead.ColliderDetection(PlayerColliderType::Body, 100);

    EXPECT_FALSE(dead.UpDownMovementSequence().IsActive());
    EXPECT_TRUE(alive.UpDownMovementSequence().IsActive());
}

TEST_F(PlayerTest, AmountChangeReportsEveryActiveArchersTrampoline) {
    Place(0, {-3.5f, 0, 2});
    Place(0, {0, 0, -2});

    // Raised directly, with no death needed: each active archer answers by reporting where its
    // trampoline stands.
    BusSystem::CallPlayerAmountChange();

    // Asserted, not merely expected, because the lines below index both entries. They come in the
    // order the archers were placed.
    ASSERT_EQ(log->positions.size(), 2u);
    EXPECT_EQ(log->positions[0], glm::vec3(-3.5f, 0, 2));
    EXPECT_EQ(log->positions[1], glm::vec3(0, 0, -2));
}

}  // namespace
