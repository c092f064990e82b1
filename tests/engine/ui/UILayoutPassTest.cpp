// When the UISystem lays a screen canvas out again: after every kind of change that can move a rectangle, with the
// rectangles a full layout gives, and never for changes that move none (elsewhere in the scene, a text, a tween).
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A canvas with a 400 × 400 panel in its bottom-left corner, a plain group inside it and a 10 × 10 badge pinned
/// to the panel's top-right corner through the group; a second rectangle beside it, and a rectangle outside any
/// canvas.
struct UiTree {
    UiTree() {
        Screen::SetSize(1080, 1920);
        panel = &AddRect("Panel", canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {400, 400});
        group = &scene.CreateGameObject("Group", &panel->transform()).transform();
        badge = &AddRect("Badge", *group, {1, 1}, {1, 1}, {1, 1}, {10, 10});
        other = &AddRect("Other", canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100});
        other->SetAnchoredPosition({500, 500});
        loose = &AddRect("Loose", scene.CreateGameObject("World").transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10});
        text = &panel->gameObject().AddComponent<Text>();
        scene.Step(kFrame);
    }
    ~UiTree() { Screen::SetSize(1080, 1920); }

    RectTransform& AddRect(const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 pivot, glm::vec2 size) {
        RectTransform& r = scene.CreateGameObject(name, &parent).AddComponent<RectTransform>();
        r.SetAnchors(anchorMin, anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition({0, 0});
        return r;
    }

    /// World positions (screen pixels) of every rectangle below the canvas, active or not.
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        Collect(canvas.transform(), [&](RectTransform& r) { out.push_back(r.transform().position()); });
        return out;
    }
    /// What a full layout of everything below the canvas gives: each rectangle laid out afresh.
    std::vector<glm::vec3> FullLayoutPositions() const {
        Collect(canvas.transform(), [](RectTransform& r) { r.Layout(); });
        return Positions();
    }
    static void Collect(const Transform& t, const std::function<void(RectTransform&)>& visit) {
        if (RectTransform* r = t.gameObject().GetComponent<RectTransform>()) visit(*r);
        for (const Transform* child : t.children()) Collect(*child, visit);
    }

    glm::vec2 BadgeCorner() const { return glm::vec2(badge->transform().position()); }

    Scene scene;
    UISystem& ui = scene.CreateGameObject("UI").AddComponent<UISystem>();
    Canvas& canvas = scene.CreateGameObject("Canvas").AddComponent<Canvas>();
    RectTransform* panel = nullptr;
    Transform* group = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* other = nullptr;
    RectTransform* loose = nullptr;
    Text* text = nullptr;
};

struct ChangeCase {
    const char* name;
    std::function<void(UiTree&)> before;  // run, and a frame stepped, before the change
    std::function<void(UiTree&)> change;  // may step frames of its own
    glm::vec2 badgeCorner;                // where the badge's top-right corner is afterwards
};

TEST(UILayoutPass, EveryKindOfChangeLaysOutAgainAndGivesTheRectanglesOfAFullLayout) {
    const auto none = [](UiTree&) {};
    const ChangeCase cases[] = {
        {"the parent's size", none, [](UiTree& f) { f.panel->SetSizeDelta({600, 300}); }, {600, 300}},
        {"the parent's anchors", none,
         [](UiTree& f) { f.panel->SetAnchors({0, 0}, {0.5f, 0}); }, {940, 400}},
        {"the parent's pivot", none, [](UiTree& f) { f.panel->SetPivot({1, 1}); }, {0, 0}},
        {"the screen size", none, [](UiTree&) { Screen::SetSize(540, 960); }, {200, 200}},
        {"the canvas's match on a tall screen", [](UiTree&) { Screen::SetSize(1080, 2400); },
         [](UiTree& f) { f.canvas.SetMatchWidthOrHeight(1.0f); }, {500, 500}},
        {"shown after its parent changed while hidden",
         [](UiTree& f) { f.badge->gameObject().SetActive(false); },
         [](UiTree& f) {
             f.panel->SetSizeDelta({200, 200});
             f.scene.Step(kFrame);
             f.badge->gameObject().SetActive(true);
         },
         {200, 200}},
        {"its group shown after the parent changed while hidden",
         [](UiTree& f) { f.group->gameObject().SetActive(false); },
         [](UiTree& f) {
             f.panel->SetSizeDelta({200, 200});
             f.scene.Step(kFrame);
             f.group->gameObject().SetActive(true);
         },
         {200, 200}},
        {"its rectangle enabled after the parent changed while it was disabled",
         [](UiTree& f) { f.badge->SetEnabled(false); },
         [](UiTree& f) {
             f.panel->SetSizeDelta({200, 200});
             f.scene.Step(kFrame);
             f.badge->SetEnabled(true);
         },
         {200, 200}},
        {"moved into another rectangle", none,
         [](UiTree& f) { f.badge->transform().SetParent(&f.other->transform(), false); }, {600, 600}},
        {"moved under the plain group of another parent", none,
         [](UiTree& f) {
             Transform& g = f.scene.CreateGameObject("OtherGroup", &f.other->transform()).transform();
             f.scene.Step(kFrame);
             f.badge->transform().SetParent(&g, false);
         },
         {600, 600}},
        {"moved in from outside the canvas, where it was laid out in another frame", none,
         [](UiTree& f) {
             f.badge->transform().SetParent(&f.loose->transform(), false);
             f.badge->ScreenRect();  // reading its rectangle lays it out in the 10 x 10 one it is in now
             f.scene.Step(kFrame);
             f.badge->transform().SetParent(f.group, false);
         },
         {400, 400}},
        // 100 x 100 by default, centred on the panel: its top-right corner is at (250, 250).
        {"a rectangle added to the plain group it is laid out through", none,
         [](UiTree& f) { f.group->gameObject().AddComponent<RectTransform>(); }, {250, 250}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiTree f;
        c.before(f);
        f.scene.Step(kFrame);
        const uint64_t passes = f.ui.layoutPasses();
        c.change(f);
        f.scene.Step(kFrame);

        EXPECT_GT(f.ui.layoutPasses(), passes);
        EXPECT_NEAR(glm::distance(f.BadgeCorner(), c.badgeCorner), 0.0f, 0.01f);
        const std::vector<glm::vec3> laidOut = f.Positions();
        EXPECT_EQ(laidOut, f.FullLayoutPositions()) << "a rectangle was left where an older layout put it";
    }
}

TEST(UILayoutPass, ChangesThatMoveNoRectangleLayNothingOut) {
    UiTree f;
    Scene& scene = f.scene;
    UISystem& ui = f.ui;
    RectTransform* badge = f.badge;
    RectTransform* other = f.other;
    const std::vector<glm::vec3> before = f.Positions();
    const uint64_t passes = ui.layoutPasses();
    const uint32_t badgeVersion = badge->transform().worldVersion();

    scene.Step(kFrame);  // nothing at all
    GameObject& arrow = scene.CreateGameObject("Arrow");  // the scene outside the canvas comes and goes
    scene.Step(kFrame);
    arrow.transform().SetParent(&f.loose->transform());
    f.loose->gameObject().SetActive(false);
    scene.Step(kFrame);
    scene.DestroyImmediate(arrow);
    scene.Step(kFrame);
    f.text->SetText("-25");  // a text sizes no rectangle (who fits a rectangle to its text sets its size)
    f.text->SetFontSize(76.0f);
    f.panel->SetSizeDelta(f.panel->sizeDelta());  // the same size again
    scene.Step(kFrame);

    EXPECT_EQ(ui.layoutPasses(), passes);
    EXPECT_FALSE(f.canvas.layoutDirty());
    EXPECT_EQ(badge->transform().worldVersion(), badgeVersion) << "an idle UI leaves every transform alone";
    EXPECT_EQ(f.Positions(), before);

    // A tween moving an element moves its transform, not the layout: the frames it runs in lay nothing out.
    TweenManager::Of(scene).LocalMove(other->transform(), other->transform().localPosition() + glm::vec3(30, 0, 0),
                                      0.1f);
    for (int i = 0; i < 10; ++i) scene.Step(kFrame);
    EXPECT_EQ(ui.layoutPasses(), passes);
    EXPECT_NEAR(other->anchoredPosition().x, 530.0f, 0.01f);
}

TEST(UILayoutPass, AChangeLaysOutOnlyTheCanvasItIsIn) {
    UiTree f;
    Canvas& second = f.scene.CreateGameObject("Popup").AddComponent<Canvas>();
    RectTransform& card = f.AddRect("Card", second.transform(), {0, 0}, {0, 0}, {0, 0}, {50, 50});
    f.scene.Step(kFrame);
    const uint64_t passes = f.ui.layoutPasses();

    card.SetSizeDelta({80, 80});
    EXPECT_TRUE(second.layoutDirty());
    EXPECT_FALSE(f.canvas.layoutDirty());
    f.scene.Step(kFrame);
    EXPECT_EQ(f.ui.layoutPasses(), passes + 1);
    EXPECT_FALSE(second.layoutDirty());
}

}  // namespace
