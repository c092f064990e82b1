// An enemy archer's health, hits, death and bobbing in a real scene with physics and its pool.
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/combat/Arrow.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyColliderDetection.h"
#include "game/combat/Ragdoll.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Counts the enemy's amount changes, and any trampoline flex (which enemies never ask for).
class EnemyEventLog : public engine::Component {
public:
    int amountChanges = 0;
    int trampolineFlexes = 0;

    void OnEnable() override {
        BusSystem::OnEnemyAmountChange.Add(this, &EnemyEventLog::AmountChange);
        BusSystem::OnPlayTrampolineAnimation.Add(this, &EnemyEventLog::Flex);
    }
    void OnDisable() override {
        BusSystem::OnEnemyAmountChange.Remove(this, &EnemyEventLog::AmountChange);
        BusSystem::OnPlayTrampolineAnimation.Remove(this, &EnemyEventLog::Flex);
    }
    void AmountChange() { ++amountChanges; }
    void Flex() { ++trampolineFlexes; }
};

struct EnemySetup {
    std::array<IntVariable, 14> health{};
    bool jump = false;
    engine::Material cloth{"Cloth"};
    engine::Material gray{"Gray"};
};

/// An enemy archer with what Enemy drives: rank, a one-bone ragdoll, bar, label, blood and two hit zones.
engine::GameObject& BuildEnemy(engine::Scene& s, EnemySetup& setup) {
    engine::GameObject& root = s.CreateGameObject("EnemyArcher");
    auto& rank = root.AddComponent<EnemyRank>();
    engine::GameObject& bone = s.CreateGameObject("Hips", &root.transform());
    bone.transform().SetLocalPosition({0, 1, 0});
    auto& renderer = bone.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(&setup.cloth);
    auto& body = bone.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetEnabled(false);
    auto& box = bone.AddComponent<engine::BoxCollider>();
    box.SetEnabled(false);
    auto& animator = root.AddComponent<engine::Animator>();
    auto& ragdoll = root.AddComponent<Ragdoll>();
    ragdoll.animator = &animator;
    ragdoll.rig = &s.CreateGameObject("Rig", &root.transform());
    ragdoll.meshRenderer = &renderer;
    ragdoll.original = &setup.cloth;
    ragdoll.gray = &setup.gray;
    ragdoll.ragdollPart = {&body};
    ragdoll.ragdollColliders = {&box};

    engine::GameObject& canvas = s.CreateGameObject("HealthBarCanvas", &root.transform());
    canvas.AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    auto& enemy = root.AddComponent<Enemy>();
    for (IntVariable& h : setup.health) enemy.rankHealth.push_back(&h);
    enemy.bobbingTransform = &root.transform();
    enemy.enemyRank = &rank;
    enemy.ragdoll = &ragdoll;
    enemy.animator = &animator;
    enemy.bloodParticle = &s.CreateGameObject("Blood", &root.transform()).AddComponent<engine::ParticleSystem>();
    enemy.healthBar = &s.CreateGameObject("Fill", &canvas.transform()).AddComponent<engine::Image>();
    enemy.healthBarCanvasGameObject = &canvas;
    enemy.headshotText = &s.CreateGameObject("HeadshotText", &root.transform()).AddComponent<engine::TextMesh>();
    enemy.jump = setup.jump;
    enemy.jumpTopPosY = 0.4f;
    enemy.jumpBottomPosY = 0.0f;
    enemy.moveTopDuration = 0.3f;
    enemy.moveBottomDuration = 0.3f;
    enemy.moveUp = engine::AnimationCurve::Linear(0, 0, 1, 1);
    enemy.moveDown = engine::AnimationCurve::Linear(0, 0, 1, 1);

    for (const char* zoneTag : {"EnemyHead", "EnemyBody"}) {
        engine::GameObject& zone = s.CreateGameObject(zoneTag, &root.transform());
        zone.SetTag(zoneTag);
        zone.transform().SetLocalPosition({0, zoneTag == std::string("EnemyHead") ? 1.8f : 1.0f, 0});
        auto& zoneBody = zone.AddComponent<engine::RigidBody>();
        zoneBody.SetKinematic(true);
        zoneBody.SetUseGravity(false);
        zone.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        zone.AddComponent<EnemyColliderDetection>().enemy = &enemy;
    }
    return root;
}

class EnemyTest : public test::BusCleanTest {
protected:
    EnemyTest() {
        for (int i = 0; i < 14; ++i) setup.health[static_cast<std::size_t>(i)].Value = 20 + 10 * i;
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
        log = &scene->CreateGameObject("Log").AddComponent<EnemyEventLog>();
        enemysParent = &scene->CreateGameObject("Enemys").transform();
    }
    ~EnemyTest() override { scene.reset(); }

    Enemy& Place(int rank = 0, glm::vec3 at = {0, 0, 0}) {
        if (!pools) {
            scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
                engine::GameObject& root = s.CreateGameObject("Pooling");
                pools = &root.AddComponent<Pooling>();
                pools->Enemy.Prefab = [this](engine::Scene& sc) -> engine::GameObject& { return BuildEnemy(sc, setup); };
                pools->Enemy.PreloadAmount = 2;
                pools->Arrow.PreloadAmount = 0;
                pools->Trampoline.PreloadAmount = 0;
                pools->Player.PreloadAmount = 0;
                return root;
            });
        }
        engine::GameObject& enemy = pools->Enemy.GetItem();
        enemy.GetComponent<EnemyRank>()->EnemyRankType = static_cast<EnemyRankType>(rank);
        enemy.transform().SetParent(enemysParent, false);
        enemy.transform().SetLocalPosition(at);
        enemy.SetActive(true);
        return *enemy.GetComponent<Enemy>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    static bool IsRagdoll(const Enemy& e) {
        const Ragdoll& r = *e.ragdoll;
        return !r.rig->activeSelf() && !r.animator->enabled() && r.meshRenderer->sharedMaterial() == r.gray &&
               !r.ragdollPart[0]->isKinematic();
    }

    EnemySetup setup;
    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
    EnemyEventLog* log = nullptr;
    engine::Transform* enemysParent = nullptr;
};

TEST_F(EnemyTest, ActivationTakesTheEnemysRankHealthWithAFullShownBar) {
    Enemy& enemy = Place(3);

    EXPECT_EQ(enemy.MaxHealth(), 50);
    EXPECT_EQ(enemy.Health(), 50);
    EXPECT_EQ(enemy.healthBar->fillAmount(), 1.0f);
    EXPECT_TRUE(enemy.healthBarCanvasGameObject->activeSelf());
    EXPECT_EQ(enemy.headshotText->color(), glm::vec4(1, 0, 0, 0));
}

TEST_F(EnemyTest, BodyAndHeadHitsCostTheDamageAndOneAndAHalfTimesItRoundedHalfToEven) {
    setup.health[0].Value = 200;
    Enemy& enemy = Place(0);

    enemy.ColliderDetection(EnemyColliderType::Body, 10);
    EXPECT_EQ(enemy.Health(), 190);
    enemy.ColliderDetection(EnemyColliderType::Head, 15);  // 22.5 → 22
    EXPECT_EQ(enemy.Health(), 168);
    enemy.ColliderDetection(EnemyColliderType::Head, 25);  // 37.5 → 38
    EXPECT_EQ(enemy.Health(), 130);
    EXPECT_EQ(enemy.headshotText->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(enemy.bloodParticle->playCount(), 3);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(enemy.healthBar->fillAmount(), 0.65f);
}

TEST_F(EnemyTest, LastHitRagdollsAndReturnsToTheEnemyPool2_2SecondsLaterCountedOnce) {
    Enemy& enemy = Place(0);
    const int waiting = pools->Enemy.WaitingCount();

    enemy.ColliderDetection(EnemyColliderType::Head, 15);  // 22 of 20

    EXPECT_EQ(enemy.Health(), 0);
    EXPECT_TRUE(IsRagdoll(enemy));
    EXPECT_FALSE(enemy.healthBarCanvasGameObject->activeSelf());
    Frames(131);
    EXPECT_EQ(log->amountChanges, 0);
    Frames(1);
    EXPECT_EQ(log->amountChanges, 1);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_EQ(pools->Enemy.WaitingCount(), waiting + 1);
    EXPECT_FALSE(IsRagdoll(enemy)) << "deactivation switches the ragdoll off";
}

TEST_F(EnemyTest, SecondArrowIntoTheCorpseStillReturnsItOnceAt2_2SecondsAfterTheFirstDeath) {
    Enemy& enemy = Place(0);
    enemy.ColliderDetection(EnemyColliderType::Body, 20);
    Seconds(1);

    enemy.ColliderDetection(EnemyColliderType::Body, 20);

    EXPECT_EQ(enemy.bloodParticle->playCount(), 2);
    Frames(72);
    EXPECT_EQ(log->amountChanges, 1);
    Seconds(3);
    EXPECT_EQ(log->amountChanges, 1);
    EXPECT_EQ(scene->ErrorCount(), 0) << scene->LastError();
}

struct EnemyContactCase {
    const char* name;
    const char* arrowTag;
    const char* zone;
    int loss;
};
void PrintTo(const EnemyContactCase& c, std::ostream* os) { *os << c.name; }

class EnemyArrowContact : public EnemyTest, public ::testing::WithParamInterface<EnemyContactCase> {};

TEST_P(EnemyArrowContact, OnlyThePlayersArrowsHurtThroughTheirZone) {
    setup.health[0].Value = 100;
    Enemy& enemy = Place(0);
    const EnemyContactCase& c = GetParam();
    engine::Transform* zone = enemy.transform().Find(c.zone);
    ASSERT_NE(zone, nullptr);
    Frames(1);

    engine::GameObject& arrow = scene->CreateGameObject("Arrow");
    arrow.SetTag(c.arrowTag);
    arrow.transform().SetPosition(zone->position() + glm::vec3(2, 0, 0));
    arrow.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.1f, 0.1f});
    auto& body = arrow.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({-20, 0, 0});
    arrow.AddComponent<Arrow>().ArrowDamage = 10;
    Seconds(0.5f);

    EXPECT_EQ(100 - enemy.Health(), c.loss);
}

INSTANTIATE_TEST_SUITE_P(Arrows, EnemyArrowContact,
                         ::testing::Values(EnemyContactCase{"PlayerArrowOnHead", "PlayerArrow", "EnemyHead", 15},
                                           EnemyContactCase{"PlayerArrowOnBody", "PlayerArrow", "EnemyBody", 10},
                                           EnemyContactCase{"OwnArrowOnHead", "EnemyArrow", "EnemyHead", 0},
                                           EnemyContactCase{"OwnArrowOnBody", "EnemyArrow", "EnemyBody", 0}),
                         [](const ::testing::TestParamInfo<EnemyContactCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EnemyTest, BobsFromTheBattleStartWithoutFlexingTrampolinesAndStopsAtTheLevelEnd) {
    setup.jump = true;
    Enemy& enemy = Place(0, {4, 0, 1});
    Frames(1);

    BusSystem::CallNewLevelStart();
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        scene->Step(kFrame);
        highest = std::max(highest, enemy.transform().localPosition().y);
        EXPECT_LE(enemy.transform().localPosition().y, 0.4f + 1e-4f);
    }
    EXPECT_NEAR(highest, 0.4f, 0.02f);
    EXPECT_EQ(log->trampolineFlexes, 0);
    EXPECT_EQ(enemy.transform().localPosition().x, 4.0f);

    BusSystem::CallLevelDone(false);
    EXPECT_FALSE(enemy.UpDownMovementSequence().IsActive());
    const float y = enemy.transform().localPosition().y;
    Seconds(1);
    EXPECT_EQ(enemy.transform().localPosition().y, y);
}

TEST_F(EnemyTest, ReturnedWhileBobbingStopsBobbingInThePool) {
    setup.jump = true;
    Enemy& enemy = Place(0);
    BusSystem::CallNewLevelStart();
    Seconds(0.2f);

    pools->Enemy.PutItem(enemy.gameObject());

    EXPECT_FALSE(enemy.UpDownMovementSequence().IsActive());
    const float y = enemy.transform().localPosition().y;
    Seconds(1);
    EXPECT_EQ(enemy.transform().localPosition().y, y);
}

}  // namespace
