// UI and labels on the CPU: where images and texts land on the screen, in which order, and how the world layer
// turns to the camera.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Icons.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiGeometry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds canvases, images, texts and labels in a scene and checks the vertices that UiGeometry
// makes of them: where they land, in what order, and what is left out. A quad takes six vertices
// and the vector is in drawing order, so vertex 6 begins the second quad. Screen tests go through
// ScreenLayer, which empties and refills the fixture's vector; world tests call BuildWorldLayer
// themselves and clear the vector between builds. The screen size is shared by the whole process,
// so the fixture sets it before each test and puts it back afterwards.
struct Bounds {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    // The box starts inside out, so the first point added sets both corners; with no points, lo
    // stays above hi. It takes lowest() because min() is the smallest positive float, which would
    // be wrong for negative coordinates.
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    void Add(glm::vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

Bounds BoundsOf(const std::vector<ShapeVertex>& v, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    Bounds b;
    // The end is exclusive and cut to the vector's size, so leaving it out means "to the last
    // vertex".
    const std::size_t stop = std::min(end, v.size());
    for (std::size_t i = begin; i < stop; ++i) b.Add(v[i].position);
    return b;
}

class UiLayersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Ownership passes to the static pointer, and TearDownTestSuite deletes the font after the
        // last test.
        font = Font::Load(Font::DefaultPath(), error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    // Half of the 1080 x 1920 layout in each direction, so a canvas unit is half a pixel in these
    // tests. The canvas member already exists when this runs, so it has to follow a size that
    // changes after its creation.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(1080, 1920); }

    RectTransform& Element(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        RectTransform& r = scene.CreateGameObject(name, &parent).AddComponent<RectTransform>();
        // Both anchors are the same point, so the size delta is the element's whole size and the
        // position is its offset from that point of the parent.
        r.SetAnchors(anchor, anchor);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        return r;
    }
    Image& ImageAt(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color = glm::vec4(1.0f)) {
        Image& image = Element(name, parent, anchor, position, size).gameObject().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    std::vector<ShapeVertex>& ScreenLayer() {
        // Without this, quads of an earlier build could be counted again. The reference returned
        // is to the fixture's own vector, so the next call changes what an earlier caller still
        // holds.
        vertices.clear();
        geometry.BuildScreenLayer(scene, font, vertices);
        return vertices;
    }

    static inline Font* font = nullptr;
    Scene scene;
    // Must stay below scene: members are initialised in the order they are declared, and this one
    // creates its object in that scene.
    Canvas& canvas = scene.CreateGameObject("Canvas").AddComponent<Canvas>();
    UiGeometry geometry;
    std::vector<ShapeVertex> vertices;
};

}  // namespace

TEST(ScreenToClipTest, PixelsFromTheBottomLeftCornerMapOntoTheWholeClipSquare) {
    const glm::mat4 m = ScreenPixelsToClip({540, 960});
    struct Case {
        glm::vec3 pixel;
        glm::vec2 ndc;
    };
    // Each axis is pixel / size * 2 - 1: x 135 of 540 gives 0.25 * 2 - 1 = -0.5, and y 720 of 960
    // gives 0.5. The case with z 5 shows that depth is flattened to 0.
    for (const Case c : {Case{{0, 0, 0}, {-1, -1}}, Case{{540, 960, 0}, {1, 1}}, Case{{270, 480, 0}, {0, 0}},
                         Case{{135, 720, 5}, {-0.5f, 0.5f}}, Case{{540, 0, 0}, {1, -1}}}) {
        const glm::vec4 clip = m * glm::vec4(c.pixel, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, c.ndc.x, 1e-6f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(clip.y / clip.w, c.ndc.y, 1e-6f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(clip.z, 0.0f, 1e-6f) << "a UI element's z never clips it";
    }
}

TEST_F(UiLayersTest, AnImageIsDrawnExactlyOverItsScreenRectOnAHalfSizeScreen) {
    Image& image = ImageAt("Panel", canvas.transform(), {1, 1}, {-40, -60}, {200, 100});
    // With the pivot in the top right corner, the position is that corner's offset from the
    // canvas's own: 1080 - 40 = 1040 and 1920 - 60 = 1860. The size then reaches left and down
    // from there.
    image.gameObject().GetComponent<RectTransform>()->SetPivot({1, 1});
    std::vector<ShapeVertex>& v = ScreenLayer();
    ASSERT_EQ(v.size(), 6u);
    const Rect rect = image.gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Bounds b = BoundsOf(v);
    EXPECT_NEAR(b.lo.x, rect.x, 1e-3f);
    EXPECT_NEAR(b.lo.y, rect.y, 1e-3f);
    EXPECT_NEAR(b.hi.x, rect.x + rect.width, 1e-3f);
    EXPECT_NEAR(b.hi.y, rect.y + rect.height, 1e-3f);
    // The reference layout's (840, 1760) − (1040, 1860) at half size.
    EXPECT_NEAR(b.lo.x, 420.0f, 1e-3f);
    EXPECT_NEAR(b.hi.y, 930.0f, 1e-3f);
    // The corner is at pixel (520, 930), so 20 px short of the right edge is 2 * 20 / 540 in clip
    // units, as the whole width spans 2.
    const glm::vec4 topRight = ScreenPixelsToClip({540, 960}) * glm::vec4(b.hi, 1.0f);
    EXPECT_NEAR(topRight.x, 1.0f - 2.0f * 20.0f / 540.0f, 1e-5f) << "20 px from the right edge";
    EXPECT_NEAR(topRight.y, 1.0f - 2.0f * 30.0f / 960.0f, 1e-5f) << "30 px from the top";
}

// A 1280 x 720 window keeps the game in a 540 x 720 column from x 370: a backdrop over the whole column (a panel's
// dimming) reaches over the scenery at both sides, in the column's pixels; anything smaller, or a text stretched
// over the column, stays where its rectangle is; in a portrait window the backdrop is just the column.
TEST_F(UiLayersTest, ABackdropOverTheWholeColumnCoversTheWholeWindow) {
    // Anchors at opposite corners with no size delta make the rectangle equal to the canvas's. The
    // object is returned so that the caller decides whether it carries an image or a text.
    auto stretched = [&](const char* name) -> GameObject& {
        RectTransform& r = scene.CreateGameObject(name, &canvas.transform()).AddComponent<RectTransform>();
        r.SetAnchors({0, 0}, {1, 1});
        r.SetSizeDelta({0, 0});
        return r.gameObject();
    };
    // The order of creation matters: siblings are drawn in turn, so the backdrop is vertices 0 to
    // 5, the panel 6 to 11 and the caption everything from 12 on.
    stretched("Backdrop").AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
    ImageAt("Panel", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {800, 600});
    Text& caption = stretched("Caption").AddComponent<Text>();
    caption.SetText("Victory!");
    struct Case {
        const char* window;
        int drawableWidth, drawableHeight, x, width, height;
        float left, right;
    };
    // Left and right are measured from the column's left edge: the window starts 370 px before it
    // and ends at 1280 - 370 = 910. In the portrait window the column is the window, so they are 0
    // and 540.
    const Case cases[] = {{"16 : 9", 1280, 720, 370, 540, 720, -370.0f, 910.0f},
                          {"portrait", 540, 960, 0, 540, 960, 0.0f, 540.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Screen::SetArea(c.drawableWidth, c.drawableHeight, c.x, 0, c.width, c.height);
        const std::vector<ShapeVertex>& v = ScreenLayer();
        // More than two quads means the caption has letters; otherwise its bounds below would be
        // an inside-out box.
        ASSERT_GT(v.size(), 12u);
        const Bounds backdrop = BoundsOf(v, 0, 6), panel = BoundsOf(v, 6, 12), text = BoundsOf(v, 12);
        EXPECT_NEAR(backdrop.lo.x, c.left, 1e-2f);
        EXPECT_NEAR(backdrop.hi.x, c.right, 1e-2f);
        EXPECT_NEAR(backdrop.lo.y, 0.0f, 1e-2f);
        EXPECT_NEAR(backdrop.hi.y, static_cast<float>(c.height), 1e-2f);
        // Asked for in each window, since the scale depends on the area and is not 0.5 by rule
        // here.
        const float scale = canvas.scaleFactor();
        EXPECT_NEAR(panel.hi.x - panel.lo.x, 800.0f * scale, 1e-2f) << "a panel keeps its size";
        EXPECT_GT(text.lo.x, 0.0f) << "letters stay inside the column";
        EXPECT_LT(text.hi.x, static_cast<float>(c.width));
    }
}

TEST_F(UiLayersTest, ShapesCarryWhatTheShaderCutsThemWith) {
    Image& rounded = ImageAt("Button", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
    rounded.SetCornerRadius(80.0f);
    Image& bar = ImageAt("Health", canvas.transform(), {0.5f, 0.5f}, {0, 300}, {400, 40});
    bar.SetFillAmount(0.25f);
    Image& circle = ImageAt("Dot", canvas.transform(), {0.5f, 0.5f}, {0, -300}, {200, 100});
    circle.SetShape(ImageShape::Circle);
    std::vector<ShapeVertex>& v = ScreenLayer();
    ASSERT_EQ(v.size(), 18u);
    // The shape holds half the width, half the height, the corner radius and the kind, in canvas
    // units and not pixels: 300 x 100 gives 150 and 50 although the screen is at half scale. The
    // radius of 80 is cut to 50.
    EXPECT_EQ(v[0].shape, glm::vec4(150, 50, 50, float(ShapeKind::RoundedRect))) << "radius clamped to half the height";
    EXPECT_EQ(v[6].fill.z, 0.25f);
    EXPECT_EQ(v[12].shape.w, float(ShapeKind::Circle));
    const Bounds dot = BoundsOf(v, 12, 18);
    // The element is 200 x 100, so the circle's diameter is the shorter side.
    EXPECT_NEAR(dot.hi.x - dot.lo.x, dot.hi.y - dot.lo.y, 1e-3f) << "the largest circle inside, not an ellipse";
    EXPECT_NEAR(dot.hi.y - dot.lo.y, 50.0f, 1e-3f) << "100 canvas units at half scale";
}

TEST_F(UiLayersTest, EveryIconTheScreensAskForIsDrawnAndAnUnknownOneStillShows) {
    // The engine's own icons the screens use, and one a program registers (the game registers its own so).
    RegisterIcon("flag", {IconBox({-0.3f, 0}, {0.04f, 0.45f}), IconTriangle({-0.26f, 0.45f}, {0.4f, 0.25f},
                                                                            {-0.26f, 0.05f})});
    for (const char* name : {"flag", "gear", "sound", "vibration", "hand", "swipe", "close"}) {
        vertices.clear();
        Image& icon = ImageAt(name, canvas.transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
        icon.SetIcon(name);
        EXPECT_GT(ScreenLayer().size(), 6u) << name << " is more than the stand-in circle";
        // Switched off before the next name, or this icon's vertices would lift the next count
        // over 6 even if that icon were missing.
        icon.gameObject().SetActive(false);
    }
    // The misspelling is intended: the name must stay one that no icon is registered under.
    ImageAt("Typo", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {100, 100}).SetIcon("gaer");
    const std::vector<ShapeVertex>& v = ScreenLayer();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].shape.w, float(ShapeKind::Circle)) << "a misspelt icon is a visible circle, not nothing";
}

TEST_F(UiLayersTest, HiddenTransparentAndEmptyElementsAddNothing) {
    ImageAt("Off", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().SetActive(false);
    ImageAt("Disabled", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}).SetEnabled(false);
    ImageAt("Invisible", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 1, 1, 0});
    ImageAt("Drained", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}).SetFillAmount(0.0f);
    RectTransform& group = Element("Hidden group", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    // This image is active and opaque itself; only its parent is switched off, so the state of the
    // ancestors has to count as well.
    ImageAt("Inside hidden group", group.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    group.gameObject().SetActive(false);
    // A new Text has no string set, so it has no letters to draw.
    Element("Blank label", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject().AddComponent<Text>();
    EXPECT_TRUE(ScreenLayer().empty());
}

TEST_F(UiLayersTest, HigherSortOrdersAndLaterSiblingsAreDrawnOnTop) {
    // The popup is created before the images of the base canvas, so only its sort order can put it
    // above them.
    Canvas& popup = scene.CreateGameObject("Popup").AddComponent<Canvas>();
    popup.SetSortOrder(5);
    ImageAt("Popup panel", popup.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, {0, 0, 1, 1});
    ImageAt("Back", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 0, 0, 1});
    RectTransform& front = Element("Front", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    front.gameObject().AddComponent<Image>().SetColor({0, 1, 0, 1});
    GameObject& nested = scene.CreateGameObject("Nested overlay", &front.transform());
    // This canvas sits inside Front and is created before Front's child, yet its sort order of 9
    // lifts its content out of that place and above the popup's 5.
    nested.AddComponent<Canvas>().SetSortOrder(9);
    ImageAt("Over everything", nested.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 1, 0, 1});
    ImageAt("Front's child", front.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}, {1, 0, 1, 1});
    std::vector<ShapeVertex>& v = ScreenLayer();
    ASSERT_EQ(v.size(), 30u);
    // Back, then Front, then Front's child from the base canvas, as an element's own image comes
    // before its children; then the popup, then the nested overlay.
    const glm::vec4 order[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i * 6].color, order[i]) << "quad " << i;
}

TEST_F(UiLayersTest, TextSitsInTheCornerOrMiddleItsAlignmentNames) {
    RectTransform& r = Element("Label", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {800, 400});
    Text& text = r.gameObject().AddComponent<Text>();
    text.SetText("Level 1");
    text.SetFontSize(60);
    // The 800 x 400 units become pixels from (70, 380) to (470, 580).
    const Rect rect = r.ScreenRect();  // 400 x 200 px around the screen's centre
    struct Case {
        TextAlignment alignment;
        glm::vec2 where;  // 0 left or bottom, 0.5 middle, 1 right or top
    };
    const Case cases[] = {{TextAlignment::UpperLeft, {0, 1}}, {TextAlignment::MiddleCenter, {0.5f, 0.5f}},
                          {TextAlignment::LowerRight, {1, 0}}, {TextAlignment::UpperCenter, {0.5f, 1}}};
    for (const Case& c : cases) {
        text.SetAlignment(c.alignment);
        const Bounds ink = BoundsOf(ScreenLayer());
        // ScreenLayer filled this same vector on the line above, so this checks that the bounds
        // come from real letters.
        ASSERT_FALSE(vertices.empty());
        const glm::vec2 centre = (glm::vec2(ink.lo) + glm::vec2(ink.hi)) * 0.5f;
        const glm::vec2 size = glm::vec2(ink.hi - ink.lo);
        // The ink's centre, measured from the rect's corner, lies where the alignment puts the block.
        const glm::vec2 expected = rect.min() + size * 0.5f + (rect.size() - size) * c.where;
        // Ink of 100 x 30 in the upper left would have its centre at 70 + 50 = 120 and 380 + 15 +
        // 170 = 565. The 8 px of slack are there because the quads' bounds are not exactly the
        // laid-out block: they carry a margin, and the line also has room for ascent and descent.
        EXPECT_NEAR(centre.x, expected.x, 8.0f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(centre.y, expected.y, 8.0f) << static_cast<int>(c.alignment);
        EXPECT_GE(ink.lo.x, rect.x - 4.0f);
        EXPECT_LE(ink.hi.y, rect.y + rect.height + 4.0f);
    }
}

TEST_F(UiLayersTest, AWorldCanvasTurnsSquarelyToTheCameraWhateverItsOwnRotation) {
    GameObject& cameraObject = scene.CreateGameObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition({0, 5, -10});
    cameraObject.transform().LookAt({0, 0, 0});

    GameObject& bar = scene.CreateGameObject("Health bar");
    Canvas& world = bar.AddComponent<Canvas>();
    world.SetRenderMode(CanvasRenderMode::WorldSpace);  // first: a screen canvas places itself on the screen
    world.SetWorldSize({100, 20});
    bar.transform().SetPosition({1, 2, 3});
    bar.transform().SetLocalEulerAngles({0, 70, 0});  // the archer it rides on has turned away
    bar.transform().SetLocalScale(glm::vec3(0.01f));
    ImageAt("Fill", bar.transform(), {0.5f, 0.5f}, {0, 0}, {100, 20});

    geometry.BuildWorldLayer(scene, camera, font, vertices);
    ASSERT_EQ(vertices.size(), 6u);
    const glm::vec3 forward = cameraObject.transform().forward();
    const glm::vec3 right = cameraObject.transform().right();
    // Every corner's offset from the bar's position has no part along the view direction, so the
    // quad lies in the plane through the bar that faces the camera, despite the bar's turn of 70
    // degrees.
    for (const ShapeVertex& v : vertices)
        EXPECT_NEAR(glm::dot(v.position - glm::vec3(1, 2, 3), forward), 0.0f, 1e-4f) << "flat to the screen";
    const Bounds b = BoundsOf(vertices);
    // The camera is tilted down but not turned sideways, so its right is the world's x axis and
    // the box's diagonal projects onto it as the plain width. With a camera turned about y, the
    // box's depth would mix into this number.
    EXPECT_NEAR(glm::dot(b.hi - b.lo, right), 1.0f, 1e-3f) << "100 canvas units at 0.01 is one metre across";
}

TEST_F(UiLayersTest, ALabelFacesAlongItsForwardOrTheCameraAndCentresItsCapitalsOnItsOrigin) {
    GameObject& cameraObject = scene.CreateGameObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    cameraObject.transform().SetPosition({0, 0, -10});

    GameObject& labelObject = scene.CreateGameObject("Rank");
    labelObject.transform().SetPosition({0, 1, 0});
    labelObject.transform().SetLocalEulerAngles({0, 90, 0});  // its forward is +x
    TextMesh& label = labelObject.AddComponent<TextMesh>();
    label.text = "H";
    label.characterSize = 0.5f;

    geometry.BuildWorldLayer(scene, camera, font, vertices);
    ASSERT_EQ(vertices.size(), 6u);
    Bounds along = BoundsOf(vertices);
    // The label's forward is +x, so all its vertices share one x and its width runs along z.
    EXPECT_NEAR(along.hi.x - along.lo.x, 0.0f, 1e-4f) << "the text lies in the plane across its forward";
    EXPECT_NEAR((along.lo.y + along.hi.y) * 0.5f, 1.0f, 0.02f) << "capital's middle on the origin";
    EXPECT_NEAR((along.lo.z + along.hi.z) * 0.5f, 0.0f, 0.05f) << "centred by anchorX 0.5";

    label.faceCamera = true;
    // BuildWorldLayer is called directly here, without ScreenLayer's clearing, so the quad of the
    // previous build is removed first.
    vertices.clear();
    geometry.BuildWorldLayer(scene, camera, font, vertices);
    const Bounds facing = BoundsOf(vertices);
    EXPECT_NEAR(facing.hi.z - facing.lo.z, 0.0f, 1e-4f) << "a billboard lies flat to a camera looking along +z";
    // Before, the label had no extent in x; a real width now shows that it has turned and is not
    // seen edge-on.
    EXPECT_GT(facing.hi.x - facing.lo.x, 0.2f);

    label.anchorX = 0.0f;
    vertices.clear();
    geometry.BuildWorldLayer(scene, camera, font, vertices);
    // Centred, a letter more than 0.2 wide would begin left of about -0.1. The small allowance
    // below 0 is for the margin around the letter.
    EXPECT_GT(BoundsOf(vertices).lo.x, -0.05f) << "anchor 0 starts the text at the origin";
}

TEST_F(UiLayersTest, TheWorldLayerIsOrderedFarToNearAndSkipsWhatIsBehindTheCamera) {
    GameObject& cameraObject = scene.CreateGameObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    // The depths are deliberately out of order, so neither the order of creation nor its reverse
    // passes. The camera stays at the origin looking along +z, which puts the label at -3 behind
    // it.
    for (const float z : {5.0f, 20.0f, -3.0f, 10.0f}) {
        GameObject& o = scene.CreateGameObject("Label");
        o.transform().SetPosition({0, 0, z});
        TextMesh& label = o.AddComponent<TextMesh>();
        label.text.assign(1, 'I');  // not = "I": GCC 12 reports a false memcpy overlap (-Wrestrict) for that
    }
    geometry.BuildWorldLayer(scene, camera, font, vertices);
    ASSERT_EQ(vertices.size(), 18u) << "the label behind the camera is left out";
    // An unturned label lies flat across z, so the first vertex of each quad gives the depth of
    // the whole label. Far ones come first so that nearer ones are drawn over them.
    EXPECT_NEAR(vertices[0].position.z, 20.0f, 1e-4f);
    EXPECT_NEAR(vertices[6].position.z, 10.0f, 1e-4f);
    EXPECT_NEAR(vertices[12].position.z, 5.0f, 1e-4f);
}
