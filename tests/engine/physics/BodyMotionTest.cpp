#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsBodyMotionTest : public PhysicsTest {};

TEST_F(PhysicsBodyMotionTest, FixedStepsRunFiveTimesInSixSixtiethSecondFramesAndASlowFrameIsCapped) {
    MakeGround();
    PhysicsWorld& world = World();
    RunFrames(6);
    EXPECT_EQ(world.stepCount(), 5);
    RunFrames(54);
    EXPECT_EQ(world.stepCount(), 50) << "one second of frames is fifty 0.02 s steps";

    scene.Step(1.0f);  // a long stall
    EXPECT_EQ(world.stepCount(), 50 + PhysicsWorld::kMaxStepsPerFrame);
    scene.Step(kFrame);
    EXPECT_LE(world.stepCount(), 51 + PhysicsWorld::kMaxStepsPerFrame) << "the stall is not caught up later";
}

TEST_F(PhysicsBodyMotionTest, DynamicBodyFallsUnderGravityAndWritesItsWorldPoseUnderAParent) {
    GameObject& holder = scene.CreateGameObject("Holder");
    holder.transform().SetPosition({3, 10, 0});
    GameObject& box = MakeBox("Box", {3, 10, 0}, {1, 1, 1}, Kind::Dynamic, &holder.transform());
    RunSeconds(1.0f);
    // 50 steps of 0.02 s from rest: y drops by g·t²/2 to within the integrator's one-step lead.
    EXPECT_NEAR(box.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(Body(box).velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(holder.transform().position().y, 10.0f) << "only the body's own transform moves";

    Body(box).SetUseGravity(false);
    Body(box).SetVelocity({0, 0, 0});
    const float y = box.transform().position().y;
    RunSeconds(0.5f);
    EXPECT_NEAR(box.transform().position().y, y, 1e-4f);
}

TEST_F(PhysicsBodyMotionTest, NestedDynamicBodiesWriteParentsFirstSoEachLandsWhereItsBodyIs) {
    // Ragdoll bones are nested transforms. The child's body enters the world first, so a naive write order would
    // write the child, then move it again by writing its parent.
    GameObject& hip = scene.CreateGameObject("Hip");
    hip.transform().SetPosition({0, 10, 0});
    GameObject& knee = MakeBox("Knee", {0, 9, 0}, {0.2f, 0.2f, 0.2f}, Kind::Dynamic, &hip.transform());
    hip.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    hip.AddComponent<RigidBody>();
    RunSeconds(1.0f);
    EXPECT_NEAR(hip.transform().position().y, 10.0f - 5.0f, 0.15f);
    EXPECT_NEAR(knee.transform().position().y - hip.transform().position().y, -1.0f, 1e-3f)
        << "both fall alike, so the knee stays 1 m below the hip";
}

TEST_F(PhysicsBodyMotionTest, OffsetBoxCentreMovesTheBoxAndTheObjectFollowsIt) {
    // The spear's box sits 1.25 m behind its object's origin.
    MakeGround();
    GameObject& spear = MakeBox("Spear", {0, 3, 0}, {0.1f, 0.1f, 2.5f}, Kind::Dynamic);
    Box(spear).SetCenter({0, -1, 0});
    RunSeconds(2.0f);
    EXPECT_NEAR(spear.transform().position().y, 1.05f, 0.03f) << "the box rests on the ground, the origin 1 m above";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene, Ray({0, 0.05f, -5}, {0, 0, 1}), 10.0f, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.transform, &spear.transform());
    EXPECT_NEAR(hit.distance, 5.0f - 1.25f, 0.01f);
}

TEST_F(PhysicsBodyMotionTest, MovingTheBoxCentreOfARestingBodyMovesWhereItsObjectRests) {
    // The body's frame sits at its one box: a new centre moves that frame, and the pose written back must follow.
    MakeGround();
    GameObject& spear = MakeBox("Spear", {0, 3, 0}, {0.1f, 0.1f, 2.5f}, Kind::Dynamic);
    Box(spear).SetCenter({0, -1, 0});
    RunSeconds(2.0f);
    ASSERT_NEAR(spear.transform().position().y, 1.05f, 0.03f);
    Box(spear).SetCenter({0, 0, 0});  // the box jumps up to the object's origin and falls back
    RunSeconds(2.0f);
    EXPECT_NEAR(spear.transform().position().y, 0.05f, 0.03f) << "the object rests where its box does now";
}

TEST_F(PhysicsBodyMotionTest, AStandAloneCollidersNewCentreOrSizeTakesEffectAtTheNextStep) {
    // The world looks at a box only when it may have changed: a change between steps must still be seen.
    struct Case {
        const char* how;
        std::function<void(BoxCollider&)> change;
    };
    const Case cases[] = {
        {"centre moved aside", [](BoxCollider& b) { b.SetCenter({5, 0, 0}); }},
        {"size shrunk to a post", [](BoxCollider& b) { b.SetSize({0.2f, 1, 0.2f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Scene local;
        GameObject& table = local.CreateGameObject("Table");
        table.transform().SetPosition({0, -0.5f, 0});
        auto& top = table.AddComponent<BoxCollider>();
        top.SetSize({4, 1, 4});
        GameObject& box = local.CreateGameObject("Box");
        box.transform().SetPosition({1, 0.5f, 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<RigidBody>();
        for (int i = 0; i < 90; ++i) local.Step(kFrame);
        ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "it rests on the table";
        c.change(top);
        for (int i = 0; i < 60; ++i) local.Step(kFrame);
        EXPECT_LT(box.transform().position().y, -1.0f) << "nothing holds it up any more";
    }
}

TEST_F(PhysicsBodyMotionTest, OnlyDynamicBodiesWriteTheirPoseAndASwitchCountsFromTheNextStep) {
    // Bodies change kind between steps (an arrow shot from the bow, an arrow stuck in a target): each step writes
    // back the bodies that are dynamic as it begins, and no others; a kinematic one is carried by the game.
    GameObject& box = MakeBox("Box", {0, 10, 0}, {1, 1, 1}, Kind::Kinematic);
    for (const bool kinematic : {true, false, true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        Body(box).SetKinematic(kinematic);
        const float y = box.transform().position().y;
        float carriedTo = y;
        RunSeconds(0.5f, [&] {
            if (!kinematic) return;
            carriedTo += 0.01f;
            box.transform().SetPosition({0, carriedTo, 0});
        });
        if (kinematic)
            EXPECT_FLOAT_EQ(box.transform().position().y, carriedTo) << "nothing pulls it back to where it was";
        else
            EXPECT_LT(box.transform().position().y, y - 0.5f) << "it falls from where it was carried";
    }
}

TEST_F(PhysicsBodyMotionTest, NonFiniteVelocityOrForceIsRefusedAndTheBodyFliesOn) {
    // A ballistic solution can come out NaN; it must not poison the body and, through it, the transform.
    GameObject& arrow = MakeBox("Arrow", {0, 10, 0}, {0.1f, 0.1f, 1}, Kind::Dynamic);
    Body(arrow).SetUseGravity(false);
    Body(arrow).SetVelocity({0, 0, 10});
    Body(arrow).SetVelocity({std::nanf(""), 0, 0});
    Body(arrow).AddForce({0, INFINITY, 0});
    Body(arrow).AddImpulse({0, std::nanf(""), 0});
    RunSeconds(1.0f);
    const glm::vec3 p = arrow.transform().position();
    EXPECT_NEAR(p.z, 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
}

TEST_F(PhysicsBodyMotionTest, SettingADynamicBodysTransformTeleportsIt) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(1.0f);
    box.transform().SetPosition({5, 3, 0});
    RunFrames(2);
    EXPECT_NEAR(box.transform().position().x, 5.0f, 0.01f);
    EXPECT_GT(box.transform().position().y, 2.8f);
    RunSeconds(2.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "and it falls from there";
}

TEST_F(PhysicsBodyMotionTest, CollidersUnderAMovingParentCarryABoxRestingOnThem) {
    // A kinematic body and a plain collider alike follow a parent that the scene moves (an archer on its
    // trampoline, a hit zone on a bobbing archer).
    for (const Kind platformKind : {Kind::Kinematic, Kind::Static}) {
        SCOPED_TRACE(ToString(platformKind));
        Scene local;
        GameObject& lift = local.CreateGameObject("Lift");
        GameObject& platform = local.CreateGameObject("Platform", &lift.transform());
        platform.transform().SetLocalPosition({0, -0.25f, 0});
        platform.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
        if (platformKind == Kind::Kinematic) platform.AddComponent<RigidBody>().SetKinematic(true);
        GameObject& box = local.CreateGameObject("Box");
        box.transform().SetPosition({0, 0.5f, 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<RigidBody>();

        for (int i = 0; i < 30; ++i) local.Step(kFrame);
        for (int i = 0; i < 120; ++i) {  // up 2 m over two seconds
            lift.transform().SetPosition({0, static_cast<float>(i + 1) / 60.0f, 0});
            local.Step(kFrame);
        }
        for (int i = 0; i < 30; ++i) local.Step(kFrame);
        EXPECT_NEAR(box.transform().position().y, 2.5f, 0.1f);
        RaycastHit hit;
        ASSERT_TRUE(
            PhysicsWorld::Find(local)->Raycast(Ray({1.5f, 10, 0}, {0, -1, 0}), 20.0f, LayerMask::kEverything, hit));
        EXPECT_EQ(hit.transform, &platform.transform());
        EXPECT_NEAR(hit.point.y, 2.0f, 0.01f) << "the platform's top went up with the lift";
    }
}

TEST_F(PhysicsBodyMotionTest, ScalingAColliderResizesItsBox) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 1, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(1.5f);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    box.transform().SetLocalScale({2, 2, 2});
    RunSeconds(1.5f);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f) << "a 2 m box rests with its centre 1 m up";
}

TEST_F(PhysicsBodyMotionTest, SleepingBoxWakesWhenTheGroundUnderItGoes) {
    GameObject& ground = MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(4.0f);
    EXPECT_TRUE(Body(box).IsSleeping());
    ground.SetActive(false);  // nobody wakes the box by hand
    RunSeconds(1.0f);
    EXPECT_LT(box.transform().position().y, -2.0f);
}

}  // namespace
