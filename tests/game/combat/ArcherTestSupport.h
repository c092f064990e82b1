#pragma once
// What the player's and the enemy's archer tests build alike: an archer with everything the archer core drives,
// in a scene with physics and the side's pool.
#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
#include "engine/scene/Subscriptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/combat/Archer.h"
#include "game/combat/Arrow.h"
#include "game/combat/Ragdoll.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"

namespace test {

inline constexpr float kArcherFrame = 1.0f / 60.0f;

/// An arrow with only what its flight needs: a rigid body with continuous collision, its box, and the Arrow wired
/// to both (the bow tests' pool prefab).
inline engine::GameObject& BuildPlainArrow(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Arrow");
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetContinuousCollision(true);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize({0.1f, 0.1f, 1.0f});
    auto& arrow = root.AddComponent<Arrow>();
    arrow.arrowTransform = &root.transform();
    arrow.arrowRigidbody = &body;
    arrow.arrowCollider = &box;
    return root;
}

/// What the test archers are made with: the health table and the bobbing parameters.
struct ArcherSetup {
    std::array<IntVariable, 14> health{};
    bool jump = false;
    float top = 0.5f;
    float bottom = 0.0f;
    float upSeconds = 0.25f;
    float downSeconds = 0.25f;
    engine::Material cloth{"Cloth"};
    engine::Material gray{"Gray"};
};

/// An archer of one side, root `name` with the side's rank first: a one-bone ragdoll with rig and animator, a
/// world-space health bar, a headshot label, blood, and a head and a body hit zone tagged `headTag` and `bodyTag`
/// (kinematic boxes with the side's hit detection).
template <class SideArcher, class SideRank, class SideZone>
SideArcher& BuildTestArcher(engine::Scene& s, ArcherSetup& setup, const char* name, const char* headTag,
                            const char* bodyTag) {
    engine::GameObject& root = s.CreateGameObject(name);
    root.AddComponent<SideRank>();

    engine::GameObject& bone = s.CreateGameObject("Hips", &root.transform());
    bone.transform().SetLocalPosition({0, 1, 0});
    auto& renderer = bone.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(&setup.cloth);
    auto& body = bone.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetEnabled(false);
    auto& box = bone.AddComponent<engine::BoxCollider>();
    box.SetSize({0.4f, 0.8f, 0.3f});
    box.SetEnabled(false);
    engine::GameObject& head = s.CreateGameObject("Head", &bone.transform());
    head.transform().SetLocalPosition({0, 0.6f, 0});
    engine::GameObject& rig = s.CreateGameObject("Rig", &root.transform());

    auto& animator = root.AddComponent<engine::Animator>();
    animator.head = &head.transform();
    auto& ragdoll = root.AddComponent<Ragdoll>();
    ragdoll.animator = &animator;
    ragdoll.rig = &rig;
    ragdoll.meshRenderer = &renderer;
    ragdoll.original = &setup.cloth;
    ragdoll.gray = &setup.gray;
    ragdoll.ragdollPart = {&body};
    ragdoll.ragdollColliders = {&box};

    engine::GameObject& canvas = s.CreateGameObject("HealthBarCanvas", &root.transform());
    canvas.AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    auto& fill = s.CreateGameObject("Fill", &canvas.transform()).AddComponent<engine::Image>();
    auto& label = s.CreateGameObject("HeadshotText", &root.transform()).AddComponent<engine::TextMesh>();
    auto& blood = s.CreateGameObject("Blood", &root.transform()).AddComponent<engine::ParticleSystem>();

    auto& archer = root.AddComponent<SideArcher>();
    for (IntVariable& h : setup.health) archer.rankHealth.push_back(&h);
    archer.bobbingTransform = &root.transform();
    archer.ragdoll = &ragdoll;
    archer.bloodParticle = &blood;
    archer.animator = &animator;
    archer.healthBar = &fill;
    archer.healthBarCanvasGameObject = &canvas;
    archer.headshotText = &label;
    archer.jump = setup.jump;
    archer.jumpTopPosY = setup.top;
    archer.jumpBottomPosY = setup.bottom;
    archer.moveTopDuration = setup.upSeconds;
    archer.moveBottomDuration = setup.downSeconds;
    archer.moveUp = engine::AnimationCurve::Linear(0, 0, 1, 1);
    archer.moveDown = engine::AnimationCurve::Linear(0, 0, 1, 1);

    for (const char* zoneTag : {headTag, bodyTag}) {
        engine::GameObject& zone = s.CreateGameObject(zoneTag, &root.transform());
        zone.SetTag(zoneTag);
        zone.transform().SetLocalPosition({0, zoneTag == headTag ? 1.8f : 1.0f, 0});
        auto& zoneBody = zone.AddComponent<engine::RigidBody>();
        zoneBody.SetKinematic(true);
        zoneBody.SetUseGravity(false);
        zone.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        zone.AddComponent<SideZone>().archer = &archer;
    }
    return archer;
}

/// Counts the bus events archers raise.
class ArcherEventLog : public engine::Component {
public:
    int playerAmountChanges = 0;
    int enemyAmountChanges = 0;
    int trampolineFlexes = 0;
    std::vector<glm::vec3> positions;

    void OnEnable() override {
        subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &ArcherEventLog::PlayerAmountChange);
        subscriptions.Add(BusSystem::OnEnemyAmountChange, this, &ArcherEventLog::EnemyAmountChange);
        subscriptions.Add(BusSystem::OnPlayTrampolineAnimation, this, &ArcherEventLog::Flex);
        subscriptions.Add(BusSystem::OnPlayerPositions, this, &ArcherEventLog::Position);
    }
    void PlayerAmountChange() { ++playerAmountChanges; }
    void EnemyAmountChange() { ++enemyAmountChanges; }
    void Flex() { ++trampolineFlexes; }
    void Position(glm::vec3 p) { positions.push_back(p); }
};

/// A fallen archer: rig hidden, animator off, gray, its bone in the world and falling.
inline bool IsRagdoll(const Archer& a) {
    const Ragdoll& r = *a.ragdoll;
    return !r.rig->activeSelf() && !r.animator->enabled() && r.meshRenderer->sharedMaterial() == r.gray &&
           r.ragdollPart[0]->inWorld() && !r.ragdollPart[0]->isKinematic();
}
/// A standing archer: rig shown, animated, in its colours, its bone out of the world.
inline bool IsAnimated(const Archer& a) {
    const Ragdoll& r = *a.ragdoll;
    return r.rig->activeSelf() && r.animator->enabled() && r.meshRenderer->sharedMaterial() == r.original &&
           !r.ragdollPart[0]->inWorld() && r.ragdollPart[0]->isKinematic();
}

/// An arrow of 10 damage tagged `tag` that starts `fromX` metres along x from `target` and flies at it at 20 m/s.
inline void LaunchTestArrow(engine::Scene& scene, glm::vec3 target, const char* tag, float fromX) {
    engine::GameObject& arrow = scene.CreateGameObject("Arrow");
    arrow.SetTag(tag);
    arrow.transform().SetPosition(target + glm::vec3(fromX, 0, 0));
    arrow.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.1f, 0.1f});
    auto& body = arrow.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({fromX < 0.0f ? 20.0f : -20.0f, 0, 0});
    arrow.AddComponent<Arrow>().ArrowDamage = 10;
}

/// Checks an archer just activated: health and maximum `health`, a full bar shown, the headshot label transparent red.
inline void ExpectFreshArcher(const Archer& a, int health) {
    EXPECT_EQ(a.MaxHealth(), health);
    EXPECT_EQ(a.Health(), health);
    EXPECT_EQ(a.healthBar->fillAmount(), 1.0f);
    EXPECT_TRUE(a.healthBarCanvasGameObject->activeSelf());
    EXPECT_EQ(a.headshotText->color(), glm::vec4(1, 0, 0, 0));
}

/// An arrow's contact with one hit zone of a fresh archer of 100 health, and the health it should cost.
struct ContactCase {
    const char* name;
    const char* arrowTag;
    const char* zone;
    int loss;
    /// The zone loses its hit tag before the arrow comes.
    bool untagZone = false;
};
inline void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
/// The row's name, for the parameterised test's name.
inline std::string ContactName(const ::testing::TestParamInfo<ContactCase>& info) { return info.param.name; }

/// A scene with physics whose pools hold `setup`'s archers of one side, two preloaded, and nothing else, and an
/// event log.
class ArcherSceneTest : public BusCleanTest {
protected:
    ArcherSceneTest() {
        for (int i = 0; i < 14; ++i) setup.health[static_cast<std::size_t>(i)].Value = 20 + 10 * i;
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
        log = &scene->CreateGameObject("Log").AddComponent<ArcherEventLog>();
    }
    ~ArcherSceneTest() override { scene.reset(); }

    /// Fills the side's pool with archers from `prefab`; call after changing `setup`.
    void MakePool(Pool Pooling::*side, engine::Template prefab) {
        scene->Instantiate([this, side, prefab](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            pools = &root.AddComponent<Pooling>();
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) pool->PreloadAmount = 0;
            (pools->*side).Prefab = prefab;
            (pools->*side).PreloadAmount = 2;
            return root;
        });
    }

    /// An archer out of `pool`, still inactive, at local position `at` under `parent`.
    engine::GameObject& Unpool(Pool& pool, engine::Transform* parent, glm::vec3 at) {
        engine::GameObject& archer = pool.GetItem();
        archer.transform().SetParent(parent, false);
        archer.transform().SetLocalPosition(at);
        return archer;
    }

    /// Health `archer` loses to `c`'s arrow, launched `fromX` metres along x from its zone; fails the test if the
    /// archer has no such zone.
    int LossFromArrow(const Archer& archer, const ContactCase& c, float fromX) {
        engine::Transform* zone = archer.transform().Find(c.zone);
        EXPECT_NE(zone, nullptr) << c.zone;
        if (!zone) return -1;
        if (c.untagZone) zone->gameObject().SetTag("Untagged");
        const int before = archer.Health();
        Frames(1);
        LaunchTestArrow(*scene, zone->position(), c.arrowTag, fromX);
        Seconds(0.5f);
        return before - archer.Health();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kArcherFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    ArcherSetup setup;
    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
    ArcherEventLog* log = nullptr;
};

}  // namespace test
