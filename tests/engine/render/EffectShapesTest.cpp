// Particles and trails become world shapes the renderer draws in one call.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/EffectShapes.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// The constructor puts a camera at z = -10 in the scene, and Draw turns the scene's effects into
// vertices that tests inspect on the CPU. The camera pointer refers to a component of an object
// created in the scene.
struct EffectShapesTest : ::testing::Test {
    Scene scene;
    Camera* camera = nullptr;
    std::vector<ShapeVertex> vertices;

    EffectShapesTest() {
        GameObject& eye = scene.CreateGameObject("Camera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
    }
    void Draw() {
        // Clearing first means the vertices describe the latest draw only; the hidden trail check
        // relies on this.
        vertices.clear();
        ShapeBuilder shapes(vertices);
        EffectShapes().Append(scene, *camera, shapes);
    }
};

TEST_F(EffectShapesTest, VisibleTrailIsARibbonThatTapersToItsOldestPoint_HiddenOneDrawsNothing) {
    GameObject& arrow = scene.CreateGameObject("Arrow");
    auto& trail = arrow.AddComponent<TrailRenderer>();
    trail.width = 0.2f;
    trail.SetVisible(true);
    // One point is recorded per step, so five moves leave points at x = 0 to 4, with the oldest at
    // 0.
    for (int i = 0; i < 5; ++i) {
        arrow.transform().SetPosition({static_cast<float>(i), 0, 0});
        scene.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(trail.pointCount(), 5);
    Draw();
    ASSERT_EQ(vertices.size(), 4u * 6u) << "two triangles per segment between five points";
    // Each value starts at the wrong extreme, so the checks fail if no vertex is found at that end
    // of the trail.
    float oldestHalfWidth = 1.0f, newestHalfWidth = 0.0f;
    for (const ShapeVertex& v : vertices) {
        if (v.position.x == 0.0f) oldestHalfWidth = std::min(oldestHalfWidth, std::abs(v.position.y));
        if (v.position.x == 4.0f) newestHalfWidth = std::max(newestHalfWidth, std::abs(v.position.y));
    }
    EXPECT_NEAR(oldestHalfWidth, 0.0f, 1e-5f) << "the tail end closes to a point";
    // The ribbon spreads to both sides of the path, so a width of 0.2 puts its edges at y = 0.1
    // and -0.1.
    EXPECT_NEAR(newestHalfWidth, 0.1f, 1e-4f) << "full width at the arrow";

    trail.SetVisible(false);
    Draw();
    EXPECT_TRUE(vertices.empty());
}

}  // namespace
