/*
 * Checks when objects are told that they have left a trigger volume. The tests start a body inside
 * a volume, take it out by falling, shooting, moving its transform or deactivating it, and then
 * compare the exit names logged on both sides. Where the overlap itself matters, the world's count
 * of touching pairs shows that it was noticed before the body leaves. An exit can only follow an
 * overlap found in an earlier step, which is why frames are run before each move.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsTriggerTest : public PhysicsTest {
protected:
    GameObject& MakeTrigger(const std::string& name, glm::vec3 position, glm::vec3 size, Transform* parent = nullptr) {
        GameObject& t = MakeBox(name, position, size, Kind::Static, parent);
        Box(t).SetTrigger(true);
        return t;
    }
};

TEST_F(PhysicsTriggerTest, BodyFallingOutOfATriggerGetsOneExitAndSoDoesTheTrigger) {
    GameObject& trigger = MakeTrigger("Volume", {0, 5, 0}, {2, 2, 2});
    GameObject& box = MakeBox("Box", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, Kind::Dynamic);
    // The box is clear of the volume after falling 1.25 m, when its top passes y = 4. Two seconds
    // take it about 19.6 m down, so a repeated exit would have time to show.
    RunSeconds(2.0f);
    EXPECT_EQ(Log(box).exits, Names{"Volume"}) << "each side is given the other's collider";
    EXPECT_EQ(Log(trigger).exits, Names{"Box"});
    EXPECT_TRUE(Log(box).enters.empty()) << "a trigger is not a contact";
    EXPECT_LT(box.transform().position().y, 0.0f) << "a trigger does not hold a body up";
}

TEST_F(PhysicsTriggerTest, ArrowHeldAtAMovingBowLeavesTheBowTriggerOnceWhenShot) {
    // An archer bobs up and down; its bow carries a trigger and a held (kinematic) arrow.
    GameObject& archer = scene.CreateGameObject("Archer");
    GameObject& bow = MakeTrigger("Bow", {0, 0, 0}, {1.5f, 0.5f, 0.5f}, &archer.transform());
    GameObject& arrow = MakeBox("Arrow", {0, 0, 0}, {1, 0.1f, 0.1f}, Kind::Kinematic, &bow.transform());
    Body(arrow).SetUseGravity(false);
    float t = 0.0f;
    // Runs before each step and moves only the archer; bow and arrow follow as its children. The
    // time is kept outside the lambda, so the second run goes on from where the first stopped,
    // without a jump.
    const auto bob = [&] {
        t += kFrame;
        archer.transform().SetPosition({0, 1.0f + 0.5f * std::sin(t * 4.0f), 0});
    };
    RunSeconds(1.0f, bob);
    EXPECT_TRUE(Log(arrow).exits.empty()) << "held inside the volume";
    EXPECT_EQ(World().touchingPairCount(), 1) << "a kinematic arrow is seen by the trigger";

    // Detached first, so that the bobbing archer no longer carries the arrow once it flies on its
    // own.
    arrow.transform().SetParent(nullptr, true);
    Body(arrow).SetKinematic(false);
    Body(arrow).SetUseGravity(true);
    // The arrow's tail has 1.25 m to go to clear the bow's side, about 0.06 s at 20 m/s. The bow
    // bobs on for the rest of the second and must not cause another exit.
    Body(arrow).SetVelocity({20, 5, 0});
    RunSeconds(1.0f, bob);
    EXPECT_EQ(Log(arrow).exits, Names{"Bow"});
    EXPECT_EQ(Log(bow).exits, Names{"Arrow"});
}

TEST_F(PhysicsTriggerTest, OverlapNeedsARigidBodyOnOneSide) {
    struct Case {
        Kind mover;
        size_t exits;
    };
    // With no rigid body on either side the overlap is not tracked, so moving out gives no exit.
    for (const Case c : {Case{Kind::Kinematic, 1}, Case{Kind::Static, 0}}) {
        SCOPED_TRACE(ToString(c.mover));
        Scene local;
        GameObject& volume = local.CreateGameObject("Volume");
        volume.AddComponent<BoxCollider>().SetTrigger(true);
        ContactLog& volumeLog = volume.AddComponent<ContactLog>();
        GameObject& mover = local.CreateGameObject("Mover");
        mover.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        if (c.mover == Kind::Kinematic) mover.AddComponent<RigidBody>().SetKinematic(true);
        for (int i = 0; i < 5; ++i) local.Step(kFrame);
        mover.transform().SetPosition({3, 0, 0});  // carried out of the volume by its transform
        for (int i = 0; i < 5; ++i) local.Step(kFrame);
        EXPECT_EQ(volumeLog.exits.size(), c.exits);
    }
}

TEST_F(PhysicsTriggerTest, BodyDeactivatedInsideATriggerLeavesSilentlyAndCountsAgainWhenBack) {
    GameObject& trigger = MakeTrigger("Volume", {0, 0, 0}, {2, 2, 2});
    GameObject& box = MakeBox("Box", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Kind::Kinematic);
    RunFrames(5);
    ASSERT_EQ(World().touchingPairCount(), 1);

    box.SetActive(false);
    RunFrames(5);
    EXPECT_TRUE(Log(trigger).exits.empty()) << "leaving the world is not leaving the volume";
    // The pair is dropped without a callback, so the log stays empty.
    EXPECT_EQ(World().touchingPairCount(), 0);

    box.SetActive(true);
    RunFrames(5);
    EXPECT_EQ(World().touchingPairCount(), 1);
    box.transform().SetPosition({5, 0, 0});
    RunFrames(5);
    // Exactly one name: the later move out is reported, and the deactivation has added nothing.
    EXPECT_EQ(Log(trigger).exits, Names{"Box"});
    EXPECT_EQ(Log(box).exits, Names{"Volume"});
}

}  // namespace
