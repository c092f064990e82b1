// UI layout: anchors, pivot and size to screen rectangles on phones of different sizes.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

constexpr float kEps = 0.01f;

void ExpectRect(const Rect& actual, const Rect& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

struct Layout {
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

class RectLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(1080, 1920); }

    RectTransform& AddRect(const char* name, Transform& parent, const Layout& l) {
        RectTransform& r = scene.CreateGameObject(name, &parent).AddComponent<RectTransform>();
        r.SetAnchors(l.anchorMin, l.anchorMax);
        r.SetPivot(l.pivot);
        r.SetSizeDelta(l.size);
        r.SetAnchoredPosition(l.position);
        return r;
    }

    Scene scene;
    Canvas& canvas = scene.CreateGameObject("Canvas").AddComponent<Canvas>();
};

struct LayoutCase {
    const char* name;
    Layout layout;
    Rect onReferenceScreen;  // 1080 x 1920; a 540 x 960 screen shows the same rectangle at half size
};

TEST_F(RectLayoutTest, AnchorsAndPivotPlaceTheRectOnReferenceAndHalfSizeScreens) {
    const LayoutCase cases[] = {
        {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}}, {840, 1760, 200, 100}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}}, {20, 30, 100, 50}},
        {"stretched over the bottom half with margins", {{0, 0}, {1, .5f}, {.5f, .5f}, {0, 0}, {-100, 0}},
         {50, 0, 980, 960}},
        {"pivot at its top-left", {{.5f, .5f}, {.5f, .5f}, {0, 1}, {10, -20}, {100, 100}}, {550, 840, 100, 100}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& r = AddRect(c.name, canvas.transform(), c.layout);
        Screen::SetSize(1080, 1920);
        ExpectRect(r.ScreenRect(), c.onReferenceScreen);
        Screen::SetSize(540, 960);
        const Rect& e = c.onReferenceScreen;
        ExpectRect(r.ScreenRect(), {e.x / 2, e.y / 2, e.width / 2, e.height / 2});
    }
}

TEST_F(RectLayoutTest, NestedRectsAreLaidOutInTheirParentThroughPlainGroups) {
    // A 600 x 400 panel in the top-left corner, a plain group object inside it, and a button pinned to the
    // panel's right edge, 20 units in.
    RectTransform& panel = AddRect("Panel", canvas.transform(), {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {600, 400}});
    Transform& group = scene.CreateGameObject("Group", &panel.transform()).transform();
    RectTransform& button = AddRect("Button", group, {{1, .5f}, {1, .5f}, {1, .5f}, {-20, 0}, {100, 60}});

    ExpectRect(panel.ScreenRect(), {40, 1480, 600, 400});
    ExpectRect(button.ScreenRect(), {40 + 600 - 20 - 100, 1480 + 200 - 30, 100, 60});
    Screen::SetSize(540, 960);
    ExpectRect(button.ScreenRect(), {260, 825, 50, 30});
}

TEST_F(RectLayoutTest, TallerScreenKeepsTopAnchoredRectAtTheTopEdge) {
    // 1080 x 2400: matching halfway between width (1) and height (1.25) scales by sqrt(1.25).
    Screen::SetSize(1080, 2400);
    const float scale = std::sqrt(1.25f);
    EXPECT_NEAR(canvas.scaleFactor(), scale, 1e-5f);
    RectTransform& label = AddRect("LevelNumber", canvas.transform(), {{.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -60}, {400, 100}});
    ExpectRect(label.ScreenRect(), {540 - 200 * scale, 2400 - 160 * scale, 400 * scale, 100 * scale});
}

TEST_F(RectLayoutTest, WorldPositionOfAScreenElementIsItsScreenPixel) {
    // Flying coins tween world positions towards a label's world position: both must be screen pixels.
    Screen::SetSize(540, 960);
    RectTransform& counter = AddRect("CoinTextMesh", canvas.transform(), {{1, 1}, {1, 1}, {.5f, .5f}, {-100, -50}, {120, 60}});
    const Rect before = counter.ScreenRect();
    EXPECT_NEAR(counter.transform().position().x, before.center().x, kEps);
    EXPECT_NEAR(counter.transform().position().y, before.center().y, kEps);

    counter.transform().SetPosition(counter.transform().position() + glm::vec3(30, -10, 0));
    const Rect after = counter.ScreenRect();
    EXPECT_NEAR(after.x - before.x, 30, kEps);
    EXPECT_NEAR(after.y - before.y, -10, kEps);
    // 30 pixels are 60 canvas units at half scale.
    EXPECT_NEAR(counter.anchoredPosition().x, -100 + 60, kEps);
    EXPECT_NEAR(counter.anchoredPosition().y, -50 - 20, kEps);
}

TEST_F(RectLayoutTest, WorldCanvasElementIsProjectedThroughItsCamera) {
    // 200 x 100 canvas units at 0.01 world units each, 10 m in front of an orthographic camera that shows
    // 10 m of height on 1920 pixels: 2 m x 1 m, centred, is 384 x 192 pixels.
    GameObject& camObject = scene.CreateGameObject("Camera");
    Camera& camera = camObject.AddComponent<Camera>();
    camera.SetProjection(Projection::Orthographic);
    camera.SetOrthographicSize(5);

    Canvas& bar = scene.CreateGameObject("HealthBarCanvas").AddComponent<Canvas>();
    bar.SetRenderMode(CanvasRenderMode::WorldSpace);
    bar.SetWorldSize({200, 100});
    bar.transform().SetPosition({0, 0, 10});
    bar.transform().SetLocalScale(glm::vec3(0.01f));
    RectTransform& fill = AddRect("Fill", bar.transform(), {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});

    EXPECT_EQ(bar.ViewingCamera(), &camera);  // no camera set: the main one
    ExpectRect(fill.ScreenRect(), {540 - 192, 960 - 96, 384, 192}, 0.05f);

    scene.DestroyImmediate(camObject);
    EXPECT_EQ(fill.ScreenRect().width, 0.0f);
}

}  // namespace

TEST_F(RectLayoutTest, TheUISystemLaysOutAgainAfterEveryKindOfChangeAndOnlyThen) {
    // The UISystem lays out only when something changed; each kind of change must still reach the layout.
    scene.CreateGameObject("UI").AddComponent<UISystem>();
    RectTransform& panel = AddRect("Panel", canvas.transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}});
    RectTransform& badge = AddRect("Badge", panel.transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    const auto badgeCorner = [&] { return glm::vec2(badge.transform().position()); };
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(badgeCorner(), glm::vec2(400, 400)), 0.0f, kEps);

    panel.SetSizeDelta({600, 300});  // the parent grows: the top-right badge follows its corner
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(badgeCorner(), glm::vec2(600, 300)), 0.0f, kEps);

    Screen::SetSize(540, 960);  // half the reference: everything at half size
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(badgeCorner(), glm::vec2(300, 150)), 0.0f, kEps);
    Screen::SetSize(1080, 1920);

    // Hidden while its parent changes, then shown: laid out in the new frame.
    badge.gameObject().SetActive(false);
    scene.Step(1.0f / 60.0f);
    panel.SetSizeDelta({200, 200});
    scene.Step(1.0f / 60.0f);
    badge.gameObject().SetActive(true);
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(badgeCorner(), glm::vec2(200, 200)), 0.0f, kEps);

    // Moved into another rectangle keeping its anchored position: laid out in that one.
    RectTransform& other = AddRect("Other", canvas.transform(), {{0, 0}, {0, 0}, {0, 0}, {500, 500}, {100, 100}});
    badge.transform().SetParent(&other.transform(), false);
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(badgeCorner(), glm::vec2(600, 600)), 0.0f, kEps);

    // Nothing changed: a frame leaves every transform alone.
    const uint32_t version = badge.transform().worldVersion();
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(badge.transform().worldVersion(), version);
}
