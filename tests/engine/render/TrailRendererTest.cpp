// The trail records where its object is drawn, to the bit: Transform::drawnPosition, whether the object it rides on is
// drawn along a motion, was moved away from the motion's end (teleported, turned), or stands still.
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

bool SameBits(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// An arrow-like object: a scaled, turned root that physics would draw along its last step, and the trail on a
/// child behind it.
struct TrailRendererTest : ::testing::Test {
    Scene scene;
    GameObject& root = scene.CreateGameObject("Arrow");
    GameObject& trailObject = scene.CreateGameObject("Trail", &root.transform());
    TrailRenderer& trail = trailObject.AddComponent<TrailRenderer>();
    DrawnMotion motion;

    TrailRendererTest() {
        root.transform().SetLocalScale({1.0f, 1.5f, 0.75f});
        trailObject.transform().SetLocalPosition({0.013f, -0.021f, -0.37f});
        trail.SetVisible(true);
        scene.Step(1.0f / 60.0f);  // started
    }

    /// The root stepped from one pose to another, drawn `blend` of the way.
    void Stepped(glm::vec3 from, glm::quat fromRotation, glm::vec3 to, glm::quat toRotation, float blend) {
        root.transform().SetPositionAndRotation(to, toRotation);
        motion = {from, fromRotation, root.transform().position(), root.transform().rotation(), blend};
        root.transform().SetDrawnMotion(&motion);
    }

    /// One frame; the point it records must be where the trail's object is drawn then.
    void FrameRecordsTheDrawnPosition(const char* what) {
        const int before = trail.pointCount();
        scene.Step(1.0f / 60.0f);
        ASSERT_EQ(trail.pointCount(), before + 1) << what;
        const glm::vec3 recorded = trail.point(trail.pointCount() - 1);
        const glm::vec3 drawn = trailObject.transform().drawnPosition();
        EXPECT_TRUE(SameBits(recorded, drawn)) << what << ": recorded " << recorded.x << "," << recorded.y << ","
                                               << recorded.z << " drawn " << drawn.x << "," << drawn.y << ","
                                               << drawn.z;
    }
};

TEST_F(TrailRendererTest, RecordsTheDrawnPositionForAMovingATurnedATeleportedAndAStoppedObject) {
    const glm::quat a = EulerToQuat({-30.0f, 90.0f, 0.2f});
    const glm::quat b = EulerToQuat({-25.0f, 90.0f, 0.1f});
    struct Case {
        const char* what;
        float blend;
        bool turnedAfter;     // game code turned the root after the step (as the arrow's flight turn does)
        bool movedAfter;      // game code moved the root after the step (teleported)
    };
    const Case cases[] = {
        {"moving, a quarter of the way", 0.25f, false, false},
        {"moving, almost there", 0.9999f, false, false},
        {"moving, turned by the game", 0.4f, true, false},
        {"teleported", 0.4f, false, true},
        {"teleported and turned", 0.6f, true, true},
        {"stopped: at the end of its motion", 1.0f, false, false},
        {"stepped without moving", 0.5f, false, false},
    };
    glm::vec3 from{1.0f, 7.0f, -2.0f};
    for (const Case& c : cases) {
        const bool still = std::strcmp(c.what, "stepped without moving") == 0;
        const glm::vec3 to = still ? from : from + glm::vec3(0.31f, -0.07f, 0.002f);
        Stepped(from, still ? b : a, to, b, c.blend);
        if (c.turnedAfter) root.transform().SetRotation(EulerToQuat({-24.0f, 90.0f, 0.1f}));
        if (c.movedAfter) root.transform().SetPosition({-40.0f, 3.0f, 12.0f});
        FrameRecordsTheDrawnPosition(c.what);
        // A second frame with nothing changed in between records the same point again.
        FrameRecordsTheDrawnPosition(c.what);
        from = to;
    }
}

TEST_F(TrailRendererTest, RecordsTheDrawnPositionWithoutAMotionOnItsOwnMovingObjectAndAsARoot) {
    root.transform().SetPositionAndRotation({2.0f, 3.0f, 4.0f}, EulerToQuat({10.0f, 20.0f, 30.0f}));
    FrameRecordsTheDrawnPosition("no motion anywhere");

    // The trail on the very object that is drawn along a motion.
    DrawnMotion own{{0.0f, 2.9f, 4.0f}, EulerToQuat({0.0f, 20.0f, 30.0f}), trailObject.transform().position(),
                    trailObject.transform().rotation(), 0.3f};
    trailObject.transform().SetDrawnMotion(&own);
    FrameRecordsTheDrawnPosition("its own object moving");
    trailObject.transform().SetDrawnMotion(nullptr);

    // A motion two levels up: the trail's parent stands on the moving object.
    GameObject& holder = scene.CreateGameObject("Holder", &root.transform());
    holder.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    trailObject.transform().SetParent(&holder.transform(), false);
    Stepped({1.5f, 3.0f, 4.0f}, EulerToQuat({5.0f, 20.0f, 30.0f}), {2.0f, 3.0f, 4.0f}, EulerToQuat({10.0f, 20.0f, 30.0f}),
            0.5f);
    FrameRecordsTheDrawnPosition("a motion above its parent");

    trailObject.transform().SetParent(nullptr, true);
    FrameRecordsTheDrawnPosition("a root");
}

TEST_F(TrailRendererTest, HidingForgetsThePointsAndAHiddenTrailRecordsNothing) {
    trail.SetVisible(true);  // showing it again forgets too
    EXPECT_EQ(trail.pointCount(), 0);
    root.transform().SetPosition({1.0f, 0.0f, 0.0f});
    scene.Step(1.0f / 60.0f);
    ASSERT_EQ(trail.pointCount(), 1);
    trail.SetVisible(false);
    EXPECT_EQ(trail.pointCount(), 0);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(trail.pointCount(), 0);
    trail.SetVisible(true);
    for (int i = 0; i < TrailRenderer::kMaxPoints + 3; ++i) {
        root.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        scene.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(trail.pointCount(), TrailRenderer::kMaxPoints);
    EXPECT_NEAR(trail.point(0).x, 3.013f, 1e-4f) << "the oldest points are dropped";
    EXPECT_NEAR(trail.point(TrailRenderer::kMaxPoints - 1).x, static_cast<float>(TrailRenderer::kMaxPoints + 2) + 0.013f, 1e-4f);
}

}  // namespace
