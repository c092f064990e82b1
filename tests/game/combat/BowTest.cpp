// The bows of both sides: taking and seating arrows at the aim, one volley at the shot, the aim bow election, the
// spine bend while the player drags, and the bow models of a spear level. A real scene with physics, 1/60 s frames.
#include <array>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Subscriptions.h"
#include "game/combat/ArcherTestSupport.h"
#include "game/combat/Arrow.h"
#include "game/combat/EnemyBow.h"
#include "game/combat/PlayerBow.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/IntVariable.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlayerRank.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each arrow layer is paired with its own side's bow layer and with Ground, and never with the
// other side's bow. The fixture must run this before it builds an archer, because BowObject looks
// the layers up by name.
void ConfigureGameLayers() {
    engine::PhysicsLayers::Configure({"Default", "PlayerArrow", "EnemyArrow", "PlayerBow", "EnemyBow", "Ground"},
                                     {{"Default", "Default"},
                                      {"PlayerArrow", "PlayerBow"},
                                      {"EnemyArrow", "EnemyBow"},
                                      {"PlayerArrow", "Ground"},
                                      {"EnemyArrow", "Ground"}});
}

int Layer(const char* name) { return engine::PhysicsLayers::NameToLayer(name); }

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Same orientation, whatever Euler triple reads it.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    // A quaternion and its negative describe the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so 0.9999 allows
    // about 1.6 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(actual, expected)), 0.9999f);
}

struct Recorder {
    std::vector<SoundEffects> sounds;
    std::vector<CameraType> cameras;
    std::vector<engine::Transform*> bowReferences;

    // The subscriptions hold this object's address, so a recorder must stay where it was built.
    // The fixture keeps it behind a unique_ptr for its whole life.
    Recorder() {
        untilDestroyed.Add(BusSystem::OnSoundPlay, this, &Recorder::Sound);
        untilDestroyed.Add(BusSystem::OnCameraChange, this, &Recorder::Camera);
        untilDestroyed.Add(BusSystem::OnPlayerBowReference, this, &Recorder::BowReference);
    }
    void Sound(SoundEffects s) { sounds.push_back(s); }
    void Camera(CameraType c) { cameras.push_back(c); }
    void BowReference(engine::Transform* t) { bowReferences.push_back(t); }

    // Declared after the vectors, so it is destroyed before them and no handler can write into a
    // vector that is already gone.
    engine::Subscriptions untilDestroyed;  // released when the recorder goes
};

/// What one archer of the fixture is made of.
struct TestArcher {
    // All of these point into the scene and own nothing. An enemy archer leaves spine and
    // playerBow null, and a player archer leaves enemyBow null, so a test must only read the
    // fields of the side it built.
    engine::GameObject* root = nullptr;
    engine::GameObject* bowModel = nullptr;
    engine::Transform* spine = nullptr;
    PlayerBow* playerBow = nullptr;
    EnemyBow* enemyBow = nullptr;
};

class BowTest : public test::BusCleanTest {
protected:
    BowTest() {
        ConfigureGameLayers();
        // The pointer state is global, so it is cleared here and again in the destructor.
        // Otherwise a pointer left held by one test would still be held when the next one starts.
        engine::Pointer::Reset();
        // Every rank gets a different damage, so an arrow that reads the wrong table entry is
        // noticed. Index 0 gives 10 and index 3 gives 10 + 7 * 3 = 31.
        for (int i = 0; i < RANK_COUNT; ++i) damage[static_cast<std::size_t>(i)].Value = 10 + 7 * i;
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            pools = &root.AddComponent<Pooling>();
            pools->Arrow.Prefab = test::BuildPlainArrow;
            pools->Arrow.PreloadAmount = 2;  // a volley of three makes the pool grow
            pools->Arrow.IncrementSize = 2;
            // The tests here take arrows only. The other three pools get a stub prefab and preload
            // nothing, so they add no objects to the scene.
            for (Pool* other : {&pools->Trampoline, &pools->Player, &pools->Enemy}) {
                other->Prefab = [](engine::Scene& sc) -> engine::GameObject& { return sc.CreateGameObject("Unused"); };
                other->PreloadAmount = 0;
            }
            return root;
        });
        // Creating the camera tells the bows nothing about it. A test that checks what the camera
        // follows must raise CallCameraReference before the shot.
        camera = &scene->CreateGameObject("ArrowCamera").AddComponent<engine::VirtualCamera>();
        recorder = std::make_unique<Recorder>();
    }
    // The recorder goes first so that its bus subscriptions end while the rest still stands, then
    // the scene with its archers and bodies. The global pointer and layer tables are reset last,
    // once no scene object is left that could use them.
    ~BowTest() override {
        recorder.reset();
        scene.reset();
        engine::Pointer::Reset();
        engine::PhysicsLayers::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }
    /// One frame with the pointer held.
    void HeldFrame() {
        // The pointer is fed before the step so that the components updated in this frame already
        // see it held. The position never changes, so these frames test holding and not dragging.
        engine::Pointer::Feed(true, {300.0f, 400.0f});
        scene->Step(kFrame);
    }

    // The entries point into the fixture's own array, in rank order. The array never moves, so the
    // pointers given to a rank component stay good for the whole test.
    std::vector<IntVariable*> DamageTable() {
        std::vector<IntVariable*> list;
        for (IntVariable& v : damage) list.push_back(&v);
        return list;
    }

    /// A player archer of a rank facing +x at a position: rank, spine, bow with its "Bow" volume and bow model.
    TestArcher& PlayerArcher(glm::vec3 position, PlayerRankType rank = PlayerRankType::Rank1) {
        // The slot is added first and the builder below fills it through this reference. That
        // holds only while the vector does not reallocate: eight slots are reserved, and a ninth
        // archer would leave the earlier references dangling.
        TestArcher& archer = archers.emplace_back();
        scene->Instantiate([&, position, rank](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("PlayerArcher");
            root.SetTag("Player");
            root.transform().SetPosition(position);
            root.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
            auto& playerRank = root.AddComponent<PlayerRank>();
            playerRank.PlayerRankType = rank;
            playerRank.rankArrowDamages = DamageTable();
            engine::GameObject& spine = s.CreateGameObject("Spine", &root.transform());
            // The bow hangs from the spine and not from the root, so a turn of the spine carries
            // the bow along, and with it the arrow parented to the bow.
            engine::GameObject& bow = BowObject(s, spine.transform(), "PlayerBow");
            auto& playerBow = bow.AddComponent<PlayerBow>();
            playerBow.playerRank = &playerRank;
            playerBow.bowModel = &s.CreateGameObject("BowModel", &bow.transform());
            playerBow.playerSpineBone = &spine.transform();
            // Plain aggregate order: root, bow model, spine, player bow, enemy bow. Reordering the
            // fields of TestArcher would need the same change here and in EnemyArcher.
            archer = {&root, playerBow.bowModel, &spine.transform(), &playerBow, nullptr};
            return root;
        });
        return archer;
    }

    /// An enemy archer of a rank turned by `yaw` (−90 faces −x) with its bow pitched by `bowPitch`.
    TestArcher& EnemyArcher(glm::vec3 position, float yaw, float bowPitch, EnemyRankType rank = EnemyRankType::Rank1) {
        TestArcher& archer = archers.emplace_back();
        scene->Instantiate([&, position, yaw, bowPitch, rank](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("EnemyArcher");
            root.transform().SetPosition(position);
            root.transform().SetEulerAngles({0.0f, yaw, 0.0f});
            auto& enemyRank = root.AddComponent<EnemyRank>();
            enemyRank.EnemyRankType = rank;
            enemyRank.rankArrowDamages = DamageTable();
            // An enemy has no spine in this fixture, so its bow is a direct child of the root and
            // takes the archer's yaw unchanged.
            engine::GameObject& bow = BowObject(s, root.transform(), "EnemyBow");
            // A negative pitch raises the bow: −20 here makes it point 20 degrees upward.
            bow.transform().SetLocalEulerAngles({bowPitch, 0.0f, 0.0f});
            auto& enemyBow = bow.AddComponent<EnemyBow>();
            enemyBow.enemyRank = &enemyRank;
            enemyBow.bowModel = &s.CreateGameObject("BowModel", &bow.transform());
            archer = {&root, enemyBow.bowModel, nullptr, nullptr, &enemyBow};
            return root;
        });
        return archer;
    }

    // Shared by both sides, which differ only in the layer of the volume. The trigger box is
    // centred at z = −1 and is 3.4 long, so it reaches from −2.7 to 0.7 along the bow. An arrow
    // seated at the bow's origin therefore starts inside it.
    static engine::GameObject& BowObject(engine::Scene& s, engine::Transform& parent, const char* layer) {
        engine::GameObject& bow = s.CreateGameObject("Bow", &parent);
        bow.transform().SetLocalPosition({0.3f, 1.2f, 0.2f});
        engine::GameObject& volume = s.CreateGameObject("BowTrigger", &bow.transform());
        volume.SetTag("Bow");
        volume.SetLayer(Layer(layer));
        auto& trigger = volume.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetCenter({0.0f, 0.0f, -1.0f});
        trigger.SetSize({0.4f, 0.4f, 3.4f});
        return bow;
    }

    // The bow must have taken an arrow before this is called, as the result is dereferenced
    // unchecked. ArrowClone keeps naming the arrow after the shot, which is how the tests below
    // follow arrows already in flight.
    static Arrow& HeldArrow(const PlayerBow& bow) { return *bow.ArrowClone()->GetComponent<Arrow>(); }

    std::array<IntVariable, RANK_COUNT> damage;
    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
    engine::VirtualCamera* camera = nullptr;
    std::unique_ptr<Recorder> recorder;
    std::vector<TestArcher> archers = [] {
        std::vector<TestArcher> v;
        v.reserve(8);  // archers are handed out by reference
        return v;
    }();
};

TEST_F(BowTest, OneAimTakesAnArrowPerArcherSeatedOnItsBowWithItsDamage) {
    const std::array<PlayerRankType, 3> ranks{PlayerRankType::Rank1, PlayerRankType::Rank3, PlayerRankType::Rank7};
    // The archers stand 3.5 m apart along x, the way they face. Their bow volumes are 3.4 m long
    // in that direction, so neighbours stay 0.1 m clear of each other.
    for (int i = 0; i < 3; ++i) PlayerArcher({-10.0f - 3.5f * static_cast<float>(i), 0.0f, 0.0f}, ranks[i]);
    BusSystem::CallPlayersTakeAim();

    EXPECT_EQ(pools->Arrow.ActiveCount(), 3) << "an empty pool must grow rather than fail";
    for (std::size_t i = 0; i < 3; ++i) {
        const PlayerBow& bow = *archers[i].playerBow;
        engine::GameObject* taken = bow.ArrowClone();
        ASSERT_NE(taken, nullptr);
        const Arrow& arrow = *taken->GetComponent<Arrow>();
        EXPECT_TRUE(taken->activeSelf());
        EXPECT_EQ(taken->tag(), "PlayerArrow");
        EXPECT_EQ(taken->layer(), Layer("PlayerArrow"));
        EXPECT_EQ(arrow.ArrowDamage, damage[static_cast<std::size_t>(ranks[i])].Value);
        EXPECT_EQ(taken->transform().parent(), &bow.transform());
        ExpectNear(taken->transform().position(), bow.transform().position());
        ExpectNear(taken->transform().forward(), bow.transform().forward());
        // Kinematic and without gravity, the arrow is moved only by its parent, the bow. Both
        // settings have to flip at the shot, which the volley test checks.
        EXPECT_TRUE(arrow.arrowRigidbody->isKinematic());
        EXPECT_FALSE(arrow.arrowRigidbody->useGravity());
    }
    // Each bow needs an arrow of its own. Two bows sharing one pooled arrow would still pass most
    // of the checks in the loop above.
    EXPECT_NE(archers[0].playerBow->ArrowClone(), archers[1].playerBow->ArrowClone());
    EXPECT_NE(archers[1].playerBow->ArrowClone(), archers[2].playerBow->ArrowClone());
}

TEST_F(BowTest, OneShotLaunchesTheWholeVolleyAlikeWithASoundEachAndTheCameraOnOne) {
    for (int i = 0; i < 3; ++i) PlayerArcher({-10.0f, 0.0f, 3.5f * static_cast<float>(i)});
    BusSystem::CallCameraReference(camera);
    BusSystem::CallPlayersTakeAim();
    const glm::vec3 velocity{14.0f, 9.0f, 0.0f};
    BusSystem::CallPlayersTakeShoot(velocity);

    // All within the raise: one frame's worth.
    EXPECT_EQ(recorder->sounds, std::vector<SoundEffects>(3, SoundEffects::Shoot));
    // Every bow raises the camera change for itself, so three bows give three raises even though
    // there is only one camera to move.
    EXPECT_EQ(recorder->cameras, std::vector<CameraType>(3, CameraType::Arrow));
    std::vector<engine::Transform*> launched;
    for (const TestArcher& archer : archers) {
        Arrow& arrow = HeldArrow(*archer.playerBow);
        launched.push_back(&arrow.transform());
        EXPECT_EQ(arrow.transform().parent(), nullptr);
        EXPECT_FALSE(arrow.arrowRigidbody->isKinematic());
        EXPECT_TRUE(arrow.arrowRigidbody->useGravity());
        ExpectNear(arrow.arrowRigidbody->velocity(), velocity);
    }
    // Each bow points the one camera at its own arrow during the raise, so the last assignment
    // stays. That makes the order in which the archers were created part of the expected result.
    EXPECT_EQ(camera->Follow(), launched.back()) << "the bow that subscribed last is followed";

    // Six frames are 0.1 s of flight. Gravity has changed the vertical speed by then, so the
    // arrows are compared with each other and no longer with the launch velocity.
    Frames(6);
    ExpectNear(HeldArrow(*archers[1].playerBow).arrowRigidbody->velocity(),
               HeldArrow(*archers[0].playerBow).arrowRigidbody->velocity(), 1e-3f);
}

TEST_F(BowTest, ShotWithoutAFreshAimLeavesTheLastArrowAlone) {
    TestArcher& archer = PlayerArcher({-10.0f, 0.0f, 0.0f});
    BusSystem::CallPlayersTakeAim();
    BusSystem::CallPlayersTakeShoot({10.0f, 0.0f, 0.0f});
    Arrow& arrow = HeldArrow(*archer.playerBow);
    // The second shot differs in direction and size, so a relaunch could not go unnoticed. No
    // frame is stepped in between, so gravity has not acted and the first velocity must still be
    // there.
    BusSystem::CallPlayersTakeShoot({-50.0f, 50.0f, 0.0f});
    ExpectNear(arrow.arrowRigidbody->velocity(), {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(recorder->sounds.size(), 1u);
}

TEST_F(BowTest, EnemyArrowIsHeldTowardMinusXWithTheBowsPitch) {
    // Turned a little off −x, bow raised by 20 degrees: the arrow still points along −x, raised like the bow.
    TestArcher& archer = EnemyArcher({12.0f, 0.0f, 0.0f}, -70.0f, -20.0f, EnemyRankType::Rank4);
    BusSystem::CallEnemysTakeAim();
    const EnemyBow& bow = *archer.enemyBow;
    engine::GameObject* taken = bow.ArrowClone();
    ASSERT_NE(taken, nullptr);
    const Arrow& arrow = *taken->GetComponent<Arrow>();
    EXPECT_EQ(taken->tag(), "EnemyArrow");
    EXPECT_EQ(taken->layer(), Layer("EnemyArrow"));
    // Rank4 is index 3 of the table, so the expected damage is 31.
    EXPECT_EQ(arrow.ArrowDamage, damage[3].Value);
    EXPECT_EQ(taken->transform().parent(), &bow.transform());
    ExpectNear(taken->transform().position(), bow.transform().position());
    const float pitch = glm::radians(20.0f);
    // This is about (−0.940, 0.342, 0). Only the pitch comes from the bow: copying its whole
    // direction, with the archer turned to −70, would leave about 0.32 in z.
    ExpectNear(taken->transform().forward(), {-std::cos(pitch), std::sin(pitch), 0.0f});
    EXPECT_TRUE(arrow.arrowRigidbody->isKinematic());
    EXPECT_FALSE(arrow.arrowRigidbody->useGravity());

    // The camera is announced after the aim here, which is early enough because the bow needs it
    // only at the shot.
    BusSystem::CallCameraReference(camera);
    BusSystem::CallEnemysTakeShoot({-9.0f, 7.0f, 0.0f});
    EXPECT_EQ(taken->transform().parent(), nullptr);
    EXPECT_FALSE(arrow.arrowRigidbody->isKinematic());
    EXPECT_TRUE(arrow.arrowRigidbody->useGravity());
    ExpectNear(arrow.arrowRigidbody->velocity(), {-9.0f, 7.0f, 0.0f});
    EXPECT_EQ(camera->Follow(), &taken->transform());
    EXPECT_EQ(recorder->sounds, std::vector<SoundEffects>{SoundEffects::Shoot});
    EXPECT_EQ(recorder->cameras, std::vector<CameraType>{CameraType::Arrow});
}

TEST_F(BowTest, SpearLevelHidesTheBowModelsOfBothSides) {
    TestArcher& player = PlayerArcher({-10.0f, 0.0f, 0.0f});
    TestArcher& enemy = EnemyArcher({12.0f, 0.0f, 0.0f}, -90.0f, 0.0f);
    // A single raise reaches both sides. The Arrow raise below then checks that the models come
    // back, so hiding them does not last beyond a spear level.
    BusSystem::CallShootedModelChange(ShootedModelType::Spear);
    EXPECT_FALSE(player.bowModel->activeSelf());
    EXPECT_FALSE(enemy.bowModel->activeSelf());
    BusSystem::CallShootedModelChange(ShootedModelType::Arrow);
    EXPECT_TRUE(player.bowModel->activeSelf());
    EXPECT_TRUE(enemy.bowModel->activeSelf());
}

TEST_F(BowTest, AimBowIsReElectedWhenTheAimBowsArcherIsGone) {
    for (int i = 0; i < 3; ++i) PlayerArcher({-10.0f - 3.5f * static_cast<float>(i), 0.0f, 0.0f});
    BusSystem::CallPlayerAmountChange();
    engine::Transform* last = &archers[2].playerBow->transform();
    // Every bow answers the amount change with its own transform and also hears the answers of the
    // others, so the last answer wins on all of them. Archer 2 was created last and is therefore
    // the one they agree on.
    for (const TestArcher& archer : archers) EXPECT_EQ(archer.playerBow->AimBowTransform(), last);
    EXPECT_EQ(recorder->bowReferences.size(), 3u) << "every bow answers";

    // An inactive archer's bow no longer answers, so archer 1 becomes the last to do so. The
    // remaining bows must drop the old reference, which now belongs to an archer out of play.
    archers[2].root->SetActive(false);  // that archer died and went back to its pool
    BusSystem::CallPlayerAmountChange();
    engine::Transform* next = &archers[1].playerBow->transform();
    EXPECT_EQ(archers[0].playerBow->AimBowTransform(), next);
    EXPECT_EQ(archers[1].playerBow->AimBowTransform(), next);
    EXPECT_EQ(recorder->bowReferences.back(), next);
}

TEST_F(BowTest, SpineBendsWithTheAimBowOnlyWhileThePlayerAimsInTheirTurn) {
    TestArcher& aimArcher = PlayerArcher({-10.0f, 0.0f, 0.0f});
    TestArcher& other = PlayerArcher({-13.5f, 0.0f, 0.0f});
    BusSystem::CallPlayerAmountChange();  // the second archer's bow is the aim bow
    BusSystem::CallNewLevelStart();
    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    other.playerBow->transform().SetLocalEulerAngles({-25.0f, 0.0f, 0.0f});  // the preview raises the aim bow
    // Read before the frame is stepped: the aim bow hangs from a spine that the same frame may
    // turn, and its world pitch would then no longer be the one the bend was made from.
    const float aimPitch = other.playerBow->transform().eulerAngles().x;

    BusSystem::CallPlayersTakeAim();
    HeldFrame();
    // The aim bow's pitch ends up in the z angle of the spine, with x at 0 and yaw at 180. This is
    // the spine's world rotation, so the archer's own yaw of 90 is not added to it.
    const glm::quat bent = engine::EulerToQuat({0.0f, 180.0f, aimPitch});
    ExpectSameRotation(aimArcher.spine->rotation(), bent);
    // The held arrow stays seated on the moved bow.
    const Arrow& held = HeldArrow(*aimArcher.playerBow);
    ExpectNear(held.transform().position(), aimArcher.playerBow->transform().position());

    // Enemy's turn: holding the pointer turns nothing.
    BusSystem::CallPlayersTakeShoot({5.0f, 5.0f, 0.0f});
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    BusSystem::CallCameraReady();
    // The identity rotation is far from the bent pose, which has a yaw of 180, so even one frame
    // of bending in the enemy's turn would show.
    aimArcher.spine->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    HeldFrame();
    ExpectSameRotation(aimArcher.spine->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(BowTest, SpineStaysStillAfterTheShotAndWithoutThePointer) {
    TestArcher& archer = PlayerArcher({-10.0f, 0.0f, 0.0f});
    BusSystem::CallPlayerAmountChange();
    BusSystem::CallNewLevelStart();
    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    // The bow is raised so that a bend would have a visible pitch to copy. Left level, the test
    // would be less able to tell a still spine from a turned one.
    archer.playerBow->transform().SetLocalEulerAngles({-25.0f, 0.0f, 0.0f});
    const glm::quat still = archer.spine->rotation();

    // First case: turn, camera and level start all allow the bend, and only the pointer is
    // missing. The second case below holds the pointer, but the arrow has already been shot.
    engine::Pointer::Feed(false, {300.0f, 400.0f});
    Frames(1);
    ExpectSameRotation(archer.spine->rotation(), still);
    BusSystem::CallPlayersTakeAim();
    BusSystem::CallPlayersTakeShoot({5.0f, 5.0f, 0.0f});
    HeldFrame();
    ExpectSameRotation(archer.spine->rotation(), still);
}

TEST_F(BowTest, LaterCameraReadyOfTheSameTurnLeavesTheLaunchedArrowInFlight) {
    TestArcher& archer = PlayerArcher({-10.0f, 0.0f, 0.0f});
    BusSystem::CallPlayerAmountChange();
    BusSystem::CallNewLevelStart();
    BusSystem::CallTurnTypeChange(TurnType::Player);
    BusSystem::CallCameraReady();
    BusSystem::CallPlayersTakeAim();
    BusSystem::CallPlayersTakeShoot({10.0f, 10.0f, 0.0f});
    Frames(3);
    Arrow& flying = HeldArrow(*archer.playerBow);
    const glm::vec3 before = flying.transform().position();

    // A repeated camera-ready within one turn must not make the bow seat its arrow again. The
    // arrow has no parent any more, so a local position of zero would mean the world origin.
    BusSystem::CallCameraReady();  // left from another contact of the enemy's volley
    HeldFrame();                   // the player pulls again
    // The arrow starts near x = −10 and covers under 1 m in these four frames at 10 m/s, so an
    // arrow in flight is still well over 5 m from the origin. The check after it also rules out an
    // arrow that merely stopped.
    EXPECT_GT(glm::distance(flying.transform().position(), glm::vec3(0.0f)), 5.0f)
        << "the launched arrow was put back on a bow it has left: the world origin";
    EXPECT_GT(flying.transform().position().x, before.x) << "it flies on";
}

TEST_F(BowTest, PlayerBowThatHearsNoneSwitchesOffAndTakesNoMoreArrows) {
    TestArcher& player = PlayerArcher({-10.0f, 0.0f, 0.0f});
    TestArcher& enemy = EnemyArcher({12.0f, 0.0f, 0.0f}, -90.0f, 0.0f);
    BusSystem::CallTurnTypeChange(TurnType::None);
    EXPECT_FALSE(player.playerBow->enabled());
    EXPECT_TRUE(enemy.enemyBow->enabled()) << "the enemy's bow does not follow the turn";
    BusSystem::CallPlayersTakeAim();
    EXPECT_EQ(player.playerBow->ArrowClone(), nullptr);
    // Zero active arrows also shows that the enemy's bow, still enabled, does not answer the
    // players' aim.
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0);
}

TEST_F(BowTest, EnablingAgainForgetsTheBattleStart) {
    TestArcher& archer = PlayerArcher({-10.0f, 0.0f, 0.0f});
    BusSystem::CallNewLevelStart();
    BusSystem::CallCameraReady();
    // These are assertions because the test would otherwise prove nothing: flags that were never
    // set would also read false at the end. No turn is announced, so level start and camera-ready
    // alone are enough to set them.
    ASSERT_TRUE(archer.playerBow->IsLevelStart());
    ASSERT_TRUE(archer.playerBow->TurnSpineArchers());
    // Switching the root off and on disables and enables the bow below it, as happens when an
    // archer is pooled and used again. A reused archer must wait for the next battle start.
    archer.root->SetActive(false);
    archer.root->SetActive(true);
    EXPECT_FALSE(archer.playerBow->IsLevelStart());
    EXPECT_FALSE(archer.playerBow->TurnSpineArchers());
}

}  // namespace
