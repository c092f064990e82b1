/*
 * Checks which collider a ray reports and what the hit record says about it. The tests place boxes
 * along +z, cast the same ray from the origin, and vary the mask, the length or the trigger
 * handling. Distances follow from the box sizes: a 1 m box centred at z = 10 is first met at 9.5.
 * Most casts need no step beforehand, since queries see colliders where their transforms stand at
 * that moment.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsRaycastTest : public PhysicsTest {
protected:
    // Runs after the base constructor has reset the table, so these names hold for the whole test.
    // Grid and MovementGrid are in no pair, yet rays can still find them: a ray goes by its mask,
    // not by the collision pairs.
    PhysicsRaycastTest() { PhysicsLayers::Configure({"Default", "Grid", "MovementGrid"}, {{"Default", "Default"}}); }
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(PhysicsRaycastTest, HitsOnlyLayersInTheMask) {
    GameObject& trampoline = MakeBox("Trampoline", {0, 0, 10}, {1, 1, 1}, Kind::Static);
    trampoline.SetLayer(LayerMask::NameToLayer("Grid"));
    struct Case {
        const char* what;
        int mask;
        bool hit;
    };
    const Case cases[] = {
        {"Grid", LayerMask::GetMask({"Grid"}), true},
        {"Grid and MovementGrid", LayerMask::GetMask({"Grid", "MovementGrid"}), true},
        {"MovementGrid", LayerMask::GetMask({"MovementGrid"}), false},
        {"Default", LayerMask::GetMask({"Default"}), false},
        {"everything", LayerMask::kEverything, true},
        {"nothing", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(scene, forward, 100.0f, c.mask, hit), c.hit);
    }
}

TEST_F(PhysicsRaycastTest, StopsAtMaxDistanceAndReportsTheNearestHitExactly) {
    GameObject& near = MakeBox("Near", {0, 0, 10}, {1, 1, 1}, Kind::Static);
    MakeBox("Far", {0, 0, 20}, {1, 1, 1}, Kind::Static);
    RaycastHit hit;
    // The two lengths, 9.4 and 9.6, lie on either side of the near face at 10 - 0.5 = 9.5, so the
    // first cast falls just short and the second just reaches it.
    EXPECT_FALSE(Physics::Raycast(scene, forward, 9.4f, LayerMask::kEverything, hit)) << "the near face is at 9.5 m";

    ASSERT_TRUE(Physics::Raycast(scene, forward, 9.6f, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.transform, &near.transform());
    EXPECT_EQ(hit.collider, &Box(near));
    // The box has no rigid body, so this is null and the transform above is that of the collider's
    // own object.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 9.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
    // The normal points out of the face that was hit, back against the ray, hence -1 along z.
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

    ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.transform, &near.transform()) << "the nearer of two boxes";
    // A length of zero or NaN gives a miss rather than an error.
    EXPECT_FALSE(Physics::Raycast(scene, forward, 0.0f, LayerMask::kEverything, hit));
    EXPECT_FALSE(Physics::Raycast(scene, forward, std::nanf(""), LayerMask::kEverything, hit));
    EXPECT_TRUE(Physics::Raycast(scene, forward, INFINITY, LayerMask::kEverything, hit)) << "infinity means no limit";
}

TEST_F(PhysicsRaycastTest, TriggersAreHitUnlessTheQueryOrTheSettingSaysOtherwise) {
    GameObject& volume = MakeBox("Volume", {0, 0, 5}, {1, 1, 1}, Kind::Static);
    // The trigger stands in front of a solid wall, so the object that is hit tells whether the
    // trigger was skipped. The wall also means that the ray hits something in every case.
    Box(volume).SetTrigger(true);
    GameObject& wall = MakeBox("Wall", {0, 0, 10}, {1, 1, 1}, Kind::Static);
    struct Case {
        const char* what;
        bool globalSetting;
        TriggerQuery query;
        GameObject* expected;
    };
    const Case cases[] = {
        {"default", true, TriggerQuery::UseGlobal, &volume},
        {"ignored by the query", true, TriggerQuery::Ignore, &wall},
        {"ignored by the setting", false, TriggerQuery::UseGlobal, &wall},
        {"hit by the query despite the setting", false, TriggerQuery::Collide, &volume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is shared by the whole process. Each case sets it anew, and the fixture puts
        // it back after the test.
        Physics::SetQueriesHitTriggers(c.globalSetting);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, LayerMask::kEverything, hit, c.query));
        EXPECT_EQ(hit.transform, &c.expected->transform());
    }
}

TEST_F(PhysicsRaycastTest, SeesACollidersNewPlaceAtOnceWithoutWaitingForAStep) {
    GameObject& trampoline = MakeBox("Trampoline", {0, 0, 10}, {1, 1, 1}, Kind::Static);
    // These steps let the world run with the box at 10 m. The move that follows is not stepped, so
    // the casts must pick up the new transform by themselves.
    RunFrames(3);
    trampoline.transform().SetPosition({0, 0, 30});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, LayerMask::kEverything, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 0.01f);
    // A 20 m ray would still meet the old near face at 9.5 m if the collider had been left there,
    // and it cannot reach the new one at 29.5 m.
    EXPECT_FALSE(Physics::Raycast(scene, forward, 20.0f, LayerMask::kEverything, hit)) << "nothing left at 10 m";
}

TEST_F(PhysicsRaycastTest, HitOnAChildColliderReportsTheColliderAndItsRigidBody) {
    GameObject& body = scene.CreateGameObject("Body");
    RigidBody& rb = body.AddComponent<RigidBody>();
    rb.SetKinematic(true);
    // Static here means without a rigid body of its own, so both boxes belong to the parent's
    // body. Left spans x from -2.5 to -1.5, off the ray, so the hit must name Right and not just
    // some collider of the body.
    MakeBox("Left", {-2, 0, 10}, {1, 1, 1}, Kind::Static, &body.transform());
    GameObject& right = MakeBox("Right", {0, 0, 10}, {1, 1, 1}, Kind::Static, &body.transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene, forward, 100.0f, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.collider, &Box(right));
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.transform, &body.transform()) << "the body's transform, as for contacts";
}

}  // namespace
