// An enemy archer's health, hits, death and bobbing in a real scene with physics and its pool.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/combat/ArcherTestSupport.h"
#include "game/combat/Arrow.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyColliderDetection.h"
#include "game/core/BusSystem.h"
#include "game/setup/EnemyRank.h"

namespace {

/// An enemy archer, whose zones only the player's arrows hurt.
engine::GameObject& BuildEnemy(engine::Scene& s, test::ArcherSetup& setup) {
    Enemy& enemy = test::BuildTestArcher<Enemy, EnemyRank, EnemyColliderDetection>(s, setup, "EnemyArcher",
                                                                                   "EnemyHead", "EnemyBody");
    // The rank is wired to the component that the shared builder put on the same object, so
    // setting EnemyRankType on a placed enemy is what its health is taken from.
    enemy.enemyRank = enemy.gameObject().GetComponent<EnemyRank>();
    return enemy.gameObject();
}

/// The enemy pool of test archers, bobbing 0.4 m in 0.3 s each way, under one parent.
class EnemyTest : public test::ArcherSceneTest {
protected:
    EnemyTest() {
        setup.top = 0.4f;
        setup.upSeconds = 0.3f;
        setup.downSeconds = 0.3f;
        enemysParent = &scene->CreateGameObject("Enemys").transform();
    }

    Enemy& Place(int rank = 0, glm::vec3 at = {0, 0, 0}) {
        // The pool is built at the first call, and its prefab reads setup at that moment. Tests
        // must therefore change health or jump before they place their first enemy.
        if (!pools)
            MakePool(&Pooling::Enemy, [this](engine::Scene& sc) -> engine::GameObject& { return BuildEnemy(sc, setup); });
        engine::GameObject& enemy = Unpool(pools->Enemy, enemysParent, at);
        // The rank must be set before the activation, because the enemy takes its health from the
        // rank as it becomes active.
        enemy.GetComponent<EnemyRank>()->EnemyRankType = static_cast<EnemyRankType>(rank);
        enemy.SetActive(true);
        return *enemy.GetComponent<Enemy>();
    }

    engine::Transform* enemysParent = nullptr;
};

TEST_F(EnemyTest, ActivationTakesTheEnemysRankHealthWithAFullShownBar) {
    Enemy& enemy = Place(3);

    test::ExpectFreshArcher(enemy, 50);
}

TEST_F(EnemyTest, BodyAndHeadHitsCostTheDamageAndOneAndAHalfTimesItRoundedHalfToEven) {
    setup.health[0].Value = 200;
    Enemy& enemy = Place(0);

    enemy.ColliderDetection(EnemyColliderType::Body, 10);
    EXPECT_EQ(enemy.Health(), 190);
    enemy.ColliderDetection(EnemyColliderType::Head, 15);  // 22.5 → 22
    EXPECT_EQ(enemy.Health(), 168);
    enemy.ColliderDetection(EnemyColliderType::Head, 25);  // 37.5 → 38
    // 200 − 10 − 22 − 38 = 130. The two head hits round in different directions, so neither
    // truncation nor always rounding a half up would reach this value.
    EXPECT_EQ(enemy.Health(), 130);
    EXPECT_EQ(enemy.headshotText->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(enemy.bloodParticle->playCount(), 3);
    // The bar does not jump to its new value, so the test waits before reading it: 130 / 200 =
    // 0.65.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(enemy.healthBar->fillAmount(), 0.65f);
}

TEST_F(EnemyTest, LastHitRagdollsAndReturnsToTheEnemyPool2_2SecondsLaterCountedOnce) {
    Enemy& enemy = Place(0);
    const int waiting = pools->Enemy.WaitingCount();

    enemy.ColliderDetection(EnemyColliderType::Head, 15);  // 22 of 20

    // Head damage of 22 exceeds the 20 health of rank 0, and health stops at zero instead of going
    // negative.
    EXPECT_EQ(enemy.Health(), 0);
    EXPECT_TRUE(test::IsRagdoll(enemy));
    EXPECT_FALSE(enemy.healthBarCanvasGameObject->activeSelf());
    // 2.2 s are 132 frames, so nothing may be counted after 131 and the return must happen on the
    // next one.
    Frames(131);
    EXPECT_EQ(log->enemyAmountChanges, 0);
    Frames(1);
    EXPECT_EQ(log->enemyAmountChanges, 1);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_EQ(pools->Enemy.WaitingCount(), waiting + 1);
    EXPECT_TRUE(test::IsAnimated(enemy)) << "deactivation switches the ragdoll off";
}

TEST_F(EnemyTest, SecondArrowIntoTheCorpseStillReturnsItOnceAt2_2SecondsAfterTheFirstDeath) {
    Enemy& enemy = Place(0);
    enemy.ColliderDetection(EnemyColliderType::Body, 20);
    Seconds(1);

    enemy.ColliderDetection(EnemyColliderType::Body, 20);

    EXPECT_EQ(enemy.bloodParticle->playCount(), 2);
    // 60 frames have passed since the death, and 72 more make 132. Had the second hit restarted
    // the wait, the return would come only at frame 192.
    Frames(72);
    EXPECT_EQ(log->enemyAmountChanges, 1);
    // Long enough for a return scheduled by the second hit to show up as a second count.
    Seconds(3);
    EXPECT_EQ(log->enemyAmountChanges, 1);
    EXPECT_EQ(scene->ErrorCount(), 0) << scene->LastError();
}

class EnemyArrowContactTest : public EnemyTest, public ::testing::WithParamInterface<test::ContactCase> {};

TEST_P(EnemyArrowContactTest, OnlyThePlayersArrowsHurtThroughTheirZone) {
    setup.health[0].Value = 100;
    // The health of 100 is far above any single hit, so the loss is the full damage: 10 on the
    // body, 15 on the head, and nothing from the enemy's own arrows.
    EXPECT_EQ(LossFromArrow(Place(0), GetParam(), 2.0f), GetParam().loss);
}

INSTANTIATE_TEST_SUITE_P(Arrows, EnemyArrowContactTest,
                         ::testing::Values(test::ContactCase{"PlayerArrowOnHead", "PlayerArrow", "EnemyHead", 15},
                                           test::ContactCase{"PlayerArrowOnBody", "PlayerArrow", "EnemyBody", 10},
                                           test::ContactCase{"OwnArrowOnHead", "EnemyArrow", "EnemyHead", 0},
                                           test::ContactCase{"OwnArrowOnBody", "EnemyArrow", "EnemyBody", 0}),
                         test::ContactName);

TEST_F(EnemyTest, BobsFromTheBattleStartWithoutFlexingTrampolinesAndStopsAtTheLevelEnd) {
    setup.jump = true;
    Enemy& enemy = Place(0, {4, 0, 1});
    Frames(1);

    BusSystem::CallNewLevelStart();
    float highest = 0;
    // One second covers a whole bob of 0.3 s up and 0.3 s down, so the peak is certain to be
    // passed. The height is checked each frame because an overshoot could fall between coarser
    // samples.
    for (int frame = 0; frame < 60; ++frame) {
        scene->Step(test::kArcherFrame);
        highest = std::max(highest, enemy.transform().localPosition().y);
        EXPECT_LE(enemy.transform().localPosition().y, 0.4f + 1e-4f);
    }
    EXPECT_NEAR(highest, 0.4f, 0.02f);
    EXPECT_EQ(log->trampolineFlexes, 0);
    EXPECT_EQ(enemy.transform().localPosition().x, 4.0f);

    BusSystem::CallLevelDone(false);
    EXPECT_FALSE(enemy.UpDownMovementSequence().IsActive());
    // The enemy stays at whatever height the level end caught it. The test demands no return to
    // the ground, only that the height no longer changes.
    const float y = enemy.transform().localPosition().y;
    Seconds(1);
    EXPECT_EQ(enemy.transform().localPosition().y, y);
}

TEST_F(EnemyTest, ReturnedWhileBobbingStopsBobbingInThePool) {
    setup.jump = true;
    Enemy& enemy = Place(0);
    BusSystem::CallNewLevelStart();
    // 0.2 s is inside the 0.3 s rise, so the enemy goes back to the pool in mid-movement. A
    // sequence left running would go on moving an object that is waiting for reuse.
    Seconds(0.2f);

    pools->Enemy.PutItem(enemy.gameObject());

    EXPECT_FALSE(enemy.UpDownMovementSequence().IsActive());
    const float y = enemy.transform().localPosition().y;
    Seconds(1);
    EXPECT_EQ(enemy.transform().localPosition().y, y);
}

}  // namespace
