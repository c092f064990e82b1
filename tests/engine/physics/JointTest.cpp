#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "support/AllocationCounter.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsJointTest : public PhysicsTest {
protected:
    // A kinematic "hip" at (0, 5, 0) and a dynamic "thigh" hanging below it, joined at the hip's centre.
    PhysicsJointTest()
        : hip(MakeBox("Hip", {0, 5, 0}, {0.4f, 0.4f, 0.4f}, Kind::Kinematic)),
          thigh(MakeBox("Thigh", {0, 4.3f, 0}, {0.2f, 1.0f, 0.2f}, Kind::Dynamic)) {}

    template <class J>
    J& Join() {
        J& joint = thigh.AddComponent<J>();
        joint.SetAnchor({0, 0.7f, 0});  // the hip's centre, in the thigh's space
        joint.SetAxis({0, 1, 0});
        joint.SetConnectedBody(&Body(hip));
        return joint;
    }
    float Gap() const {
        const glm::vec3 anchor = thigh.transform().TransformPoint({0, 0.7f, 0});
        return glm::length(anchor - hip.transform().position());
    }

    GameObject& hip;
    GameObject& thigh;
};

TEST_F(PhysicsJointTest, JointsKeepAHangingBodyAtItsAnchorUnderGravityAndPushes) {
    struct Case {
        const char* kind;
        std::function<Joint&()> join;
    };
    for (const Case& c : {Case{"character", [this]() -> Joint& { return Join<CharacterJoint>(); }},
                          Case{"hinge", [this]() -> Joint& { return Join<HingeJoint>(); }}}) {
        SCOPED_TRACE(c.kind);
        thigh.transform().SetPositionAndRotation({0, 4.3f, 0}, glm::quat(1, 0, 0, 0));
        Body(thigh).SetVelocity({0, 0, 0});
        Body(thigh).SetAngularVelocity({0, 0, 0});
        Joint& joint = c.join();
        EXPECT_TRUE(joint.isConnected());
        Body(thigh).SetVelocity({3, 0, 2});  // a ragdoll push
        float widest = 0.0f;
        RunSeconds(3.0f, [&] { widest = std::max(widest, Gap()); });
        EXPECT_LT(widest, 0.05f);
        EXPECT_GT(thigh.transform().position().y, 3.5f) << "still hanging";
        scene.DestroyImmediate(joint);
    }
    RunSeconds(1.0f);
    EXPECT_LT(thigh.transform().position().y, 0.0f) << "without a joint it falls";
}

TEST_F(PhysicsJointTest, JointIsDroppedWhenABodyLeavesAndMadeAgainWhenItIsBack) {
    Joint& joint = Join<CharacterJoint>();
    EXPECT_EQ(World().jointCount(), 1);
    hip.SetActive(false);
    EXPECT_FALSE(joint.isConnected());
    EXPECT_EQ(World().jointCount(), 0);
    RunSeconds(0.5f);
    EXPECT_LT(thigh.transform().position().y, 3.5f) << "falls while the hip is away";

    thigh.transform().SetPositionAndRotation({0, 4.3f, 0}, glm::quat(1, 0, 0, 0));
    Body(thigh).SetVelocity({0, 0, 0});
    Body(thigh).SetAngularVelocity({0, 0, 0});
    hip.SetActive(true);  // the joint holds the bodies as they stand now
    EXPECT_TRUE(joint.isConnected());
    RunSeconds(1.0f);
    EXPECT_LT(Gap(), 0.05f);

    scene.DestroyImmediate(hip);
    EXPECT_FALSE(joint.isConnected()) << "a destroyed body takes the joint, which does not pin to the world";
    RunSeconds(0.5f);
    EXPECT_LT(thigh.transform().position().y, 3.5f);
}

TEST_F(PhysicsJointTest, JointBetweenKinematicBodiesWaitsUntilOneTurnsDynamicAndHoldsThePoseOfThatMoment) {
    // A living archer's ragdoll: bones kinematic and animated; at death they turn dynamic where they stand.
    Body(thigh).SetKinematic(true);
    Joint& joint = Join<CharacterJoint>();
    EXPECT_FALSE(joint.isConnected()) << "nothing to solve between two kinematic bodies";
    thigh.transform().SetPosition({0.1f, 4.2f, 0});  // the animation moved the bone
    RunFrames(3);

    Body(thigh).SetKinematic(false);
    EXPECT_TRUE(joint.isConnected());
    const glm::vec3 start = thigh.transform().position();
    Body(hip).SetKinematic(false);  // the whole skeleton falls
    Body(hip).SetUseGravity(false);
    Body(hip).SetVelocity({0, 0, 0});
    Body(thigh).SetUseGravity(false);
    RunSeconds(1.0f);
    EXPECT_LT(glm::length(thigh.transform().position() - start), 0.02f) << "no snap back to the bind pose";
}

TEST_F(PhysicsJointTest, ABoneComingAliveAllocatesNothingAndHoldsEachTime) {
    // An archer's bone: body and box switched off and joined while the archer lives; at each death (the pool gives
    // the archer back for the next level) they come on and turn dynamic in one frame, which must not allocate.
    Body(thigh).SetKinematic(true);
    Joint& joint = Join<CharacterJoint>();
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        Body(thigh).SetEnabled(false);
        Box(thigh).SetEnabled(false);
        thigh.transform().SetPositionAndRotation({0, 4.3f, 0}, glm::quat(1, 0, 0, 0));
        RunFrames(2);
        std::int64_t allocations = 0;
        {
            test::AllocationScope scope;
            Box(thigh).SetEnabled(true);
            Body(thigh).SetEnabled(true);
            Body(thigh).SetKinematic(false);
            allocations = scope.Count();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_TRUE(joint.isConnected());
        EXPECT_EQ(World().jointCount(), 1);
        RunSeconds(1.0f);
        EXPECT_LT(Gap(), 0.05f) << "the joint built again in place holds like a new one";
        Body(thigh).SetKinematic(true);
        EXPECT_FALSE(joint.isConnected());
        EXPECT_EQ(World().jointCount(), 0);
    }
}

}  // namespace
