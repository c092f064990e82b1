// The arrow in flight: leaving the bow, turning along its path, what each kind of contact does, the once-only
// return to the pool, and the look it follows while it waits there. A real scene with physics, 1/60 s frames.
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Subscriptions.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/combat/Arrow.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"

namespace {

// Each step in these tests has this fixed length, so frame counts turn directly into game time: 30
// frames are half a second. kFramesPerSecond must stay its reciprocal, because Seconds() uses one
// and Frames() the other.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

/// The layer table of data/game.json, as far as arrows care.
void ConfigureGameLayers() {
    // The first list names the layers, the second the pairs that meet. The table is global state,
    // so it has to be set before a name is looked up through Layer(), and the fixture's destructor
    // resets it for the next test.
    engine::PhysicsLayers::Configure(
        {"Default", "Grid", "MovementGrid", "PlayerArrow", "EnemyArrow", "PlayerHitZone", "EnemyHitZone", "PlayerBow",
         "EnemyBow", "Ground"},
        {{"Default", "Default"},
         {"Default", "PlayerArrow"},
         {"Default", "EnemyArrow"},
         {"PlayerArrow", "EnemyHitZone"},
         {"PlayerArrow", "Ground"},
         {"PlayerArrow", "PlayerBow"},
         {"EnemyArrow", "PlayerHitZone"},
         {"EnemyArrow", "Ground"},
         {"EnemyArrow", "EnemyBow"}});
}

int Layer(const char* name) { return engine::PhysicsLayers::NameToLayer(name); }

/// A projectile wired like the game's arrow template: models, trail, head fire, continuous collision.
engine::GameObject& BuildArrow(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Arrow");
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetMass(0.1f);
    // At 20 m/s an arrow moves about 0.33 m per frame, and at 40 m/s about 0.67 m, more than the
    // 0.5 m thickness of the targets below. Continuous collision keeps fast arrows from stepping
    // across a thin box between two frames.
    body.SetContinuousCollision(true);
    auto& box = root.AddComponent<engine::BoxCollider>();
    // The long side lies along local z, the nose direction, so with its centre at the origin the
    // box reaches from -0.5 to 0.5. The distances in the bow tests depend on that half metre.
    box.SetSize({0.1f, 0.1f, 1.0f});
    engine::GameObject& models = scene.CreateGameObject("Models", &root.transform());
    engine::GameObject& arrowModel = scene.CreateGameObject("ArrowModel", &models.transform());
    engine::GameObject& spearModel = scene.CreateGameObject("SpearModel", &models.transform());
    // Spear and head fire both start switched off, so a freshly built arrow has the arrow model
    // and an unlit head. Any other look must be applied afterwards, which the tests on pooled
    // looks rely on.
    spearModel.SetActive(false);
    engine::GameObject& trailObject = scene.CreateGameObject("Trail", &root.transform());
    auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
    engine::GameObject& fire = scene.CreateGameObject("HeadFire", &root.transform());
    fire.SetActive(false);
    // The component is added first and its references are filled in one by one afterwards, so they
    // are complete only when this function returns. A new reference used by Arrow has to be wired
    // here as well, or pooled arrows will lack it.
    auto& arrow = root.AddComponent<Arrow>();
    arrow.modelsParent = &models.transform();
    arrow.arrowModel = &arrowModel;
    arrow.spearModel = &spearModel;
    arrow.arrowTransform = &root.transform();
    arrow.arrowRigidbody = &body;
    arrow.arrowCollider = &box;
    arrow.trail = &trail;
    arrow.arrowHeadFireParticle = &fire;
    return root;
}

/// Everything the arrows announce, in order.
struct Recorder {
    std::vector<TurnType> turns;
    std::vector<SoundEffects> sounds;
    std::vector<engine::Transform*> follows;
    int shakes = 0;
    int arrowCollides = 0;

    // The handlers are bound to this object's address, so a Recorder must stay where it was built.
    // The fixture therefore keeps it behind a unique_ptr.
    Recorder() {
        untilDestroyed.Add(BusSystem::OnTurnTypeChange, this, &Recorder::Turn);
        untilDestroyed.Add(BusSystem::OnSoundPlay, this, &Recorder::Sound);
        untilDestroyed.Add(BusSystem::OnArrowFollowChange, this, &Recorder::Follow);
        untilDestroyed.Add(BusSystem::OnShakeCamera, this, &Recorder::Shake);
        untilDestroyed.Add(BusSystem::OnArrowCollide, this, &Recorder::Collide);
    }
    void Turn(TurnType t) { turns.push_back(t); }
    void Sound(SoundEffects s) { sounds.push_back(s); }
    void Follow(engine::Transform* t) { follows.push_back(t); }
    void Shake() { ++shakes; }
    void Collide() { ++arrowCollides; }
    // The comparison yields a bool that adds as 0 or 1, so the result is the number of times that
    // one sound was played, whatever else was heard in between.
    int Count(SoundEffects s) const {
        int n = 0;
        for (SoundEffects e : sounds) n += e == s;
        return n;
    }

    // Declared last and therefore destroyed first: the handlers are disconnected while the vectors
    // they write to still exist.
    engine::Subscriptions untilDestroyed;  // released when the recorder goes
};

class ArrowTest : public test::BusCleanTest {
protected:
    // The order matters: layers come first because objects look them up by name, physics is
    // attached before any collider is made, and the recorder subscribes last, so announcements
    // raised during the setup are not counted.
    ArrowTest() {
        ConfigureGameLayers();
        engine::Haptics::ResetForTests();
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
        // The pool settings are filled in inside the builder, so they are in place by the time
        // Instantiate returns. The pools pointer is not owned; it is valid only as long as the
        // scene lives.
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            pools = &root.AddComponent<Pooling>();
            pools->Arrow.Prefab = BuildArrow;
            // These two numbers are used by later tests: one arrow returned with none grown means
            // four waiting, and taking seven needs 4 + 2 + 2 = 8 arrows, so two growths.
            pools->Arrow.PreloadAmount = 4;
            pools->Arrow.IncrementSize = 2;
            pools->Arrow.Name = "ArrowPool";
            // The other pools get a plain prefab and preload nothing, so arrows are the only
            // pooled objects that take part in these tests.
            for (Pool* other : {&pools->Trampoline, &pools->Player, &pools->Enemy}) {
                other->Prefab = [](engine::Scene& sc) -> engine::GameObject& { return sc.CreateGameObject("Unused"); };
                other->PreloadAmount = 0;
            }
            return root;
        });
        recorder = std::make_unique<Recorder>();
    }
    ~ArrowTest() override {
        // The recorder goes first, so nothing raised while the scene is torn down reaches it, and
        // its raw Transform pointers do not outlive the scene. The layer table is reset last, once
        // no object is left that might still use it.
        recorder.reset();
        scene.reset();
        engine::PhysicsLayers::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }
    // Rounds to the nearest frame instead of cutting off, because a float product can fall just
    // below a whole number and would then lose a frame. Seconds(7.1f) is 426 frames, six more than
    // the 420 of seven seconds.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFramesPerSecond))); }

    /// A bow facing +x at `position` with its "Bow" trigger around the held arrow, on the side's bow layer.
    engine::Transform& Bow(glm::vec3 position, const char* bowLayer = "PlayerBow") {
        engine::GameObject& bow = scene->CreateGameObject("Bow");
        bow.transform().SetPosition(position);
        bow.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        engine::GameObject& volume = scene->CreateGameObject("BowTrigger", &bow.transform());
        volume.SetTag("Bow");
        volume.SetLayer(Layer(bowLayer));
        auto& trigger = volume.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetCenter({0.0f, 0.0f, -1.0f});
        trigger.SetSize({0.4f, 0.4f, 3.4f});
        return bow.transform();
    }

    /// Takes an arrow from the pool and holds it on a bow, as a bow does at the aim.
    Arrow& Hold(engine::Transform& bow, const char* side = "PlayerArrow") {
        engine::GameObject& go = pools->Arrow.GetItem();
        go.SetTag(side);
        go.SetLayer(Layer(side));
        auto* body = go.GetComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        go.transform().SetParent(&bow, true);
        go.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        // The glm constructor takes w first, so this is the identity turn: the nose points exactly
        // where the bow faces.
        go.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        body->SetKinematic(true);
        go.SetActive(true);
        return *go.GetComponent<Arrow>();
    }

    /// Releases a held arrow with a velocity, as a bow does at the shot.
    static void Launch(Arrow& arrow, glm::vec3 velocity) {
        arrow.transform().SetParent(nullptr, true);
        arrow.arrowRigidbody->SetKinematic(false);
        arrow.arrowRigidbody->SetUseGravity(true);
        arrow.arrowRigidbody->SetVelocity(velocity);
    }

    /// A static box with a tag, on a layer.
    engine::GameObject& Block(const char* tag, glm::vec3 position, glm::vec3 size, const char* layer = "Default") {
        engine::GameObject& block = scene->CreateGameObject(tag);
        block.SetTag(tag);
        block.SetLayer(Layer(layer));
        block.transform().SetPosition(position);
        block.AddComponent<engine::BoxCollider>().SetSize(size);
        return block;
    }

    /// Ground whose top is at y = 0.
    engine::GameObject& Ground() { return Block("Ground", {0.0f, -1.0f, 0.0f}, {400.0f, 2.0f, 400.0f}, "Ground"); }

    /// Frames until the arrow has touched something, at most `limit`.
    void UntilCollided(const Arrow& arrow, int limit = 300) {
        for (int i = 0; i < limit && !arrow.ArrowCollided(); ++i) scene->Step(kFrame);
        ASSERT_TRUE(arrow.ArrowCollided()) << "the arrow never touched anything";
    }

    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
    std::unique_ptr<Recorder> recorder;
};

TEST_F(ArrowTest, PlayerArrowInEnemyHeadSticksRidesAlongAndPassesTheTurn) {
    engine::GameObject& enemy = scene->CreateGameObject("Enemy");
    enemy.SetLayer(Layer("EnemyHitZone"));
    enemy.transform().SetPosition({6.0f, 5.0f, 0.0f});
    enemy.AddComponent<engine::RigidBody>().SetKinematic(true);
    engine::GameObject& head = scene->CreateGameObject("Head", &enemy.transform());
    head.SetTag("EnemyHead");
    // The near face is at x = 5.75 and the nose starts at 0.5, so at 20 m/s the arrow needs about
    // 0.26 s. It drops some 0.34 m in that time, well within the head's one metre below its
    // centre.
    head.AddComponent<engine::BoxCollider>().SetSize({0.5f, 2.0f, 2.0f});

    Arrow& arrow = Hold(Bow({0.0f, 5.0f, 0.0f}));
    Launch(arrow, {20.0f, 0.0f, 0.0f});
    UntilCollided(arrow);

    EXPECT_EQ(arrow.transform().parent(), &head.transform());
    EXPECT_TRUE(arrow.arrowRigidbody->isKinematic());
    EXPECT_FALSE(arrow.arrowCollider->enabled());
    EXPECT_FALSE(arrow.ArrowOnAir());
    EXPECT_EQ(recorder->Count(SoundEffects::TakeDamage), 1);
    EXPECT_EQ(recorder->shakes, 1);
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), 1);
    EXPECT_EQ(recorder->turns, std::vector<TurnType>{TurnType::Enemy});
    EXPECT_FALSE(arrow.trail->visible());

    const glm::vec3 before = arrow.transform().position();
    // The enemy's root is moved, not the head the arrow hangs on, so the arrow follows only if it
    // is part of the whole hierarchy. The frames stepped afterwards show that physics does not
    // pull it back to its old place.
    enemy.transform().Translate({0.0f, 1.5f, 2.0f});
    Frames(3);
    const glm::vec3 moved = arrow.transform().position() - before;
    EXPECT_NEAR(moved.y, 1.5f, 1e-3f);
    EXPECT_NEAR(moved.z, 2.0f, 1e-3f);
}

/// One contact: which arrow, what it touched, and what must follow.
struct ContactCase {
    const char* name;
    const char* arrowSide;
    const char* touchedTag;
    bool sticks;
    TurnType announced;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in a
// failure instead of its raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ArrowContactTest : public ArrowTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ArrowContactTest, ContactSticksOnlyInTheOtherSideAndAlwaysShakesPulsesAndAnnounces) {
    const ContactCase& c = GetParam();
    // On "Default", which both arrow layers touch: the tag alone must decide.
    engine::GameObject& target = Block(c.touchedTag, {6.0f, 5.0f, 0.0f}, {0.5f, 2.0f, 2.0f});
    // The std::string is needed because comparing two const char pointers would compare addresses,
    // not text. The bow's layer must match the arrow's side, since the layer table pairs each
    // arrow only with its own side's bow.
    const char* bowLayer = std::string(c.arrowSide) == "PlayerArrow" ? "PlayerBow" : "EnemyBow";
    Arrow& arrow = Hold(Bow({0.0f, 5.0f, 0.0f}, bowLayer), c.arrowSide);
    Launch(arrow, {20.0f, 0.0f, 0.0f});
    UntilCollided(arrow);

    // Comparing with c.sticks checks both directions: a sticking row must have the target as
    // parent, and a bouncing row must not.
    EXPECT_EQ(arrow.transform().parent() == &target.transform(), c.sticks);
    EXPECT_EQ(arrow.arrowRigidbody->isKinematic(), c.sticks);
    EXPECT_EQ(arrow.arrowCollider->enabled(), !c.sticks);
    EXPECT_EQ(arrow.ArrowOnAir(), !c.sticks) << "only sticking or the ground ends a flight";
    EXPECT_EQ(recorder->Count(SoundEffects::TakeDamage), c.sticks ? 1 : 0);
    EXPECT_EQ(recorder->Count(SoundEffects::ArrowStab), 0);
    // A hit on a target or a wall does not raise OnArrowCollide or the stab sound; the ground test
    // below expects one of each.
    EXPECT_EQ(recorder->arrowCollides, 0);
    EXPECT_EQ(recorder->shakes, 1);
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), 1);
    EXPECT_EQ(recorder->turns, std::vector<TurnType>{c.announced});
    EXPECT_FALSE(arrow.trail->visible());
}

// The announced side depends only on who shot, not on what was touched: a player arrow passes the
// turn to the enemy even when it hits a player or a wall. The names become test names, so they
// must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tags, ArrowContactTest,
    ::testing::Values(ContactCase{"PlayerArrowInEnemyHead", "PlayerArrow", "EnemyHead", true, TurnType::Enemy},
                      ContactCase{"PlayerArrowInEnemyBody", "PlayerArrow", "EnemyBody", true, TurnType::Enemy},
                      ContactCase{"PlayerArrowOnPlayerBody", "PlayerArrow", "PlayerBody", false, TurnType::Enemy},
                      ContactCase{"PlayerArrowOnPlayerHead", "PlayerArrow", "PlayerHead", false, TurnType::Enemy},
                      ContactCase{"EnemyArrowInPlayerHead", "EnemyArrow", "PlayerHead", true, TurnType::Player},
                      ContactCase{"EnemyArrowInPlayerBody", "EnemyArrow", "PlayerBody", true, TurnType::Player},
                      ContactCase{"EnemyArrowOnEnemyBody", "EnemyArrow", "EnemyBody", false, TurnType::Player},
                      ContactCase{"PlayerArrowOnUntaggedWall", "PlayerArrow", "Untagged", false, TurnType::Enemy}),
    [](const ::testing::TestParamInfo<ContactCase>& row) { return std::string(row.param.name); });

TEST_F(ArrowTest, GroundStopsTheArrowAndEveryArrowThatTouchedNothingAsksToBeFollowed) {
    Ground();
    // The three bows stand 10 m apart, so the arrows cannot touch one another. When the first one
    // lands, the second is still climbing at nearly 40 m/s and the third is still held, which
    // gives one arrow in each state.
    Arrow& landing = Hold(Bow({0.0f, 1.0f, 0.0f}));
    Arrow& flying = Hold(Bow({0.0f, 1.0f, 10.0f}));
    Arrow& held = Hold(Bow({0.0f, 1.0f, 20.0f}));
    Launch(landing, {2.0f, -2.0f, 0.0f});
    Launch(flying, {0.0f, 40.0f, 0.0f});
    UntilCollided(landing);

    EXPECT_EQ(recorder->arrowCollides, 1);
    EXPECT_EQ(recorder->Count(SoundEffects::ArrowStab), 1);
    EXPECT_TRUE(landing.arrowRigidbody->isKinematic());
    EXPECT_FALSE(landing.arrowCollider->enabled());
    EXPECT_FALSE(landing.ArrowOnAir());
    EXPECT_EQ(recorder->turns, std::vector<TurnType>{TurnType::Enemy});
    // The order is part of the check: the flying arrow was taken before the held one and must ask
    // first. The comparison also fails if any arrow asks twice.
    EXPECT_EQ(recorder->follows, (std::vector<engine::Transform*>{flying.arrowTransform, held.arrowTransform}))
        << "the landed arrow itself must not ask, the flying and the held one must";
}

TEST_F(ArrowTest, VolleyOfThreeAnnouncesTheTurnAtEveryArrowsFirstContact) {
    Ground();
    std::vector<Arrow*> volley;
    for (float z : {0.0f, 4.0f, 8.0f}) volley.push_back(&Hold(Bow({0.0f, 2.0f, z})));
    for (Arrow* arrow : volley) Launch(*arrow, {6.0f, 4.0f, 0.0f});
    // From 2 m up with 4 m/s upward, an arrow is down after roughly 1.2 s. Three seconds leave
    // room for that, yet end well before the return seven seconds after contact, which would clear
    // ArrowCollided.
    Seconds(3.0f);

    for (Arrow* arrow : volley) EXPECT_TRUE(arrow->ArrowCollided());
    // These are lower bounds: each of the three arrows must announce at least once, and further
    // contacts are accepted as long as they name the same side.
    EXPECT_GE(recorder->turns.size(), 3u);
    for (TurnType t : recorder->turns) EXPECT_EQ(t, TurnType::Enemy);
    EXPECT_GE(recorder->shakes, 3);
}

struct LateContactCase {
    const char* name;
    const char* arrowSide;
    void (*aim)();  // the aim raised while the arrow is out
    // The complete list of turns expected from the contact; an empty list means that the turn must
    // not be passed at all.
    std::vector<TurnType> announced;
};

void PrintTo(const LateContactCase& c, std::ostream* os) { *os << c.name; }

class LateContactTest : public ArrowTest, public ::testing::WithParamInterface<LateContactCase> {};

TEST_P(LateContactTest, OnceTheOtherSideAimsAContactNoLongerPassesTheTurn) {
    const LateContactCase& c = GetParam();
    Ground();
    const char* bowLayer = std::string(c.arrowSide) == "PlayerArrow" ? "PlayerBow" : "EnemyBow";
    Arrow& arrow = Hold(Bow({0.0f, 3.0f, 0.0f}, bowLayer), c.arrowSide);
    Launch(arrow, {4.0f, 2.0f, 0.0f});
    // The aim is raised after the launch and before the contact. The arrow starts 3 m up and flies
    // for about a second, so it is certainly still out at this moment.
    c.aim();
    UntilCollided(arrow);

    EXPECT_EQ(recorder->turns, c.announced);
    EXPECT_EQ(recorder->shakes, 1) << "the contact itself is handled as ever";
    Seconds(7.1f);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0) << "and the arrow still comes home";
}

// The last two rows are the counterpart of the first two: an aim by the arrow's own side must
// leave its contact able to pass the turn, so reacting to any aim at all would fail here.
INSTANTIATE_TEST_SUITE_P(
    Volleys, LateContactTest,
    ::testing::Values(
        LateContactCase{"PlayerArrowAfterTheEnemyAims", "PlayerArrow", BusSystem::CallEnemysTakeAim, {}},
        LateContactCase{"EnemyArrowAfterThePlayerAims", "EnemyArrow", BusSystem::CallPlayersTakeAim, {}},
        LateContactCase{"PlayerArrowAfterItsOwnSideAims", "PlayerArrow", BusSystem::CallPlayersTakeAim,
                        {TurnType::Enemy}},
        LateContactCase{"EnemyArrowAfterItsOwnSideAims", "EnemyArrow", BusSystem::CallEnemysTakeAim,
                        {TurnType::Player}}),
    [](const ::testing::TestParamInfo<LateContactCase>& row) { return std::string(row.param.name); });

TEST_F(ArrowTest, ArrowTakenAgainAfterALateContactPassesTheTurnAgain) {
    Ground();
    engine::Transform& bow = Bow({0.0f, 3.0f, 0.0f});
    Arrow& first = Hold(bow);
    Launch(first, {4.0f, 2.0f, 0.0f});
    BusSystem::CallEnemysTakeAim();
    UntilCollided(first);
    Seconds(7.1f);
    ASSERT_EQ(pools->Arrow.ActiveCount(), 0);

    Arrow& again = Hold(bow);
    ASSERT_EQ(&again, &first) << "the pool hands out the arrow returned last";
    Launch(again, {4.0f, 2.0f, 0.0f});
    UntilCollided(again);
    // A single entry covers both flights: the first contact, after the enemy's aim, added none,
    // and the second must add one. It would be missing if the arrow kept its late state through
    // the pool.
    EXPECT_EQ(recorder->turns, std::vector<TurnType>{TurnType::Enemy});
}

TEST_F(ArrowTest, ContactsBeforeLeavingTheBowAreIgnored) {
    // An enemy inside the bow's volume: the arrow touches it while still "in the bow".
    Block("EnemyBody", {0.75f, 5.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    // The block's near face is at x = 0.65, inside the trigger's end at 0.7. The nose starts at
    // 0.5 and advances 0.05 m per frame, so it touches after about three frames, long before the
    // tail is out of the trigger.
    Arrow& arrow = Hold(Bow({0.0f, 5.0f, 0.0f}));
    Launch(arrow, {3.0f, 0.0f, 0.0f});
    Frames(20);

    EXPECT_FALSE(arrow.ArrowCollided());
    EXPECT_EQ(arrow.transform().parent(), nullptr) << "it must not stick";
    EXPECT_TRUE(recorder->turns.empty());
    EXPECT_EQ(recorder->shakes, 0);
    EXPECT_EQ(engine::Haptics::AcceptedPulses(), 0);
}

TEST_F(ArrowTest, ZeroVelocityReleaseFallsOutOfTheBowAndItsLandingIsHandled) {
    Ground();
    Arrow& arrow = Hold(Bow({0.0f, 2.0f, 0.0f}));
    Launch(arrow, {0.0f, 0.0f, 0.0f});
    Frames(25);  // 0.85 m down: out of the bow's volume, not yet on the ground
    EXPECT_TRUE(arrow.ArrowOnAir()) << "falling out of the bow's volume starts the flight";
    EXPECT_TRUE(arrow.trail->visible());
    UntilCollided(arrow);

    EXPECT_EQ(recorder->arrowCollides, 1);
    EXPECT_EQ(recorder->turns, std::vector<TurnType>{TurnType::Enemy});
}

TEST_F(ArrowTest, InFlightTheNoseFollowsTheVelocity) {
    Arrow& arrow = Hold(Bow({0.0f, 5.0f, 0.0f}));
    Launch(arrow, {10.0f, 10.0f, 0.0f});
    Frames(30);
    ASSERT_TRUE(arrow.ArrowOnAir());
    const glm::vec3 v = glm::normalize(arrow.arrowRigidbody->velocity());
    const glm::vec3 nose = arrow.transform().forward();
    // A dot product of 0.999 allows about 2.6 degrees. After half a second the velocity has sunk
    // from 45 to about 27 degrees, so a nose that stayed level as it was held would give only 0.89
    // and fail.
    EXPECT_GT(glm::dot(v, nose), 0.999f) << "nose " << nose.x << "," << nose.y << " velocity " << v.x << "," << v.y;
}

// The flight turn, to the bit: engine::EulerToQuat of the velocity's pitch, a yaw of 90 and the roll the arrow had,
// set as its rotation. Physics reads the rotation back, so a turn off by one bit would change the game.
TEST_F(ArrowTest, FlightTurnIsTheEulerTurnOfPitchQuarterYawAndRollToTheBit) {
    Arrow& arrow = Hold(Bow({0.0f, 50.0f, 0.0f}));
    Launch(arrow, {10.0f, 10.0f, 0.0f});
    Frames(30);
    ASSERT_TRUE(arrow.ArrowOnAir());
    engine::Transform& t = arrow.transform();
    ASSERT_EQ(t.parent(), nullptr);
    // The expected turn is set on a second transform and read back, so whatever storing a rotation
    // does to its bits happens to both values alike.
    engine::GameObject& probe = scene->CreateGameObject("Probe");
    const auto expectedAfterUpdate = [&](glm::quat before) {
        const glm::vec3 v = arrow.arrowRigidbody->velocity();
        const float roll = engine::QuatToEuler(before).z;
        // A positive pitch lowers the nose, hence the minus. For a velocity of (10, 4) the angle
        // is about 21.8 degrees and the pitch -21.8. The z part of the velocity is not used, and
        // at vx below zero the pitch passes 90 degrees, which tips the nose over toward -x.
        probe.transform().SetRotation(engine::EulerToQuat({-std::atan2(v.y, v.x) * 57.29578f, 90.0f, roll}));
        return probe.transform().rotation();
    };
    struct Case {
        const char* what;
        glm::vec3 velocity;
        glm::quat before;
    };
    // Each case runs twice, the second time from the turn the first one left (as a frame without a physics step
    // does), then once more from another pose with the same roll and velocity.
    const Case cases[] = {
        {"no roll", {10.0f, 4.0f, 0.0f}, engine::EulerToQuat({-20.0f, 90.0f, 0.0f})},
        {"a roll of -0", {6.0f, 1.0f, 0.0f}, glm::quat(0.8f, -0.0f, 0.6f, -0.0f)},
        {"negative zero velocity", {-0.0f, -3.0f, 0.0f}, engine::EulerToQuat({5.0f, 90.0f, 0.0f})},
        {"small roll", {7.0f, -2.0f, 0.0f}, engine::EulerToQuat({10.0f, 90.0f, 0.001f})},
        {"large roll", {-12.0f, 3.0f, 0.0f}, engine::EulerToQuat({30.0f, 270.0f, 135.0f})},
        {"roll just under 360", {3.0f, 8.0f, 0.5f}, engine::EulerToQuat({-60.0f, 45.0f, 359.99f})},
        {"straight down", {0.0f, -9.0f, 0.0f}, engine::EulerToQuat({89.0f, 90.0f, 10.0f})},
    };
    int turnedAwayWithSameRoll = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Velocity and pose are set by hand and Update is called directly, without a scene step,
        // so neither gravity nor contacts change the inputs between the expectation and the
        // result.
        arrow.arrowRigidbody->SetVelocity(c.velocity);
        t.SetRotation(c.before);
        float roll = 0.0f;  // the roll the last turn was worked out from
        for (int run = 0; run < 2; ++run) {
            roll = engine::QuatToEuler(t.rotation()).z;
            const glm::quat expected = expectedAfterUpdate(t.rotation());
            arrow.Update();
            const glm::quat got = t.rotation();
            // The bytes are compared because == treats 0 and -0 as equal and would hide a
            // difference in sign.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                << "run " << run << ": " << got.w << " " << got.x << " " << got.y << " " << got.z;
        }
        // Turned away by the game to a pose with the very same roll: the same velocity and roll as the last turn,
        // yet the arrow must be turned back.
        const glm::quat left = t.rotation();
        bool sameRoll = false;
        // Going from Euler angles to a quaternion and back can change the roll by a bit, so up to
        // 200 pitches from 0.37 to 74 degrees are tried until one returns exactly the same roll in
        // a different pose. If none does, the check below still runs with the last pose tried.
        for (int k = 1; k <= 200 && !sameRoll; ++k) {
            t.SetRotation(engine::EulerToQuat({static_cast<float>(k) * 0.37f, 90.0f, roll}));
            const float again = engine::QuatToEuler(t.rotation()).z;
            sameRoll = std::memcmp(&again, &roll, sizeof roll) == 0 && t.rotation() != left;
        }
        turnedAwayWithSameRoll += sameRoll;
        const glm::quat expected = expectedAfterUpdate(t.rotation());
        arrow.Update();
        const glm::quat got = t.rotation();
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "turned away by the game, then turned back";
    }
    // Makes sure the search succeeded in at least one case; otherwise the turned-away check would
    // never have met an unchanged roll.
    EXPECT_GT(turnedAwayWithSameRoll, 0) << "no case turned the arrow away keeping its roll";
}

TEST_F(ArrowTest, EnemyArrowFlyingTowardMinusXPointsItsNoseTowardMinusX) {
    engine::Transform& bow = Bow({0.0f, 5.0f, 0.0f}, "EnemyBow");
    // Replaces the yaw that Bow() set. The trigger is a child of the bow, so it swings round too
    // and its short end again lies in front, now toward -x.
    bow.SetEulerAngles({0.0f, -90.0f, 0.0f});
    Arrow& arrow = Hold(bow, "EnemyArrow");
    Launch(arrow, {-12.0f, 3.0f, 0.0f});
    Frames(20);
    ASSERT_TRUE(arrow.ArrowOnAir());
    const glm::vec3 v = glm::normalize(arrow.arrowRigidbody->velocity());
    EXPECT_GT(glm::dot(v, arrow.transform().forward()), 0.999f);
}

TEST_F(ArrowTest, BouncingArrowReturnsToThePoolOnceSevenSecondsAfterItsFirstContact) {
    Ground();
    // A wall it bounces off, then the ground: two handled contacts, two return requests.
    Block("Untagged", {3.0f, 3.0f, 0.0f}, {0.5f, 6.0f, 4.0f});
    Arrow& arrow = Hold(Bow({0.0f, 3.0f, 0.0f}));
    Launch(arrow, {15.0f, 0.0f, 0.0f});
    UntilCollided(arrow);
    UntilCollided(arrow);
    // Waits at most two seconds for the landing, so it finishes well before the seven seconds that
    // began at the wall are over.
    for (int i = 0; i < 120 && recorder->arrowCollides == 0; ++i) Frames(1);
    ASSERT_EQ(recorder->arrowCollides, 1) << "the bounced arrow should land on the ground";
    ASSERT_GE(recorder->shakes, 2);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 1);

    Seconds(7.0f);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0) << "seven seconds after the first contact it is back";
    // All four preloaded arrows are waiting, which shows that the arrow was put back exactly once
    // and the pool never grew.
    EXPECT_EQ(pools->Arrow.WaitingCount(), 4);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    Seconds(8.0f);
    EXPECT_EQ(scene->ErrorCount(), 0) << "a second return would throw: " << scene->LastError();
}

TEST_F(ArrowTest, ReturnComesSevenSecondsAfterTheFirstContactNotBefore) {
    Ground();
    Arrow& arrow = Hold(Bow({0.0f, 1.0f, 0.0f}));
    Launch(arrow, {2.0f, -3.0f, 0.0f});
    UntilCollided(arrow);
    // The two waits bracket the return: at 414 frames after the contact the arrow must still be
    // out, at 426 it must be gone.
    Seconds(6.9f);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0);
}

TEST_F(ArrowTest, LevelDoneStopsThePendingReturn) {
    Ground();
    Arrow& arrow = Hold(Bow({0.0f, 1.0f, 0.0f}));
    Launch(arrow, {2.0f, -3.0f, 0.0f});
    UntilCollided(arrow);
    BusSystem::CallLevelDone(true);
    // Two seconds beyond the normal return time, so a return that was merely delayed a little
    // would show as well.
    Seconds(9.0f);
    EXPECT_TRUE(arrow.gameObject().activeSelf()) << "the level end, not the arrow, takes it back";
    EXPECT_EQ(pools->Arrow.ActiveCount(), 1);

    pools->Arrow.PutAll();
    EXPECT_EQ(scene->ErrorCount(), 0);
}

TEST_F(ArrowTest, ReturnedArrowIsResetForTheNextBow) {
    Ground();
    Arrow& arrow = Hold(Bow({0.0f, 1.0f, 0.0f}));
    Launch(arrow, {2.0f, -3.0f, 0.0f});
    UntilCollided(arrow);
    Seconds(7.1f);
    ASSERT_FALSE(arrow.gameObject().activeSelf());

    EXPECT_EQ(arrow.gameObject().tag(), "Untagged");
    EXPECT_EQ(arrow.gameObject().layer(), Layer("Default"));
    EXPECT_TRUE(arrow.arrowRigidbody->useGravity());
    EXPECT_FALSE(arrow.arrowRigidbody->isKinematic());
    // Hold() sets tag, layer, gravity and kinematic state itself but never the collider, so a
    // collider left off after sticking would make the next flight pass through everything.
    EXPECT_TRUE(arrow.arrowCollider->enabled());
    EXPECT_FALSE(arrow.trail->visible());
    EXPECT_FALSE(arrow.ArrowCollided());
}

TEST_F(ArrowTest, ArrowTakenBackMidFlightIsNotInFlightAtItsNextBow) {
    Arrow& first = Hold(Bow({0.0f, 50.0f, 0.0f}));
    Launch(first, {0.0f, 30.0f, 0.0f});
    Frames(30);
    ASSERT_TRUE(first.ArrowOnAir());
    // The arrow goes back without any contact, so its flight state must be cleared by the return
    // itself and not by a landing.
    pools->Arrow.PutAll();  // the level ended with this arrow in the air

    // Taken again (last in, first out) and held at a bow with an enemy pressed against it.
    Block("EnemyBody", {0.75f, 5.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    Arrow& again = Hold(Bow({0.0f, 5.0f, 0.0f}));
    ASSERT_EQ(&again, &first);
    EXPECT_FALSE(again.ArrowOnAir());
    Launch(again, {3.0f, 0.0f, 0.0f});
    Frames(20);
    EXPECT_TRUE(recorder->turns.empty()) << "a contact inside the bow's volume must be ignored";
}

TEST_F(ArrowTest, ArrowThatNeverTouchesAnythingStillLandsPassesTheTurnAndComesBack) {
    // No ground, nothing: the arrow falls forever.
    Arrow& arrow = Hold(Bow({0.0f, 5.0f, 0.0f}));
    // Set before the launch and shorter than the checks need to wait. They bracket the limit
    // between 3.9 and 4.1 seconds after the release, then allow the usual seven seconds for the
    // way home.
    arrow.maxFlightSeconds = 4.0f;
    Launch(arrow, {5.0f, 5.0f, 0.0f});
    Seconds(3.9f);
    EXPECT_TRUE(recorder->turns.empty());
    Seconds(0.2f);
    EXPECT_EQ(recorder->turns, std::vector<TurnType>{TurnType::Enemy});
    EXPECT_EQ(recorder->arrowCollides, 1);
    EXPECT_TRUE(arrow.arrowRigidbody->isKinematic());
    Seconds(7.1f);
    EXPECT_EQ(pools->Arrow.ActiveCount(), 0);
}

TEST_F(ArrowTest, PooledArrowsFollowTheLevelsModelAndFireButArrowsOutDoNot) {
    Arrow& out = Hold(Bow({0.0f, 5.0f, 0.0f}));
    BusSystem::CallShootedModelChange(ShootedModelType::Spear);
    BusSystem::CallDayOrNight(SkyboxType::Night);
    EXPECT_TRUE(out.arrowModel->activeSelf()) << "an arrow out of the pool keeps its model";
    EXPECT_FALSE(out.arrowHeadFireParticle->activeSelf());

    Arrow& taken = *pools->Arrow.GetItem().GetComponent<Arrow>();
    EXPECT_TRUE(taken.spearModel->activeSelf());
    EXPECT_FALSE(taken.arrowModel->activeSelf());
    // The spear's box runs from -2.5 to 0 along z, with its front end at the object's origin,
    // while the arrow's box is centred there. Centre and size must therefore change together with
    // the model.
    EXPECT_EQ(taken.arrowCollider->center(), glm::vec3(0.0f, 0.0f, -1.25f));
    EXPECT_EQ(taken.arrowCollider->size(), glm::vec3(0.1f, 0.1f, 2.5f));
    EXPECT_TRUE(taken.arrowHeadFireParticle->activeSelf());
    pools->Arrow.PutItem(taken.gameObject());

    BusSystem::CallShootedModelChange(ShootedModelType::Arrow);
    BusSystem::CallDayOrNight(SkyboxType::Day);
    // The reference is still good after PutItem because the pool keeps the object; being back in
    // the pool is what makes it follow the next announcement.
    EXPECT_TRUE(taken.arrowModel->activeSelf());
    EXPECT_FALSE(taken.spearModel->activeSelf());
    EXPECT_EQ(taken.arrowCollider->center(), glm::vec3(0.0f));
    EXPECT_EQ(taken.arrowCollider->size(), glm::vec3(0.1f, 0.1f, 1.0f));
    EXPECT_FALSE(taken.arrowHeadFireParticle->activeSelf());
}

TEST_F(ArrowTest, ArrowsThePoolMakesAfterTheLooksAnnouncementHaveTheLevelsLook) {
    BusSystem::CallDayOrNight(SkyboxType::Night);
    BusSystem::CallShootedModelChange(ShootedModelType::Spear);
    engine::Transform& bow = Bow({0.0f, 5.0f, 0.0f});
    std::vector<Arrow*> taken;
    // The first four were waiting when the look was announced. The fifth to seventh are built
    // later by BuildArrow, which gives them the plain arrow look, so the current look has to be
    // applied to them after they are made.
    for (int i = 0; i < 7; ++i) taken.push_back(&Hold(bow));  // four waiting, then the pool grows twice
    ASSERT_EQ(pools->Arrow.ActiveCount(), 7);

    for (std::size_t i = 0; i < taken.size(); ++i) {
        const Arrow& arrow = *taken[i];
        EXPECT_TRUE(arrow.spearModel->activeSelf()) << "arrow " << i;
        EXPECT_FALSE(arrow.arrowModel->activeSelf()) << "arrow " << i;
        EXPECT_EQ(arrow.arrowCollider->size(), glm::vec3(0.1f, 0.1f, 2.5f)) << "arrow " << i;
        EXPECT_EQ(arrow.arrowCollider->center(), glm::vec3(0.0f, 0.0f, -1.25f)) << "arrow " << i;
        EXPECT_TRUE(arrow.arrowHeadFireParticle->activeSelf()) << "arrow " << i << ": unlit head at night";
    }

    // The next level's look reaches the grown ones too, once they are back in the pool.
    pools->Arrow.PutAll();
    BusSystem::CallDayOrNight(SkyboxType::Day);
    BusSystem::CallShootedModelChange(ShootedModelType::Arrow);
    // The last one taken came from the second growth, so it shows that later-made arrows hear new
    // announcements too.
    EXPECT_TRUE(taken.back()->arrowModel->activeSelf());
    EXPECT_FALSE(taken.back()->arrowHeadFireParticle->activeSelf());
}

}  // namespace
