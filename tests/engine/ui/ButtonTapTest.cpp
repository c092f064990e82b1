// Taps on UI buttons from the raw pointer: one call per tap, only on what is shown, the topmost button first; the
// pressed look while a finger rests on a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Googletest builds a new fixture for each test, so every test starts with its own scene, UI
// system and empty canvas. Screen and Pointer are reached through static calls and outlive the
// fixture, which is why SetUp sets them again each time and TearDown resets the pointer.
class ButtonTapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests pass the same numbers as button centres and as pointer positions, for example
        // (540, 300) for both. That holds only while one screen pixel equals one layout unit, so
        // changing this size means rechecking every coordinate below.
        Screen::SetSize(1080, 1920);
        Pointer::Reset();
    }
    void TearDown() override { Pointer::Reset(); }

    /// A 200 x 100 button centred at a point of the reference layout, with an image, counting its taps.
    Button& AddButton(const char* name, Transform& parent, glm::vec2 centre, int& taps) {
        GameObject& o = scene.CreateGameObject(name, &parent);
        RectTransform& r = o.AddComponent<RectTransform>();
        // With both anchors on the parent's (0, 0) corner, the size delta is the whole size and
        // the anchored position counts from that corner. For a button inside another button, the
        // centre is therefore relative to the outer one's corner, not to the screen.
        r.SetAnchors({0, 0}, {0, 0});
        r.SetSizeDelta({200, 100});
        r.SetAnchoredPosition(centre);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The handler keeps a reference to the caller's counter, so that counter has to live as
        // long as the button can still be tapped.
        b.onClick = [&taps] { ++taps; };
        return b;
    }
    Canvas& AddCanvas(const char* name, int sortOrder) {
        Canvas& c = scene.CreateGameObject(name).AddComponent<Canvas>();
        c.SetSortOrder(sortOrder);
        return c;
    }
    // The pointer is fed before the step, so the UI system handles this frame's finger position
    // and not the previous one.
    void Frame(bool pressed, glm::vec2 at) {
        Pointer::Feed(pressed, at);
        scene.Step(kFrame);
    }
    // Press and release take a frame each, because a tap is recognised from the change between
    // frames. The pointer ends up released, so calls can follow one another directly.
    void Tap(glm::vec2 at) {
        Frame(true, at);
        Frame(false, at);
    }

    // Members are initialised in declaration order, and the two references below are made from the
    // scene, so it must stay first.
    Scene scene;
    UISystem& ui = scene.CreateGameObject("EventSystem").AddComponent<UISystem>();
    Canvas& canvas = AddCanvas("Canvas", 0);
};

TEST_F(ButtonTapsTest, PressAndReleaseOverAButtonCallsItsHandlerExactlyOnce) {
    int taps = 0;
    AddButton("StartButton", canvas.transform(), {540, 300}, taps);

    Frame(true, {540, 300});
    EXPECT_EQ(taps, 0) << "a press alone is not a tap";
    // The finger moves by (20, 10) but stays inside x 440 to 640 and y 250 to 350, so the press
    // survives small movement and long holding.
    Frame(true, {560, 310});
    Frame(true, {560, 310});
    Frame(false, {560, 310});
    EXPECT_EQ(taps, 1);
    Frame(false, {560, 310});
    Frame(false, {560, 310});
    EXPECT_EQ(taps, 1) << "the release counts once";

    Tap({540, 300});
    EXPECT_EQ(taps, 2);
}

// The buttons span x 200 to 400 and x 680 to 880, so the finger is clearly on one or the other. A
// tap needs both ends on the same button.
TEST_F(ButtonTapsTest, PressOnOneButtonAndReleaseOnAnotherCallsNeither) {
    int left = 0, right = 0;
    AddButton("BuyArcherButton", canvas.transform(), {300, 300}, left);
    AddButton("BuyTrampolineButton", canvas.transform(), {780, 300}, right);

    Frame(true, {300, 300});
    Frame(true, {780, 300});
    Frame(false, {780, 300});
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);

    // A press that starts outside every button and ends on one is no tap either.
    Frame(true, {540, 1000});
    Frame(false, {780, 300});
    EXPECT_EQ(right, 0);
}

// The tap hook (the click sound) hears each tap once, before the button's handler, and nothing that is no tap.
TEST_F(ButtonTapsTest, TheTapHookHearsEveryTapBeforeItsHandler) {
    // Hook and handler append to one string, so a single comparison at the end checks order, count
    // and the absence of any other call.
    std::string heard;
    int taps = 0;
    Button& buy = AddButton("BuyArcherButton", canvas.transform(), {300, 300}, taps);
    // Replaces the counting handler that AddButton installed.
    buy.onClick = [&] { heard += "handler "; };
    int other = 0;
    AddButton("BuyTrampolineButton", canvas.transform(), {780, 300}, other).SetInteractable(false);
    ui.onTap = [&](Button& b) { heard += b.gameObject().name() + " "; };

    Tap({300, 300});
    Tap({780, 300});               // not interactable
    Frame(true, {300, 300});
    Frame(false, {780, 300});      // pressed on one, released on another
    Tap({540, 1000});              // on no button
    EXPECT_EQ(heard, "BuyArcherButton handler ");
}

TEST_F(ButtonTapsTest, HiddenOrDisabledButtonCannotBeTapped) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the button and its panel as arguments.
        void (*hide)(Button& button, GameObject& panel);
    };
    const Case cases[] = {
        {"its object inactive", [](Button& b, GameObject&) { b.gameObject().SetActive(false); }},
        {"its panel inactive", [](Button&, GameObject& panel) { panel.SetActive(false); }},
        {"the Button component disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }},
        {"not interactable", [](Button& b, GameObject&) { b.SetInteractable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject& panel = scene.CreateGameObject("WinPanel", &canvas.transform());
        int taps = 0;
        Button& button = AddButton("ContinueButton", panel.transform(), {540, 900}, taps);
        c.hide(button, panel);
        Tap({540, 900});
        EXPECT_EQ(taps, 0);
        // The handler refers to this pass's own counter, so the button must be gone before the
        // counter goes out of scope and the next case starts.
        scene.DestroyImmediate(panel);
    }
}

TEST_F(ButtonTapsTest, ButtonHiddenBetweenPressAndReleaseIsNotTapped) {
    int taps = 0;
    Button& button = AddButton("StartButton", canvas.transform(), {540, 300}, taps);
    Frame(true, {540, 300});
    button.gameObject().SetActive(false);
    Frame(false, {540, 300});
    // Showing the button again under a finger already lifted must not complete the old press:
    // hiding it has dropped that press for good.
    button.gameObject().SetActive(true);
    Frame(false, {540, 300});
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTapsTest, TopmostOfOverlappingButtonsTakesTheTap) {
    int a = 0, b = 0;

    {
        SCOPED_TRACE("later sibling over earlier sibling");
        Button& first = AddButton("First", canvas.transform(), {540, 960}, a);
        Button& second = AddButton("Second", canvas.transform(), {580, 980}, b);
        // First covers x 440 to 640, y 910 to 1010 and Second covers x 480 to 680, y 930 to 1030,
        // so (560, 970) lies in both and only sibling order decides.
        EXPECT_EQ(ui.ButtonAt({560, 970}), &second);
        second.transform().SetAsFirstSibling();
        EXPECT_EQ(ui.ButtonAt({560, 970}), &first);
        Tap({560, 970});
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 0);
        scene.DestroyImmediate(first.gameObject());
        scene.DestroyImmediate(second.gameObject());
    }
    {
        SCOPED_TRACE("child over its parent");
        Button& parent = AddButton("Parent", canvas.transform(), {540, 960}, a);
        // The parent's corner is at (440, 910), so the child's centre is (590, 985) and it covers
        // x 490 to 690, y 935 to 1035. That contains (540, 960) but not (450, 920), which only the
        // parent covers.
        Button& child = AddButton("Child", parent.transform(), {150, 75}, b);
        EXPECT_EQ(ui.ButtonAt({540, 960}), &child);
        EXPECT_EQ(ui.ButtonAt({450, 920}), &parent);
        scene.DestroyImmediate(parent.gameObject());
    }
    {
        SCOPED_TRACE("higher canvas sort order over a canvas made later");
        Canvas& popup = AddCanvas("Popup", 5);
        Canvas& hud = AddCanvas("Hud", 1);
        Button& onPopup = AddButton("OnPopup", popup.transform(), {540, 960}, a);
        Button& onHud = AddButton("OnHud", hud.transform(), {540, 960}, b);
        EXPECT_EQ(ui.ButtonAt({540, 960}), &onPopup);
        // Popup drops from 5 to 0, below Hud's 1, and the very next query has to see it without a
        // frame in between.
        popup.SetSortOrder(0);
        EXPECT_EQ(ui.ButtonAt({540, 960}), &onHud);
    }
}

TEST_F(ButtonTapsTest, ImageAboveAButtonBlocksItButALabelAboveDoesNot) {
    int taps = 0;
    AddButton("SettingsButton", canvas.transform(), {540, 960}, taps);
    GameObject& labelObject = scene.CreateGameObject("CoinTextMesh", &canvas.transform());
    labelObject.AddComponent<RectTransform>().SetSizeDelta({300, 300});
    labelObject.AddComponent<Text>().SetText("120");
    Tap({540, 960});
    EXPECT_EQ(taps, 1) << "a label drawn over the button is no raycast target";
    EXPECT_TRUE(ui.IsOverUI({540, 960}));

    GameObject& overlay = scene.CreateGameObject("SettingsPanel", &canvas.transform());
    RectTransform& cover = overlay.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the panel over its whole parent,
    // so its image covers the button wherever that sits.
    cover.SetAnchors({0, 0}, {1, 1});
    cover.SetSizeDelta({0, 0});
    Image& dim = overlay.AddComponent<Image>();
    Tap({540, 960});
    EXPECT_EQ(taps, 1) << "the panel's image covers the button";
    EXPECT_EQ(ui.ButtonAt({540, 960}), nullptr);

    dim.SetRaycastTarget(false);
    Tap({540, 960});
    EXPECT_EQ(taps, 2);
}

TEST_F(ButtonTapsTest, HandlerThatHidesItsOwnPanelRunsOnce) {
    // The start button hides the main menu it sits on, inside its own handler.
    GameObject& menu = scene.CreateGameObject("MainMenuPanel", &canvas.transform());
    int taps = 0;
    Button& start = AddButton("StartButton", menu.transform(), {540, 300}, taps);
    start.onClick = [&] {
        ++taps;
        // The button goes inactive while its own handler is still running inside the release
        // frame, so the system has to cope with that change in the middle of a call.
        menu.SetActive(false);
    };
    Tap({540, 300});
    Tap({540, 300});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(ui.IsOverUI({540, 300}));
}

}  // namespace

namespace {

/// One frame of a finger's path over a 200 x 100 button centred at (540, 300), and the look expected after it.
struct Touch {
    bool held;
    glm::vec2 at;
    bool pressedLook;
};

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The tap count is the total after the last frame.
struct PressPath {
    const char* name;
    std::vector<Touch> frames;
    int taps;
};

// Googletest finds this by argument lookup and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const PressPath& c, std::ostream* os) { *os << c.name; }

class PressedLookTest : public ButtonTapsTest, public ::testing::WithParamInterface<PressPath> {};

TEST_P(PressedLookTest, ButtonLooksPressedOnlyWhileTheFingerRestsOnIt) {
    int taps = 0;
    Button& button = AddButton("StartButton", canvas.transform(), {540, 300}, taps);
    GameObject& shade = scene.CreateGameObject("PressedShade", &button.transform());
    shade.SetActive(false);
    button.SetPressedShade(&shade);
    // Read before the first press, so it is the resting scale that every later frame is measured
    // against.
    const glm::vec3 rest = button.transform().localScale();

    int frame = 0;
    for (const Touch& t : GetParam().frames) {
        Frame(t.held, t.at);
        SCOPED_TRACE("frame " + std::to_string(frame++));
        // In the corner case the finger is 99 units from the centre of a half-width of 100. Hit
        // testing against the shrunken shape would lose the finger at any scale below 0.99, and
        // the look would flicker during a hold.
        EXPECT_EQ(button.pressed(), t.pressedLook);
        EXPECT_EQ(ui.PressedButton(), t.pressedLook ? &button : nullptr);
        EXPECT_EQ(shade.activeSelf(), t.pressedLook);
        // The comparison is exact, so a release has to restore the very same scale; a value
        // multiplied back with a rounding error would fail.
        EXPECT_EQ(button.transform().localScale(), t.pressedLook ? rest * Button::kPressedScale : rest);
    }
    EXPECT_EQ(taps, GetParam().taps);
}

// The button spans x 440 … 640 and y 250 … 350; (441, 251) is inside its corner but outside it once it shrinks.
INSTANTIATE_TEST_SUITE_P(
    Press, PressedLookTest,
    ::testing::Values(
        PressPath{"PressHoldRelease",
                  {{true, {540, 300}, true}, {true, {550, 305}, true}, {false, {550, 305}, false}},
                  1},
        PressPath{"FingerLeavesAndComesBack",
                  {{true, {540, 300}, true},
                   {true, {700, 300}, false},
                   {true, {540, 300}, true},
                   {false, {540, 300}, false}},
                  1},
        PressPath{"ReleasedOutside",
                  {{true, {540, 300}, true}, {true, {540, 600}, false}, {false, {540, 600}, false}},
                  0},
        PressPath{"PressAtTheCornerStaysPressedAndTaps",
                  {{true, {441, 251}, true}, {true, {441, 251}, true}, {false, {441, 251}, false}},
                  1},
        PressPath{"PressBesideItPressesNothing",
                  {{true, {700, 300}, false}, {true, {540, 300}, false}, {false, {540, 300}, false}},
                  0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ButtonTapsTest, HidingAHeldButtonGivesItsRestingLookBack) {
    int taps = 0;
    Button& button = AddButton("BuyArcherButton", canvas.transform(), {540, 300}, taps);
    GameObject& card = scene.CreateGameObject("Card", &canvas.transform());
    // A resting scale other than 1 shows that the button restores the target's own scale and does
    // not simply set it to one.
    card.transform().SetLocalScale(glm::vec3(2.0f));
    button.SetPressTarget(&card);

    Frame(true, {540, 300});
    ASSERT_TRUE(button.pressed());
    EXPECT_EQ(card.transform().localScale(), glm::vec3(2.0f * Button::kPressedScale)) << "the press target shrinks";
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f)) << "not the button itself";

    button.gameObject().SetActive(false);
    // No frame runs between hiding and these checks, so hiding itself must end the press and
    // restore the card.
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(card.transform().localScale(), glm::vec3(2.0f));
    // The finger is still down where the button was, and that must neither revive the press nor
    // lead to a tap on release.
    Frame(true, {540, 300});
    EXPECT_EQ(ui.PressedButton(), nullptr);
    Frame(false, {540, 300});
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTapsTest, ButtonThatShowsNoPressKeepsItsLookButStillTaps) {
    int taps = 0;
    Button& backdrop = AddButton("Backdrop", canvas.transform(), {540, 300}, taps);
    // Turns off only the look: the press is still tracked, so pressed() is true while the scale
    // stays at 1.
    backdrop.SetShowsPress(false);
    Frame(true, {540, 300});
    EXPECT_TRUE(backdrop.pressed());
    EXPECT_EQ(backdrop.transform().localScale(), glm::vec3(1.0f));
    Frame(false, {540, 300});
    EXPECT_EQ(taps, 1);
}

}  // namespace
