// Virtual cameras and the brain: priorities, blends, follow and look-at, noise.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each axis is checked on its own, so a failure names the component that is off. An eps of zero
// demands exact equality, which the noise test relies on.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class BrainTest : public ::testing::Test {
protected:
    // Every call ends up setting a priority, and among equal priorities the latest one set wins,
    // so the order of the calls in a test decides its ties. The scene owns the camera; the
    // returned reference is good only until its object is destroyed.
    VirtualCamera& AddVirtualCamera(const char* name, int priority, glm::vec3 position, float fov = 60.0f) {
        GameObject& o = scene.CreateGameObject(name);
        o.transform().SetPosition(position);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        v.SetFieldOfView(fov);
        return v;
    }
    // Sixty frames make one second of scene time, the length of the default blend, so frame counts
    // in the tests read directly as fractions of a blend.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(kFrame);
    }
    glm::vec3 cameraPosition() const { return camera.transform().position(); }

    // The scene has to stay the first member: the references below are initialised from it in
    // declaration order.
    Scene scene;
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
};

TEST_F(BrainTest, HighestPriorityIsLiveAndAPriorityChangeSwitchesIt) {
    VirtualCamera& merge = AddVirtualCamera("MergeCamera", 1, {0, 10, -10});
    VirtualCamera& player = AddVirtualCamera("PlayerCamera", 0, {-5, 4, -8});
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &merge);
    EXPECT_FALSE(brain.IsBlending()) << "the first live camera is cut to";
    ExpectVec(cameraPosition(), {0, 10, -10});

    // The two priorities swap places between frames, so the next step sees a single change from
    // one camera to the other.
    merge.SetPriority(0);
    player.SetPriority(1);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &player);
    EXPECT_TRUE(brain.IsBlending());

    // The player still has the higher priority, 1 against 0, so only its being inactive can hand
    // the view back.
    player.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &merge) << "an inactive camera is never live";
}

TEST_F(BrainTest, AmongEqualPrioritiesTheLastEnabledOrPrioritisedWins) {
    VirtualCamera& enemy = AddVirtualCamera("EnemyCamera", 0, {8, 4, -8});
    VirtualCamera& arrow = AddVirtualCamera("ArrowCamera", 0, {0, 2, 0});
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &arrow) << "made live last";

    // The value is 0 already. Setting it again must still count as the latest change, so an early
    // return for an unchanged priority would break this.
    enemy.SetPriority(0);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &enemy) << "given its priority last";

    // No frame runs between the two calls, so enabling alone has to renew the camera's place among
    // its equals.
    arrow.gameObject().SetActive(false);
    arrow.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &arrow) << "enabled again last";
}

TEST_F(BrainTest, BlendEasesInAndOutAndArrivesAfterTheBlendTime) {
    VirtualCamera& from = AddVirtualCamera("PlayerCamera", 1, {0, 0, 0}, 60);
    VirtualCamera& to = AddVirtualCamera("EnemyCamera", 0, {10, 0, 0}, 30);
    to.transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    from.SetPriority(0);
    to.SetPriority(1);

    Frames(15);  // a quarter: an ease in-out has covered less than a quarter of the way
    // The ease is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so x is about 1.56.
    // The camera moves nearly 0.19 a frame here, so the tolerance of 0.05 also catches a blend
    // that is one frame early or late.
    EXPECT_NEAR(cameraPosition().x, 10 * 0.15625f, 0.05f);
    Frames(15);  // half time: exactly halfway
    EXPECT_NEAR(cameraPosition().x, 5, 0.05f);
    // Lens and rotation share the position's ease: halfway from 60 to 30 degrees of view is 45,
    // and halfway from 0 to 90 degrees of yaw is 45.
    EXPECT_NEAR(camera.fieldOfView(), 45, 0.1f);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 45, 0.2f);
    EXPECT_TRUE(brain.IsBlending());
    Frames(30);
    // Frame 60 completes the second. The end pose is the target camera's own, and a yaw of 90
    // degrees turns +z into +x.
    ExpectVec(cameraPosition(), {10, 0, 0});
    ExpectVec(camera.transform().forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 30);
    EXPECT_FALSE(brain.IsBlending());
}

TEST_F(BrainTest, ChangeInTheMiddleOfABlendStartsFromWhereTheCameraIs) {
    VirtualCamera& a = AddVirtualCamera("A", 1, {0, 0, 0});
    VirtualCamera& b = AddVirtualCamera("B", 0, {10, 0, 0});
    VirtualCamera& c = AddVirtualCamera("C", 0, {0, 10, 0});
    Frames(1);
    a.SetPriority(0);
    b.SetPriority(1);
    Frames(30);
    const glm::vec3 atChange = cameraPosition();
    ASSERT_NEAR(atChange.x, 5, 0.05f);

    // Priority 2 beats B's 1 while the blend from A to B is only half done.
    c.SetPriority(2);
    // The new path is about 11.2 long and its first frame covers under 0.01 of it. Were the old
    // blend still running underneath, the camera would move about 0.25 towards B in this one frame
    // and fail the check.
    Frames(1);
    // One frame into a new one-second ease: barely moved, neither back at A nor jumping on from B.
    EXPECT_LT(glm::distance(cameraPosition(), atChange), 0.05f);
    // With the frame above this makes 60, so the new blend takes its full time, whatever was left
    // of the interrupted one.
    Frames(59);
    ExpectVec(cameraPosition(), {0, 10, 0});
    EXPECT_EQ(brain.LiveCamera(), &c);
}

TEST_F(BrainTest, BlendTimeIsConfigurableAndZeroCuts) {
    VirtualCamera& a = AddVirtualCamera("A", 1, {0, 0, 0});
    VirtualCamera& b = AddVirtualCamera("B", 0, {10, 0, 0});
    Frames(1);
    // Set before the priority changes, so the switch that follows uses it: 60 of 120 frames is the
    // halfway point, x = 5.
    brain.SetDefaultBlend(2.0f);
    b.SetPriority(2);
    Frames(60);
    EXPECT_NEAR(cameraPosition().x, 5, 0.05f);
    // Lets the two-second blend finish, so that the cut below starts from a camera at rest on B.
    Frames(60);
    brain.SetDefaultBlend(0.0f);
    a.SetPriority(3);
    Frames(1);
    ExpectVec(cameraPosition(), {0, 0, 0});
    EXPECT_FALSE(brain.IsBlending());
}

TEST_F(BrainTest, FollowKeepsTheCameraAtTheTargetPlusItsOffset) {
    struct Case {
        const char* space;
        FollowSpace followSpace;
        glm::vec3 expectedOffset;  // the offset (0, 3, -6) as seen for a target turned 90 degrees to +x
    };
    // A yaw of 90 degrees turns the target's forward to +x, so six units behind it is -6 on x. In
    // world space the turn changes nothing.
    const Case cases[] = {
        {"world", FollowSpace::World, {0, 3, -6}},
        {"target local", FollowSpace::TargetLocal, {-6, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        GameObject& arrow = scene.CreateGameObject("Arrow");
        arrow.transform().SetEulerAngles({0, 90, 0});
        // The start is far from either expected place, so a follow that did nothing could not
        // pass.
        VirtualCamera& follow = AddVirtualCamera("ArrowCamera", 5, {100, 100, 100});
        follow.SetFollow(&arrow.transform());
        follow.SetFollowOffset({0, 3, -6});
        follow.SetFollowSpace(c.followSpace);
        // Without blending, each case's camera is at its final place in its first frame, and the
        // exact checks hold from frame 0.
        brain.SetDefaultBlend(0.0f);
        for (int frame = 0; frame < 5; ++frame) {
            // The target moves before every step and the camera must be on it in that same frame,
            // with no lag. In frame 4 the target is at (8, 1, 1), which puts the camera at (8, 4,
            // -5) in world space and at (2, 4, 1) in target space.
            arrow.transform().SetPosition({static_cast<float>(frame) * 2.0f, 5.0f - static_cast<float>(frame), 1.0f});
            Frames(1);
            ExpectVec(cameraPosition(), arrow.transform().position() + c.expectedOffset);
        }
        // Both objects go before the next case, so its camera has no rival of equal priority.
        scene.DestroyImmediate(follow.gameObject());
        scene.DestroyImmediate(arrow);
    }
}

TEST_F(BrainTest, LookAtPointsTheCameraForwardAtTheTarget) {
    GameObject& trampoline = scene.CreateGameObject("Trampoline");
    trampoline.transform().SetPosition({-6, 0, 3});
    VirtualCamera& merge = AddVirtualCamera("MergeCamera", 1, {0, 0, 0});
    merge.SetFollow(&trampoline.transform());
    merge.SetFollowOffset({0, 12, -10});
    merge.SetLookAt(&trampoline.transform());
    merge.SetLookAtOffset({0, 1, 0});
    Frames(1);
    // The follow offset puts the camera at (-6, 12, -7) and the aim point is (-6, 1, 3), so the
    // view runs along (0, -11, 10). The look-at direction must be taken from the followed
    // position, not from the camera's starting place at the origin.
    const glm::vec3 aim = trampoline.transform().position() + glm::vec3(0, 1, 0);
    ExpectVec(camera.transform().forward(), glm::normalize(aim - cameraPosition()));
    EXPECT_GT(camera.transform().up().y, 0.0f) << "the view stays upright";
    const glm::vec3 centre = camera.WorldToScreenPoint(aim);
    // This is the centre of a 1080 by 1920 screen. The fixture sets no size itself, so the check
    // depends on that one being in force.
    EXPECT_NEAR(centre.x, 540, 0.5f);
    EXPECT_NEAR(centre.y, 960, 0.5f);
}

TEST_F(BrainTest, DestroyedTargetCountsAsNoTarget) {
    GameObject& arrow = scene.CreateGameObject("Arrow");
    arrow.transform().SetPosition({20, 0, 0});
    VirtualCamera& follow = AddVirtualCamera("ArrowCamera", 1, {0, 2, -4});
    follow.SetFollow(&arrow.transform());
    follow.SetLookAt(&arrow.transform());
    // The target goes before any frame has run, while the camera still refers to it. Both getters
    // must then give null rather than a stale pointer.
    scene.DestroyImmediate(arrow);
    EXPECT_EQ(follow.Follow(), nullptr);
    EXPECT_EQ(follow.LookAt(), nullptr);
    Frames(1);
    // With no target the camera keeps its own transform: its placed position and its unturned +z
    // view.
    ExpectVec(cameraPosition(), {0, 2, -4});
    ExpectVec(camera.transform().forward(), {0, 0, 1});
}

TEST_F(BrainTest, NoiseShakesWithinItsAmplitudeAndStopsExactlyAtZeroGain) {
    VirtualCamera& enemy = AddVirtualCamera("EnemyCamera", 1, {8, 4, -8});
    CameraNoise& noise = enemy.AddNoise();
    noise.PositionAmplitude = {0.5f, 0.5f, 0.5f};
    noise.AmplitudeGain = 0.0f;
    Frames(10);
    // The tolerance is zero: at zero gain not even a rounding error may be added to the position.
    ExpectVec(cameraPosition(), {8, 4, -8}, 0.0f);

    noise.AmplitudeGain = 0.35f;
    float largest = 0.0f, largestStep = 0.0f;
    glm::vec3 previous = cameraPosition();
    for (int i = 0; i < 39; ++i) {  // 0.65 s of shake
        Frames(1);
        const glm::vec3 offset = cameraPosition() - glm::vec3(8, 4, -8);
        largest = std::max(largest, glm::length(offset));
        largestStep = std::max(largestStep, glm::distance(cameraPosition(), previous));
        previous = cameraPosition();
    }
    EXPECT_GT(largest, 0.01f) << "a gain above zero shakes";
    // Each axis reaches at most 0.35 * 0.5 = 0.175, so the furthest corner is 0.175 * √3, about
    // 0.303 from rest.
    EXPECT_LE(largest, 0.35f * 0.5f * std::sqrt(3.0f) + 1e-4f);
    EXPECT_LT(largestStep, largest) << "smooth noise, not a new random point every frame";

    // The shake must end in the very next frame, with no fading out and no offset left behind.
    noise.AmplitudeGain = 0.0f;
    Frames(1);
    ExpectVec(cameraPosition(), {8, 4, -8}, 0.0f);
    ExpectVec(camera.transform().forward(), {0, 0, 1}, 1e-6f);
}

}  // namespace
