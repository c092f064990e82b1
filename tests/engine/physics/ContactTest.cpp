/*
 * Drops, fires and overlaps boxes, then checks which contacts each side was told about. A test
 * places its objects and sets any contact handler first, then runs the scene and reads the log on
 * each object: the names entered so far and the latest collision. A touching pair is told to both
 * sides, once for as long as it lasts. Some handlers disable or destroy objects while a contact is
 * being reported, so the world has to cope with changes in the middle of its own reporting.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsContactTest : public PhysicsTest {};

TEST_F(PhysicsContactTest, DroppedBoxEntersTheGroundOnceOnEachSideAndNeverAgainWhileResting) {
    GameObject& ground = MakeGround();
    GameObject& box = MakeBox("Box", {0, 2, 0}, {1, 1, 1}, Kind::Dynamic);

    // The box falls 1.5 m to its resting height in about 0.55 s, so most of this run already
    // checks that lying still brings no further enters.
    RunSeconds(2.0f);
    EXPECT_EQ(Log(box).enters, Names{"Ground"});
    EXPECT_EQ(Log(ground).enters, Names{"Box"});
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "the box should rest on the ground";

    RunSeconds(5.0f);  // resting, then asleep: still the same single pair
    EXPECT_EQ(Log(box).enters.size(), 1u);
    EXPECT_EQ(Log(ground).enters.size(), 1u);
    // A pair counts once here, although both of its sides are told.
    EXPECT_EQ(World().touchingPairCount(), 1);
}

TEST_F(PhysicsContactTest, CollisionNamesTheOtherSideWithAPointOnTheContactAndANormalTowardsTheReceiver) {
    GameObject& ground = MakeGround();
    // Placed at x = 2 so that the contact point can be told apart from the ground's own position.
    GameObject& box = MakeBox("Box", {2, 1, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(1.5f);
    // The latest collision means something only if there was one, so the test stops here if a side
    // heard nothing.
    ASSERT_EQ(Log(box).enters.size(), 1u);
    ASSERT_EQ(Log(ground).enters.size(), 1u);

    const Collision& onBox = Log(box).last;
    EXPECT_EQ(onBox.collider, &Box(ground));
    EXPECT_EQ(onBox.gameObject, &ground);
    EXPECT_EQ(onBox.rigidbody, nullptr) << "the ground has no rigid body";
    EXPECT_EQ(onBox.transform, &ground.transform());
    EXPECT_NEAR(onBox.point.y, 0.0f, 0.05f);
    // The point may lie anywhere under the box, which reaches 0.5 to either side of x = 2; the
    // rest is slack.
    EXPECT_NEAR(onBox.point.x, 2.0f, 0.55f);
    EXPECT_GT(onBox.normal.y, 0.9f) << "from the ground up towards the box";

    const Collision& onGround = Log(ground).last;
    EXPECT_EQ(onGround.collider, &Box(box));
    EXPECT_EQ(onGround.rigidbody, &Body(box));
    EXPECT_EQ(onGround.transform, &box.transform());
    EXPECT_LT(onGround.normal.y, -0.9f) << "from the box down towards the ground";
}

TEST_F(PhysicsContactTest, BoxThatLeavesTheGroundAndLandsAgainEntersAgain) {
    GameObject& ground = MakeGround();
    GameObject& box = MakeBox("Box", {0, 1, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(2.0f);
    ASSERT_EQ(Log(box).enters.size(), 1u);

    // The pair has to end while the box is in the air, or the second landing would pass as the old
    // contact going on. The fall of 2.5 m takes about 0.7 s, well within the run.
    box.transform().SetPosition({0, 3, 0});  // lifted by the game: a teleport
    RunSeconds(2.0f);
    EXPECT_EQ(Log(box).enters, (Names{"Ground", "Ground"}));
    EXPECT_EQ(Log(ground).enters, (Names{"Box", "Box"}));
}

TEST_F(PhysicsContactTest, OnlyPairsWithADynamicBodyTouch) {
    struct Case {
        Kind a, b;
        bool touch;
    };
    const Case cases[] = {
        {Kind::Dynamic, Kind::Static, true},       {Kind::Dynamic, Kind::Kinematic, true},
        {Kind::Dynamic, Kind::Dynamic, true},      {Kind::Kinematic, Kind::Static, false},
        {Kind::Kinematic, Kind::Kinematic, false}, {Kind::Static, Kind::Static, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.a)) + " against " + ToString(c.b));
        // A fresh scene for each case keeps the boxes of earlier cases from touching these.
        Scene local;
        const auto make = [&local](const char* name, glm::vec3 position, Kind kind) -> ContactLog& {
            GameObject& o = local.CreateGameObject(name);
            o.transform().SetPosition(position);
            o.AddComponent<BoxCollider>();
            // A static box here is a collider with no rigid body at all.
            if (kind != Kind::Static) {
                RigidBody& rb = o.AddComponent<RigidBody>();
                rb.SetKinematic(kind == Kind::Kinematic);
                // Without gravity the boxes stay where they overlap, unless the contact itself
                // pushes them apart.
                rb.SetUseGravity(false);
            }
            return o.AddComponent<ContactLog>();
        };
        ContactLog& logA = make("A", {0, 0, 0}, c.a);
        ContactLog& logB = make("B", {0.5f, 0, 0}, c.b);  // overlapping half a box from the start

        for (int i = 0; i < 10; ++i) local.Step(kFrame);
        // Exactly one, not at least one: a pair that goes on overlapping must not enter again at
        // later steps.
        EXPECT_EQ(logA.enters.size(), c.touch ? 1u : 0u);
        EXPECT_EQ(logB.enters.size(), c.touch ? 1u : 0u);
    }
}

TEST_F(PhysicsContactTest, ColliderSwitchedOffInItsOwnContactStillLetsTheOtherSideHearOfIt) {
    // The arrow's way of sticking: on impact it disables its collider and turns kinematic.
    GameObject& target = MakeBox("Target", {0, 0, 5}, {1, 1, 1}, Kind::Static);
    GameObject& arrow = MakeBox("Arrow", {0, 0, 0}, {0.1f, 0.1f, 1}, Kind::Dynamic);
    // The arrow's tip starts at z = 0.5 and the target's face is at 4.5, so at 10 m/s it hits
    // after about 0.4 s.
    Body(arrow).SetUseGravity(false);
    Body(arrow).SetVelocity({0, 0, 10});
    // The arrow is made after the target, so the target hears second: the arrow's switch-off comes first.
    Log(arrow).onEnter = [&](const Collision&) {
        // This runs while the contact is still being reported. Taking the collider out of the
        // world here must not drop the pair before the target has been told.
        Box(arrow).SetEnabled(false);
        Body(arrow).SetKinematic(true);
    };
    RunSeconds(1.0f);
    EXPECT_EQ(Log(arrow).enters, Names{"Target"});
    EXPECT_EQ(Log(target).enters, Names{"Arrow"});
    EXPECT_FALSE(Box(arrow).inWorld());
    // At the hit the arrow's centre is near z = 4. Flying on for the whole second would have taken
    // it to 10.
    EXPECT_LT(arrow.transform().position().z, 5.0f) << "stopped where it hit";
}

TEST_F(PhysicsContactTest, ObjectDestroyedInsideAContactHearsNothingMoreAndNothingBreaks) {
    GameObject& ground = MakeGround();
    GameObject& box = MakeBox("Box", {0, 1, 0}, {1, 1, 1}, Kind::Dynamic);
    // The ground was made first, so it hears first, and destroys the box before the box hears.
    Log(ground).onEnter = [&](const Collision& c) { scene.DestroyImmediate(*c.gameObject); };
    ContactLog* boxLog = &Log(box);
    // The result is kept outside the box, because its log is destroyed along with it and cannot be
    // read after the run.
    bool boxHeard = false;
    boxLog->onEnter = [&](const Collision&) { boxHeard = true; };
    RunSeconds(1.5f);
    EXPECT_EQ(Log(ground).enters, Names{"Box"});
    EXPECT_FALSE(boxHeard);
    EXPECT_EQ(World().bodyCount(), 1) << "only the ground is left in the world";
    EXPECT_EQ(scene.ErrorCount(), 0);
}

TEST_F(PhysicsContactTest, ChildCollidersOfARigidBodyReportToTheirOwnObjectAndToTheBody) {
    GameObject& ground = MakeGround();
    GameObject& body = scene.CreateGameObject("Body");
    body.transform().SetPosition({0, 1, 0});
    // The feet get no rigid body of their own, so their colliders attach to this one on the
    // parent. It has no collider itself, so each contact it hears of comes from a foot.
    body.AddComponent<RigidBody>();
    ContactLog& bodyLog = body.AddComponent<ContactLog>();
    GameObject& left = MakeBox("LeftFoot", {-1, 1, 0}, {0.5f, 0.5f, 0.5f}, Kind::Static, &body.transform());
    GameObject& right = MakeBox("RightFoot", {1, 1, 0}, {0.5f, 0.5f, 0.5f}, Kind::Static, &body.transform());
    ASSERT_EQ(Box(left).attachedRigidbody(), &Body(body));
    EXPECT_EQ(World().bodyCount(), 2) << "the two feet are one compound body, plus the ground";

    RunSeconds(2.0f);
    EXPECT_EQ(Log(left).enters, Names{"Ground"});
    EXPECT_EQ(Log(right).enters, Names{"Ground"});
    EXPECT_EQ(bodyLog.enters, (Names{"Ground", "Ground"})) << "one per touching collider";
    // The ground hears once for each foot too, even though both belong to the same body.
    ASSERT_EQ(Log(ground).enters.size(), 2u);
    EXPECT_EQ(Log(ground).last.rigidbody, &Body(body));
    // For a collider under a rigid body, the collision's transform is the body's, not that of the
    // foot that touched.
    EXPECT_EQ(Log(ground).last.transform, &body.transform());
    EXPECT_NEAR(left.transform().position().y, 0.25f, 0.05f) << "the compound rests on its feet";
    // The body's origin is level with the centres of the feet, half a foot's height of 0.5 above
    // the ground.
    EXPECT_NEAR(body.transform().position().y, 0.25f, 0.05f);
}

}  // namespace
