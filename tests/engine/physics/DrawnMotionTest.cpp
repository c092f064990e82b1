// Drawing between steps: physics steps every 0.02 s, frames come every 1/60 s, so a moving body is drawn along its
// last step's move while the game keeps reading the stepped pose.
#include "PhysicsTestSupport.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using namespace physicstest;

namespace {

class DrawnMotionTest : public PhysicsTest {
protected:
    /// A box flying along +x at 6 m/s without gravity, with a child 1 m above it (a model on the arrow).
    GameObject& MakeFlyer() {
        GameObject& flyer = MakeBox("Flyer", {0, 5, 0}, {0.1f, 0.1f, 1.0f}, Kind::Dynamic);
        Body(flyer).SetUseGravity(false);
        Body(flyer).SetVelocity({6, 0, 0});
        GameObject& model = scene.CreateGameObject("Model", &flyer.transform());
        model.transform().SetLocalPosition({0, 1, 0});
        return flyer;
    }
};

TEST_F(DrawnMotionTest, DrawnPoseMovesEveryFrameWhileTheSteppedPoseMovesOnlyOnSteps) {
    GameObject& flyer = MakeFlyer();
    const Transform& model = *flyer.transform().GetChild(0);
    PhysicsWorld& world = World();
    RunFrames(2);  // the body has made a step, so it has a move to be drawn along
    float lastStepped = flyer.transform().position().x;
    float lastDrawn = flyer.transform().drawnPosition().x;
    int lastSteps = world.stepCount();
    int framesWithoutStep = 0;
    for (int frame = 0; frame < 24; ++frame) {
        RunFrames(1);
        const float stepped = flyer.transform().position().x;
        const float drawn = flyer.transform().drawnPosition().x;
        const bool stepped_now = world.stepCount() != lastSteps;
        if (!stepped_now) ++framesWithoutStep;
        EXPECT_EQ(stepped != lastStepped, stepped_now) << "frame " << frame << ": the game's pose moves on steps only";
        EXPECT_NEAR(drawn - lastDrawn, 6.0f / 60.0f, 1e-3f) << "frame " << frame << ": drawn 1/60 s further each frame";
        EXPECT_LE(drawn, stepped + 1e-5f) << "never drawn ahead of the simulation";
        EXPECT_GE(drawn, stepped - 6.0f * PhysicsWorld::kFixedStep - 1e-4f) << "at most one step behind it";
        // The child rides along with the drawn body.
        EXPECT_NEAR(glm::distance(model.drawnPosition(), flyer.transform().drawnPosition() + glm::vec3(0, 1, 0)), 0.0f,
                    1e-4f);
        lastStepped = stepped, lastDrawn = drawn, lastSteps = world.stepCount();
    }
    EXPECT_EQ(framesWithoutStep, 4) << "one frame in six runs no step";
}

TEST_F(DrawnMotionTest, ABodyMovedByTheGameOrMadeKinematicIsDrawnWhereItStands) {
    GameObject& flyer = MakeFlyer();
    Transform& t = flyer.transform();
    RunFrames(4);
    ASSERT_NE(t.drawnPosition(), t.position()) << "between steps the body is drawn behind its stepped pose";

    // Game code turning the body (an arrow turning its nose along its velocity) keeps the drawn position moving
    // but draws the new rotation as it is.
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    t.SetRotation(turned);
    const glm::mat4 drawn = t.drawnMatrix();
    EXPECT_NE(glm::vec3(drawn[3]), t.position());
    EXPECT_NEAR(glm::length(glm::vec3(drawn[2]) - turned * glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    // A teleport is drawn where it lands, at once.
    t.SetPosition({-3, 2, 1});
    EXPECT_EQ(t.drawnPosition(), t.position());

    // A body that stopped simulating is drawn where its transform is, whatever its last move was.
    RunFrames(4);
    ASSERT_NE(t.drawnPosition(), t.position());
    Body(flyer).SetKinematic(true);
    EXPECT_EQ(t.drawnPosition(), t.position());
    EXPECT_EQ(t.GetChild(0)->drawnMatrix(), t.GetChild(0)->localToWorldMatrix());
}

TEST_F(DrawnMotionTest, ABodyAtRestOrGoneIsDrawnWhereItIs) {
    MakeGround();
    GameObject& box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(3.0f);  // settled and asleep on the ground
    ASSERT_TRUE(Body(box).IsSleeping());
    for (int i = 0; i < 6; ++i) {
        RunFrames(1);
        EXPECT_EQ(box.transform().drawnMatrix(), box.transform().localToWorldMatrix()) << "frame " << i;
    }

    GameObject& flyer = MakeFlyer();
    RunFrames(4);
    flyer.GetComponent<RigidBody>()->SetEnabled(false);  // out of the world: no pointer to its motion may remain
    EXPECT_EQ(flyer.transform().drawnMotion(), nullptr);
    scene.DestroyImmediate(box);
    RunFrames(2);
}

}  // namespace
