// The engine camera: left-handed projections, screen points to rays and back, the main camera.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

/// Distance of a point from the line of a ray.
float DistanceFromRay(const Ray& ray, glm::vec3 p) {
    const glm::vec3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    Projection projection;
};

const Pose kPoses[] = {
    {"perspective, looking along +z", {0, 0, 0}, {0, 0, 0}, Projection::Perspective},
    {"perspective, turned to +x and tilted down", {3, 8, -12}, {30, 90, 0}, Projection::Perspective},
    {"perspective, rolled", {-2, 1, 4}, {-15, -45, 20}, Projection::Perspective},
    {"orthographic, looking along +z", {0, 0, 0}, {0, 0, 0}, Projection::Orthographic},
    {"orthographic, turned and tilted", {5, 20, -5}, {60, -120, 0}, Projection::Orthographic},
};

class CameraProjectionTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(1080, 1920); }

    Camera& Place(const Pose& pose) {
        camera.transform().SetPosition(pose.position);
        camera.transform().SetEulerAngles(pose.euler);
        camera.SetProjection(pose.projection);
        return camera;
    }

    Scene scene;
    Camera& camera = scene.CreateGameObject("Main Camera").AddComponent<Camera>();
};

TEST_F(CameraProjectionTest, RayThroughScreenCentreIsTheCameraForward) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera& c = Place(pose);
        const Ray ray = c.ScreenPointToRay({540, 960});
        ExpectVec(ray.direction, c.transform().forward());
        ExpectVec(ray.origin, pose.position + c.transform().forward() * c.nearClipPlane());
    }
}

TEST_F(CameraProjectionTest, RayThroughAPixelHitsTheWorldPointThatMapsToIt) {
    const glm::vec3 inView[] = {{2, 1, 10}, {-3, -4, 25}, {0.5f, 6, 12}};
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera& c = Place(pose);
        const Transform& t = c.transform();
        for (glm::vec3 local : inView) {
            const glm::vec3 world = t.position() + t.right() * local.x + t.up() * local.y + t.forward() * local.z;
            const glm::vec3 screen = c.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << "depth in front of the camera";
            EXPECT_LT(DistanceFromRay(c.ScreenPointToRay(glm::vec2(screen)), world), 1e-3f);
            ExpectVec(c.ScreenToWorldPoint(screen), world, 1e-3f);
        }
    }
}

TEST_F(CameraProjectionTest, PointRightOfAndAboveTheCameraLandsRightOfAndAboveTheCentre) {
    // Left-handed matrices: nothing is mirrored, whichever way the camera faces.
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera& c = Place(pose);
        const Transform& t = c.transform();
        const glm::vec3 screen = c.WorldToScreenPoint(t.position() + t.forward() * 10.0f + t.right() + t.up());
        EXPECT_GT(screen.x, 540);
        EXPECT_GT(screen.y, 960);
        // The projection's depth runs from -1 at the near plane to 1 at the far plane.
        const glm::mat4 clip = c.ProjectionMatrix() * c.ViewMatrix();
        const glm::vec4 nearPoint = clip * glm::vec4(t.position() + t.forward() * c.nearClipPlane(), 1);
        const glm::vec4 farPoint = clip * glm::vec4(t.position() + t.forward() * c.farClipPlane(), 1);
        EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-3f);
        EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-3f);
    }
}

TEST_F(CameraProjectionTest, FieldOfViewAndOrthographicSizeSpanTheScreenHeight) {
    // Perspective: at 60 degrees a point at depth d and height d * tan(30) is on the top edge.
    camera.SetFieldOfView(60);
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 10}).y, 1920, 0.05f);
    // Orthographic: half the height is orthographicSize units, at any depth; width follows the aspect.
    camera.SetProjection(Projection::Orthographic);
    camera.SetOrthographicSize(4);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 4, 50}).y, 1920, 0.05f);
    EXPECT_NEAR(camera.WorldToScreenPoint({4 * 1080.0f / 1920.0f, 0, 3}).x, 1080, 0.05f);
}

TEST_F(CameraProjectionTest, AWideWindowFramesThePortraitColumnNotTheWindow) {
    // A 1280 x 720 window keeps the game in a 540 x 720 column: the camera's aspect, its screen points and rays are
    // the column's, so the column shows what a 540 x 720 screen shows (the renderer widens it to the window).
    Screen::SetArea(1280, 720, 370, 0, 540, 720);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
    camera.SetFieldOfView(60);
    const float edge = 10.0f * std::tan(glm::radians(30.0f));
    ExpectVec(camera.WorldToScreenPoint({edge * 0.75f, edge, 10}), {540, 720, 10}, 0.05f);
    ExpectVec(camera.ScreenPointToRay({270, 360}).direction, camera.transform().forward());
}

TEST(MainCameraTest, IsTheCameraTaggedMainCameraElseTheFirstLiveOne) {
    Scene scene;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& first = scene.CreateGameObject("WaterCamera");
    Camera& firstCamera = first.AddComponent<Camera>();
    GameObject& tagged = scene.CreateGameObject("Main Camera");
    tagged.SetTag("MainCamera");
    Camera& taggedCamera = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &taggedCamera);

    tagged.SetActive(false);
    EXPECT_EQ(Camera::main(), &firstCamera);
    tagged.SetActive(true);
    scene.DestroyImmediate(tagged);
    EXPECT_EQ(Camera::main(), &firstCamera);
    scene.DestroyImmediate(first);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
