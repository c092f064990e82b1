// Where on screen a sound happens decides its pan: the middle is centred, the edges lean to their side.
#include <gtest/gtest.h>

#include "engine/audio/StereoPan.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

TEST(StereoPanTest, FollowsTheScreenPositionAndIsCentredWithoutAView) {
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(PanAt({3, 0, 10}), 0.0f) << "no camera";
    Scene scene;
    Camera& camera = scene.CreateGameObject("Main Camera").AddComponent<Camera>();
    const float depth = 10;
    // The world x of the screen's right edge at that depth, from the camera's own projection.
    const float edge = 1.0f / (camera.WorldToScreenPoint({1, 0, depth}).x / 540.0f - 1.0f);
    const struct {
        const char* where;
        glm::vec3 point;
        float pan;
    } cases[] = {
        {"middle", {0, 0, depth}, 0.0f},
        {"right edge", {edge, 0, depth}, kPanSpread},
        {"left edge", {-edge, 0, depth}, -kPanSpread},
        {"half way right", {edge / 2, 0, depth}, kPanSpread / 2},
        {"far off the left", {-edge * 10, 0, depth}, -1.0f},
        {"behind the camera", {edge, 0, -depth}, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(PanAt(c.point), c.pan, 1e-3f) << c.where;
    EXPECT_NEAR(PanAt({edge, 0, depth}, 1.0f), 1.0f, 1e-3f) << "a full spread puts the edge hard to its side";
    Screen::SetSize(0, 0);
    EXPECT_EQ(PanAt({edge, 0, depth}), 0.0f) << "a zero-width screen";
    Screen::SetSize(1080, 1920);
}

}  // namespace
