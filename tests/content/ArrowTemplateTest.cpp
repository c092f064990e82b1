// The arrow template and the level's ground: what the template wires, the ground and kill plane under the whole
// battlefield, and that every volley lands on one of them — even one shot straight up, at zero velocity or far past
// the ground's edge — so the turn passes and the arrows come back to the pool.
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/PoolTemplates.h"
#include "content/level/GroundBuilder.h"
#include "content/templates/ArrowTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Arrow.h"
#include "game/combat/PlayerBow.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"

namespace {

// Builds small scenes out of the game's own data and steps them frame by frame, so physics,
// pooling and turn events run together as they do in play. One GameData serves a whole suite,
// while the scene, its physics world and the turn recorder are made anew for each test. A test
// adds the parts it needs with AddPools, AddLevelGround and Bow, then drives them through
// BusSystem events and Frames. The pools must stand before the bows are told to aim, because that
// is when arrows are taken out. Results are read from the recorded turns and the pool's counts.
constexpr float kFrame = 1.0f / 60.0f;

// Listens for as long as it lives; the destructor removes the same object and method pair, since
// the bus is static and outlives the recorder. Turns are kept in the order raised, repeats
// included, so the size of the list is the number of turn changes.
struct TurnRecorder {
    std::vector<TurnType> turns;
    TurnRecorder() { BusSystem::OnTurnTypeChange.Add(this, &TurnRecorder::Turn); }
    ~TurnRecorder() { BusSystem::OnTurnTypeChange.Remove(this, &TurnRecorder::Turn); }
    void Turn(TurnType t) { turns.push_back(t); }
};

class ArrowTemplateTest : public test::BusCleanTest {
protected:
    // Runs once per suite, not per test. VolleyLandsTest inherits it and is a suite of its own, so
    // the data is loaded again into the same static pointer after the earlier suite has deleted
    // and cleared it.
    static void SetUpTestSuite() { data_ = new GameData(GameData::Load(GameData::DefaultDir())); }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    static const GameData& data() { return *data_; }

    ArrowTemplateTest() {
        // Layer names and masks are process-wide and come from the data, so they are set before
        // anything is built: NameToLayer in the helpers and tests depends on them.
        engine::PhysicsLayers::ConfigureMasks(data().physics.names, data().physics.collisionMasks);
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
    }
    ~ArrowTemplateTest() override {
        // The order matters. The recorder leaves the bus first, so nothing raised while the scene
        // is torn down reaches it; the scene then goes while the layers are still configured, and
        // the layers are reset last. Left to the members' own destructors, both would go only
        // after the reset.
        turns.reset();
        scene.reset();
        engine::PhysicsLayers::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }

    /// The pools, the arrow pool filled from the game's arrow template.
    void AddPools() {
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            // Prefabs and amounts are filled in inside the callback, so the component is fully set
            // by the time the root is handed back to Instantiate.
            pools = &root.AddComponent<Pooling>();
            pools->Arrow.Prefab = PoolTemplates::Arrow(data());
            // One arrow for each of the three bows of a volley, which is why the volley test ends
            // with three waiting and none active.
            pools->Arrow.PreloadAmount = 3;
            // The arrow tests take nothing from these pools, so they get a prefab that makes a
            // bare object and nothing to preload.
            for (Pool* other : {&pools->Trampoline, &pools->Player, &pools->Enemy}) {
                other->Prefab = [](engine::Scene& sc) -> engine::GameObject& { return sc.CreateGameObject("Unused"); };
                other->PreloadAmount = 0;
            }
            return root;
        });
    }

    /// A level root with the ground built into it.
    engine::GameObject& AddLevelGround() {
        engine::GameObject& level = scene->CreateGameObject("Level");
        // Only the data and the root are filled in before the call; the tests look up what was
        // built by name under the returned root.
        LevelRefs refs;
        refs.data = &data();
        refs.root = &level;
        AddGround(*scene, refs);
        return level;
    }

    /// A player bow facing +x with the "Bow" volume its header asks the archer template for.
    PlayerBow& Bow(glm::vec3 position) {
        // Instantiate hands back the root object, so the component's address is carried out
        // through this pointer, which the callback sets before Instantiate returns.
        PlayerBow* made = nullptr;
        scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& bow = s.CreateGameObject("Bow");
            bow.transform().SetPosition(position);
            bow.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
            engine::GameObject& volume = s.CreateGameObject("BowTrigger", &bow.transform());
            volume.SetTag("Bow");
            volume.SetLayer(engine::PhysicsLayers::NameToLayer("PlayerBow"));
            auto& trigger = volume.AddComponent<engine::BoxCollider>();
            // A trigger reports an arrow passing through without stopping it. The volume matters
            // because a player arrow starts its flight on leaving its bow.
            trigger.SetTrigger(true);
            trigger.SetCenter({0.0f, 0.0f, -1.0f});
            // Centred at z = -1 with a length of 3.4, the box spans local z from -2.7 to 0.7. With
            // the bow turned 90 degrees and standing at x = -10, that is world x from -12.7 to
            // -9.3, mostly behind the bow.
            trigger.SetSize({0.4f, 0.4f, 3.4f});
            made = &bow.AddComponent<PlayerBow>();
            return bow;
        });
        return *made;
    }

    static GameData* data_;
    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
    // Made by its initializer, before the constructor body runs, so it hears events from the
    // start; held by pointer so the destructor can end it ahead of the scene.
    std::unique_ptr<TurnRecorder> turns = std::make_unique<TurnRecorder>();
};

GameData* ArrowTemplateTest::data_ = nullptr;

// Instantiates the template directly, with no pool, and compares the wired references with what a
// lookup on the object finds, so a pointer to some other object's part fails even though it is not
// null.
TEST_F(ArrowTemplateTest, TemplateWiresEveryPartTheArrowNeeds) {
    engine::GameObject& root = scene->Instantiate(MakeArrowTemplate(data()));
    Arrow* arrow = root.GetComponent<Arrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(root.name(), "Arrow");
    EXPECT_EQ(arrow->arrowTransform, &root.transform());
    ASSERT_EQ(arrow->arrowRigidbody, root.GetComponent<engine::RigidBody>());
    EXPECT_TRUE(arrow->arrowRigidbody->continuousCollision()) << "a fast thin box tunnels without it";
    ASSERT_EQ(arrow->arrowCollider, root.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(arrow->arrowCollider->center(), glm::vec3(0.0f));
    EXPECT_EQ(arrow->arrowCollider->size(), glm::vec3(0.1f, 0.1f, 1.0f));
    EXPECT_FALSE(arrow->arrowCollider->isTrigger());

    ASSERT_NE(arrow->modelsParent, nullptr);
    EXPECT_EQ(arrow->modelsParent, root.transform().Find("Models"));
    EXPECT_EQ(&arrow->arrowModel->transform(), root.transform().Find("Models/ArrowModel"));
    EXPECT_EQ(&arrow->spearModel->transform(), root.transform().Find("Models/SpearModel"));
    EXPECT_NE(arrow->arrowModel->GetComponent<engine::MeshRenderer>()->mesh, nullptr);
    EXPECT_NE(arrow->spearModel->GetComponent<engine::MeshRenderer>()->mesh, nullptr);
    // Both models are present in every instance and only one is shown; the spear test below checks
    // the swap.
    EXPECT_TRUE(arrow->arrowModel->activeSelf());
    EXPECT_FALSE(arrow->spearModel->activeSelf());

    ASSERT_NE(arrow->trail, nullptr);
    EXPECT_FALSE(arrow->trail->visible());
    ASSERT_NE(arrow->arrowHeadFireParticle, nullptr);
    EXPECT_EQ(&arrow->arrowHeadFireParticle->transform(), root.transform().Find("HeadFire"));
    EXPECT_FALSE(arrow->arrowHeadFireParticle->activeSelf()) << "a day look until a night level lights it";
    EXPECT_EQ(root.tag(), "Untagged");
    // As made, the arrow is on neither PlayerArrow nor EnemyArrow, so the template itself belongs
    // to no side.
    EXPECT_EQ(root.layer(), engine::PhysicsLayers::NameToLayer("Default"));
}

TEST_F(ArrowTemplateTest, PooledTemplateArrowsTakeASpearLevelsModelAndBox) {
    AddPools();
    // Raised after the pool is set up and before an arrow is taken, so the arrow handed out has to
    // reflect a change that came later than its pool.
    BusSystem::CallShootedModelChange(ShootedModelType::Spear);
    Arrow& arrow = *pools->Arrow.GetItem().GetComponent<Arrow>();
    EXPECT_TRUE(arrow.spearModel->activeSelf());
    EXPECT_FALSE(arrow.arrowModel->activeSelf());
    // Centre -1.25 and length 2.5 put the box from z = -2.5 to 0, so its front end sits at the
    // arrow's origin, whereas the plain arrow's box reaches 0.5 past it.
    EXPECT_EQ(arrow.arrowCollider->center(), glm::vec3(0.0f, 0.0f, -1.25f));
    EXPECT_EQ(arrow.arrowCollider->size(), glm::vec3(0.1f, 0.1f, 2.5f));
}

TEST_F(ArrowTemplateTest, GroundAndKillPlaneLieUnderTheWholeBattlefield) {
    engine::GameObject& level = AddLevelGround();
    engine::Transform* ground = level.transform().Find("Ground");
    ASSERT_NE(ground, nullptr);
    engine::Transform* killPlane = ground->Find("KillPlane");
    ASSERT_NE(killPlane, nullptr);

    const int groundLayer = engine::PhysicsLayers::NameToLayer("Ground");
    for (engine::Transform* t : {ground, killPlane}) {
        EXPECT_EQ(t->gameObject().tag(), "Ground");
        EXPECT_EQ(t->gameObject().layer(), groundLayer);
        EXPECT_EQ(t->gameObject().GetComponent<engine::RigidBody>(), nullptr) << "the ground never moves";
    }
    EXPECT_TRUE(engine::PhysicsLayers::Collide(groundLayer, engine::PhysicsLayers::NameToLayer("PlayerArrow")));
    EXPECT_TRUE(engine::PhysicsLayers::Collide(groundLayer, engine::PhysicsLayers::NameToLayer("EnemyArrow")));

    const auto* box = ground->gameObject().GetComponent<engine::BoxCollider>();
    // Adding the box centre straight to the position holds only while the ground is neither
    // rotated nor scaled; the top is then half the height above this point.
    const glm::vec3 centre = ground->position() + box->center();
    EXPECT_NEAR(centre.y + box->size().y * 0.5f, GROUND_TOP_Y, 1e-4f);
    // Every spawn point and the whole player grid (five rows of 3.5 m behind playersParent) stand above it.
    std::vector<glm::vec3> field = data().spawnPoints;
    const glm::vec3 players = data().tuning.placement.playersParent;
    field.push_back(players);
    // The fifth row is four gaps behind the first, 3.5 * 4 = 14 m back; with z at plus and minus
    // 3.5 these two points are the rear corners of the grid.
    field.push_back(players + glm::vec3(-3.5f * 4.0f, 0.0f, 3.5f));
    field.push_back(players + glm::vec3(-3.5f * 4.0f, 0.0f, -3.5f));
    for (glm::vec3 p : field) {
        // Demands 50 m of ground beyond each point. A box 200 m wide, for example, would accept
        // only points less than 50 m from its centre.
        EXPECT_LT(std::abs(p.x - centre.x), box->size().x * 0.5f - 50.0f) << p.x;
        EXPECT_LT(std::abs(p.z - centre.z), box->size().z * 0.5f - 50.0f) << p.z;
    }
    const auto* kill = killPlane->gameObject().GetComponent<engine::BoxCollider>();
    // More than 10 m lower, so an arrow above the ground meets the ground first, and over ten
    // times as long and wide, to catch those that fly past the edge.
    EXPECT_LT(killPlane->position().y + kill->size().y * 0.5f, GROUND_TOP_Y - 10.0f);
    EXPECT_GT(kill->size().x, box->size().x * 10.0f);
    EXPECT_GT(kill->size().z, box->size().z * 10.0f);
}

/// A volley the player could shoot, and where it comes down.
struct VolleyCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    glm::vec3 velocity;
};

// Googletest finds this overload by the argument's type and prints the name in place of the
// struct's raw bytes.
void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class VolleyLandsTest : public ArrowTemplateTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(VolleyLandsTest, EveryVolleyLandsPassesTheTurnAndReturnsToThePool) {
    AddPools();
    AddLevelGround();
    std::vector<PlayerBow*> bows;
    for (float z : {-3.5f, 0.0f, 3.5f}) bows.push_back(&Bow({-10.0f, 1.5f, z}));
    BusSystem::CallPlayersTakeAim();
    // Aiming alone takes one arrow per bow from the pool, before anything is shot.
    ASSERT_EQ(pools->Arrow.ActiveCount(), 3);
    BusSystem::CallPlayersTakeShoot(GetParam().velocity);

    // Flight time to the kill plane at most ~9 s; then 7 s to the return.
    int frame = 0;
    // Ends with the third turn change, one per arrow, or after 720 frames, which is 12 s, so a
    // volley that never lands fails the next check instead of hanging.
    for (; frame < 60 * 12 && turns->turns.size() < 3; ++frame) Frames(1);
    ASSERT_GE(turns->turns.size(), 3u) << "every arrow must land and pass the turn";
    for (TurnType t : turns->turns) EXPECT_EQ(t, TurnType::Enemy);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 3) << "still out until seven seconds have passed";
    // Counted from the last landing: 420 frames make the seven seconds and five more leave some
    // slack.
    Frames(60 * 7 + 5);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0);
    EXPECT_EQ(pools->Arrow.WaitingCount(), 3);
    EXPECT_EQ(scene->ErrorCount(), 0) << scene->LastError();
}

// The generator at the end names each test after its case, so a failure shows StraightUp rather
// than an index.
INSTANTIATE_TEST_SUITE_P(Shots, VolleyLandsTest,
                         ::testing::Values(VolleyCase{"StraightUp", {0.0f, 25.0f, 0.0f}},
                                           VolleyCase{"ZeroVelocity", {0.0f, 0.0f, 0.0f}},
                                           VolleyCase{"AcrossTheField", {14.0f, 10.0f, 0.0f}},
                                           VolleyCase{"PastTheGroundsEdge", {100.0f, 30.0f, 0.0f}}),
                         [](const ::testing::TestParamInfo<VolleyCase>& test) { return std::string(test.param.name); });

}  // namespace
