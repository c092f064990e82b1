/*
 * Checks what happens when colliders and rigid bodies leave the physics world and return, by
 * deactivation, disabling or destruction. While a part is out, the tests expect no contacts, ray
 * hits or motion from it; once back, it must act from its current transform. Whether it is in the
 * world is read directly from the collider and the body count, and also from effects such as a
 * dropped box landing or falling through. The last tests follow the link between a collider and
 * its rigid body when only the body goes away.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsWorldMembershipTest : public PhysicsTest {
protected:
    static bool RayHitsTarget(const Scene& in) {
        RaycastHit hit;
        // The name is checked because the falling box can lie on this ray as well: before the
        // first drop it stands at the origin, and hitting it must not count as hitting the target.
        return Physics::Raycast(in, Ray({0, 10, 0}, {0, -1, 0}), 20.0f, LayerMask::kEverything, hit) &&
               hit.transform->gameObject().name() == "Target";
    }
};

// Taking a collider out of the world by deactivating its object (or a parent), or by disabling it.
TEST_F(PhysicsWorldMembershipTest, ColliderOutOfTheWorldGetsNoContactsOrRayHitsUntilItIsBack) {
    // Each way gets the same call, false to take the target out and true to bring it back, so one
    // sequence of checks serves them all.
    struct Case {
        const char* how;
        std::function<void(GameObject& target, bool in)> set;
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject& t, bool in) { t.SetActive(in); }},
        {"parent deactivated", [](GameObject& t, bool in) { t.transform().parent()->gameObject().SetActive(in); }},
        {"collider disabled", [](GameObject& t, bool in) { t.GetComponent<BoxCollider>()->SetEnabled(in); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Scene local;
        GameObject& parent = local.CreateGameObject("Parent");
        GameObject& target = local.CreateGameObject("Target", &parent.transform());
        target.AddComponent<BoxCollider>().SetSize({4, 1, 4});
        ContactLog& targetLog = target.AddComponent<ContactLog>();
        GameObject& box = local.CreateGameObject("Box");
        box.AddComponent<BoxCollider>();
        box.AddComponent<RigidBody>();
        // Starts each drop from the same height at rest; otherwise the second would begin with the
        // speed gained in the first. Ninety frames are 1.5 s, a free fall of about 11 m from y =
        // 3.
        const auto drop = [&] {
            box.transform().SetPosition({0, 3, 0});
            box.GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
            for (int i = 0; i < 90; ++i) local.Step(kFrame);
        };

        // Taken out before any step runs, since the box starts at the origin overlapping the
        // target and could log a contact there.
        c.set(target, false);
        EXPECT_FALSE(target.GetComponent<BoxCollider>()->inWorld());
        EXPECT_FALSE(RayHitsTarget(local));
        drop();
        EXPECT_TRUE(targetLog.enters.empty());
        EXPECT_LT(box.transform().position().y, -2.0f) << "fell through";

        c.set(target, true);
        EXPECT_TRUE(RayHitsTarget(local));
        drop();
        EXPECT_EQ(targetLog.enters, Names{"Box"});
        // The target's top is at 0.5 and the box is 1 m high, so its centre rests at 1.0.
        EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f);
    }
}

TEST_F(PhysicsWorldMembershipTest, RigidBodyOutOfTheWorldStopsAndComesBackWhereItsTransformIs) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 5, 0}, {1, 1, 1}, Kind::Dynamic);
    // After half a second the box has fallen only about 1.2 m and is still in the air at nearly 5
    // m/s, so the later check for zero velocity means something.
    RunSeconds(0.5f);
    box.SetActive(false);
    const float y = box.transform().position().y;
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(box.transform().position().y, y) << "out of the world, it does not move";
    // The one body left is the ground's: a static collider is counted too.
    EXPECT_EQ(World().bodyCount(), 1);

    box.transform().SetPosition({4, 2, 0});
    box.SetActive(true);
    EXPECT_EQ(Body(box).velocity(), glm::vec3(0.0f)) << "it comes back at rest";
    RunSeconds(2.0f);
    EXPECT_NEAR(box.transform().position().x, 4.0f, 0.01f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    // A single entry, because the first fall was cut short before it reached the ground.
    EXPECT_EQ(Log(box).enters, Names{"Ground"});
}

TEST_F(PhysicsWorldMembershipTest, DisablingTheRigidBodyLeavesItsCollidersAsStaticOnes) {
    GameObject& box = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, Kind::Dynamic);
    Body(box).SetEnabled(false);
    EXPECT_TRUE(Box(box).inWorld());
    EXPECT_EQ(Box(box).attachedRigidbody(), nullptr);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(box.transform().position().y, 0.0f) << "a static collider does not fall";

    Body(box).SetEnabled(true);
    EXPECT_EQ(Box(box).attachedRigidbody(), &Body(box));
    EXPECT_EQ(World().bodyCount(), 1);
    RunSeconds(0.5f);
    EXPECT_LT(box.transform().position().y, -0.5f);
}

TEST_F(PhysicsWorldMembershipTest, TriggerForgetsItsRigidBodyWhenTheBodyIsDestroyed) {
    // A bow's trigger under an archer's kinematic bone: the bone's body goes, the trigger stays.
    GameObject& bone = scene.CreateGameObject("Bone");
    RigidBody& body = bone.AddComponent<RigidBody>();
    body.SetKinematic(true);
    GameObject& bow = MakeBox("Bow", {0, 0, 0}, {2, 2, 2}, Kind::Static, &bone.transform());
    Box(bow).SetTrigger(true);
    ASSERT_EQ(Box(bow).attachedRigidbody(), &body);

    // Destroys only the component; the bone object stays, and with it the bow as its child.
    scene.DestroyImmediate(body);
    RunFrames(2);
    EXPECT_EQ(Box(bow).attachedRigidbody(), nullptr);
    EXPECT_TRUE(Box(bow).inWorld());
    // The trigger has no rigid body any more, so the overlap now rests on the arrow's. It starts
    // inside the volume and falls out through the bottom.
    GameObject& arrow = MakeBox("Arrow", {0, 0, 0}, {0.1f, 0.1f, 1}, Kind::Dynamic);
    RunSeconds(1.0f);
    EXPECT_EQ(Log(bow).exits, Names{"Arrow"}) << "the trigger still works on its own";
    EXPECT_EQ(Log(arrow).exits, Names{"Bow"});
}

}  // namespace
