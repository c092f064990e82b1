// What the phone screen shows: the screen canvas as built for the game (names, first state, every button bound and
// tapped with the pointer, a layout that fits portrait phones of several shapes) and the level's camera rigs (each
// camera frames what its phase is about).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/SharedData.h"
#include "content/art/GameIcons.h"
#include "content/level/CameraRigBuilder.h"
#include "content/level/ThemeBuilder.h"
#include "content/screens/ScreenBuilder.h"
#include "content/screens/ScreenStyle.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Icons.h"
#include "engine/render/TextLayout.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/Pooling.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SettingSwitch.h"
#include "game/presentation/SettingsManager.h"
#include "game/presentation/UIManager.h"

namespace {

using Strings = std::vector<std::string>;

/// Logs the level cycle's and the shop's raises.
class CycleLog : public engine::Component {
public:
    // The list belongs to the fixture and is only borrowed here, so a test can read and clear it
    // while the component stays in the scene.
    explicit CycleLog(Strings* log) : log_(log) {}
    void OnEnable() override {
        BusSystem::OnNewLevelStart.Add(this, &CycleLog::NewLevelStart);
        BusSystem::OnNewLevelLoad.Add(this, &CycleLog::NewLevelLoad);
        BusSystem::OnBuyArcher.Add(this, &CycleLog::BuyArcher);
        BusSystem::OnBuyTrampoline.Add(this, &CycleLog::BuyTrampoline);
    }
    // Every Add in OnEnable has its Remove here. The bus outlives the scene, and a handler left
    // behind would be called on a destroyed component.
    void OnDisable() override {
        BusSystem::OnNewLevelStart.Remove(this, &CycleLog::NewLevelStart);
        BusSystem::OnNewLevelLoad.Remove(this, &CycleLog::NewLevelLoad);
        BusSystem::OnBuyArcher.Remove(this, &CycleLog::BuyArcher);
        BusSystem::OnBuyTrampoline.Remove(this, &CycleLog::BuyTrampoline);
    }

private:
    void NewLevelStart() { log_->push_back("NewLevelStart"); }
    void NewLevelLoad() { log_->push_back("NewLevelLoad"); }
    void BuyArcher() { log_->push_back("BuyArcher"); }
    void BuyTrampoline() { log_->push_back("BuyTrampoline"); }
    Strings* log_;
};

// A prefab for the pools that makes a bare object, as the screens need items to exist and be
// counted but not to fight.
engine::Template Plain() {
    return [](engine::Scene& scene) -> engine::GameObject& { return scene.CreateGameObject("Pooled"); };
}

// The rectangle in screen pixels as it is now, including any shrinking while pressed. The
// component's object must carry a RectTransform, as the lookup is used unchecked.
engine::Rect RectOf(const engine::Component& c) {
    return c.gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
}

/// The screen canvas under a persistent root with the game manager and the pools it talks to, on first-start
/// values; the pointer drives it.
class ScreensTest : public flowtest::SceneTest {
protected:
    // With both shop levels at 1, these values make the first archer cost 10 and the first
    // trampoline 50, which the price and purchase tests expect. They are set before Open because
    // the canvas is built from them.
    void SetUp() override {
        SceneTest::SetUp();
        GameIcons::Register();  // as the game session does
        engine::Screen::SetSize(1080, 1920);
        engine::Pointer::Reset();
        engine::Haptics::ResetForTests();
        shared.ArcherLevel.Value = 1;
        shared.TrampolineLevel.Value = 1;
        shared.TrampolineAmount.Value = 3;
        shared.Prices = Economy{{0, 10}, {30, 20}, {10, 20}, {0, 10}};
    }
    // Layout tests change the screen size and taps change the pointer. Both are global, so they
    // are put back for whichever test runs next.
    void TearDown() override {
        SceneTest::TearDown();
        engine::Screen::SetSize(1080, 1920);
        engine::Pointer::Reset();
    }

    // Builds everything under one persistent root, runs one frame so that the layout and the first
    // prices are in place, and then clears the log. Tests therefore see only the raises they cause
    // themselves. Anything put into `shared` before this call shows in the first frame.
    void Open() {
        Build("Persistent", [&](engine::Scene& s, engine::Transform& root) {
            pools = &s.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) {
                pool->Prefab = Plain();
                // Nothing is made in advance, so a pool holds only what a test or the shop takes
                // from it.
                pool->PreloadAmount = 0;
            }
            // The manager gets the address of the same balance the screens are built on, so a
            // purchase and the coin text work on one number.
            s.CreateGameObject("GameManager", &root).AddComponent<GameManager>().Coin = &shared.Coin;
            screens = BuildScreens(s, &root, shared);
            s.CreateGameObject("Log", &root).AddComponent<CycleLog>(&log);
        });
        Idle(1);
        log.clear();
    }

    /// Frames without pointer input.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Pointer::Hold();
            scene->Step(flowtest::kFrame);
        }
    }

    /// A press and a release at a screen pixel, one frame each.
    void TapAt(glm::vec2 pixel) {
        // Press and release take a frame each, because the UI has to see the pointer down in one
        // step and up in the next to count a tap.
        engine::Pointer::Feed(true, pixel);
        scene->Step(flowtest::kFrame);
        engine::Pointer::Feed(false, pixel);
        scene->Step(flowtest::kFrame);
    }

    void Tap(const engine::Component& button) {
        // A failed ASSERT leaves this helper and not the calling test: the tap is skipped, the
        // failure is recorded and the test carries on.
        ASSERT_TRUE(button.gameObject().activeInHierarchy()) << button.gameObject().name() << " is hidden";
        TapAt(RectOf(button).center());
    }

    SharedData shared;
    ScreenObjects screens;
    Strings log;
    Pooling* pools = nullptr;
};

// Each lookup must find something, and the object found must carry the same name, so code that
// asks by name and code that walks the scene agree.
TEST_F(ScreensTest, EveryObjectTheStateDumpReadsCarriesItsName) {
    Open();
    for (const char* name : {"LevelNumber", "CoinTextMesh", "TurnTextMesh", "PlayerAmountText", "EnemyAmountText",
                             "ArcherCostText", "TrampolineCostText", "WinEarnedCoin", "LoseEarnedCoin"}) {
        const engine::Text* text = screens.TextNamed(name);
        ASSERT_NE(text, nullptr) << name;
        // The one exception: the text is looked up as TurnTextMesh, but its object is called
        // TurnText, the name under which the object list below finds it.
        EXPECT_EQ(text->gameObject().name(), std::string(name) == "TurnTextMesh" ? "TurnText" : name);
    }
    for (const char* name : {"MainMenuPanel", "PreGame", "InGame", "EndGame", "WinPanel", "LosePanel", "StartButton",
                             "ContinueButton", "TurnText", "SettingsPanel"}) {
        const engine::GameObject* object = screens.ObjectNamed(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name(), name);
    }
    for (const char* name : {"BuyArcherButton", "BuyTrampolineButton"})
        EXPECT_EQ(screens.ImageNamed(name)->gameObject().name(), name);
    for (const char* name : {"StartButton", "ContinueButton", "BuyArcherButton", "BuyTrampolineButton",
                             "SettingsButton", "SoundSwitch", "VibrationSwitch"}) {
        const engine::Button* button = screens.ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->gameObject().name(), name);
    }
    // An unknown name gives null and not some default object, so a caller can tell that it asked
    // for the wrong thing.
    EXPECT_EQ(screens.ObjectNamed("NoSuchThing"), nullptr);
}

// Icons are drawn on top of buttons, so one that accepted taps would swallow them. Images of other
// shapes are passed over.
TEST_F(ScreensTest, EveryIconIsOneTheRendererDrawsAndNoIconTakesTaps) {
    Open();
    std::vector<engine::Image*> images;
    // Hidden panels are included, as most of the canvas is switched off on the first frame.
    screens.root->GetComponentsInChildren(images, /*includeInactive=*/true);
    // Spawned only after the first collection, so the flying coin is gathered from its container
    // and not counted twice.
    screens.uiManager->SpawnCoin();
    std::vector<engine::Image*> coin;
    screens.CoinContainer->gameObject().GetComponentsInChildren(coin);
    ASSERT_EQ(coin.size(), 1u) << "the flying coin draws one icon";
    images.push_back(coin.front());
    int icons = 0;
    for (const engine::Image* image : images) {
        if (image->shape() != engine::ImageShape::Icon) continue;
        ++icons;
        EXPECT_NE(engine::FindIcon(image->iconName()), nullptr) << image->iconName();
        EXPECT_FALSE(image->raycastTarget()) << image->gameObject().name() << " would take taps";
    }
    // A floor on the count, so the loop cannot pass merely because the shape filter skipped
    // everything.
    EXPECT_GE(icons, 8);
}

TEST_F(ScreensTest, FirstFrameShowsTheMenuAndTheShopWithFreshPrices) {
    Open();
    const std::pair<const char*, bool> shown[] = {
        {"MainMenuPanel", true}, {"PreGame", true},    {"InGame", false},       {"EndGame", false},
        {"WinPanel", false},     {"LosePanel", false}, {"StartButton", true},   {"ContinueButton", true},
        {"TurnText", false},     {"SettingsPanel", false}};
    // activeSelf is each object's own switch. That is why ContinueButton is expected to be on
    // although the panels it could belong to are off: it appears as soon as its panel does.
    for (const auto& [name, expected] : shown) EXPECT_EQ(screens.ObjectNamed(name)->activeSelf(), expected) << name;
    EXPECT_EQ(screens.LevelNumber->text(), "Level 1");
    EXPECT_EQ(screens.ArcherCostText->text(), "Buy 10");
    EXPECT_EQ(screens.TrampolineCostText->text(), "Buy 50");
    EXPECT_EQ(screens.CoinTextMesh->text(), "0");
    // With no coins neither 10 nor 50 can be paid, and the card shows that by dropping to half
    // opacity.
    EXPECT_FLOAT_EQ(screens.ImageNamed("BuyArcherButton")->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(screens.ImageNamed("BuyTrampolineButton")->alpha(), 0.5f);
    EXPECT_TRUE(screens.settingsManager->IsSoundOn());
}

// Plays one won and one lost level in a row on the same canvas, so anything the win leaves behind
// would show up in the second round.
TEST_F(ScreensTest, StartAndBothContinueButtonsDriveTheLevelCycle) {
    Open();
    Tap(*screens.StartButton);
    EXPECT_EQ(log, Strings{"NewLevelStart"});
    EXPECT_FALSE(screens.MainMenuPanel->activeSelf());
    EXPECT_TRUE(screens.InGame->activeSelf());

    BusSystem::CallLevelDone(true);
    // Long enough for coins to be in the air over the win panel and short enough that they have
    // not all landed; the next line makes sure of it.
    Idle(60);
    ASSERT_GT(screens.CoinContainer->transform().childCount(), 0) << "the coins should still be flying";
    // One name serves both end panels: after a win it gives the win panel's button, and after a
    // loss the other one.
    ASSERT_EQ(screens.ButtonNamed("ContinueButton"), screens.ContinueButton);
    Tap(*screens.ContinueButton);
    EXPECT_EQ(log, (Strings{"NewLevelStart", "NewLevelLoad"})) << "a flying coin must not swallow the tap";
    EXPECT_FALSE(screens.WinPanel->activeSelf());
    EXPECT_TRUE(screens.MainMenuPanel->activeSelf());
    // The won level moved the number on from 1 to 2.
    EXPECT_EQ(screens.LevelNumber->text(), "Level 2");

    Tap(*screens.StartButton);
    BusSystem::CallLevelDone(false);
    ASSERT_EQ(screens.ButtonNamed("ContinueButton"), screens.LoseContinueButton);
    // Drops the NewLevelStart of the second start, so the comparison below sees the lose button's
    // raise alone.
    log.clear();
    Tap(*screens.LoseContinueButton);
    EXPECT_EQ(log, Strings{"NewLevelLoad"});
    EXPECT_FALSE(screens.LosePanel->activeSelf());
}

TEST_F(ScreensTest, BuyButtonsSell) {
    Open();
    // Written straight into the shared balance after the first frame was drawn at 0, so the
    // purchase has to go by the current value and not by what the card showed.
    shared.Coin.Value = 100;
    for (int i = 0; i < 2; ++i) pools->Player.GetItem().SetActive(true);
    Tap(*screens.BuyArcherButton);
    Tap(*screens.BuyTrampolineButton);
    EXPECT_EQ(log, (Strings{"BuyArcher", "BuyTrampoline"}));
    // The archer's 10 leaves 90 and the trampoline's 50 leaves 40. Both are the prices before the
    // purchase.
    EXPECT_EQ(shared.Coin.Value, 100 - 10 - 50);
    EXPECT_EQ(screens.CoinTextMesh->text(), "40");
}

TEST_F(ScreensTest, EveryShownButtonLooksPressedUnderAFingerAndRestsWhenItSlidesOff) {
    Open();
    for (engine::Button* button :
         {screens.StartButton, screens.BuyArcherButton, screens.BuyTrampolineButton, screens.SettingsButton}) {
        const std::string name = button->gameObject().name();
        // Measured at rest, before the press, as the size the button must shrink from and come
        // back to.
        const engine::Rect r = button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Pointer::Feed(true, r.center());
        scene->Step(flowtest::kFrame);
        EXPECT_EQ(screens.ui->PressedButton(), button) << name;
        EXPECT_LT(button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().width, r.width)
            << name << " shrinks under the finger";
        // The pointer slides to the corner of the screen, away from every button, while still held
        // down.
        engine::Pointer::Feed(true, {1.0f, 1.0f});
        scene->Step(flowtest::kFrame);
        EXPECT_EQ(screens.ui->PressedButton(), nullptr) << name;
        EXPECT_FLOAT_EQ(button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().width, r.width)
            << name;
        // Lifted off the button, which must not count as a tap. It also gives the next button in
        // the loop a fresh press.
        engine::Pointer::Feed(false, {1.0f, 1.0f});
        scene->Step(flowtest::kFrame);
    }
    // The message is evaluated only when the check fails, and the list then has an entry, so
    // front() is never called on an empty one.
    EXPECT_TRUE(log.empty()) << "a press slid off is no tap: " << log.front();
}

/// Relative luminance of an sRGB colour (r, g, b in 0 … 1).
double Luminance(glm::vec3 c) {
    // Undoes the sRGB curve before weighting: linear near black, a power curve above. A stored 0.5
    // becomes (0.555 / 1.055)^2.4, about 0.214, far less than half the light.
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so white gives 1 and black 0. Green counts most and blue least, as
    // the eye sees them.
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour always goes on top, so the arguments may come in either order. White against
// black gives 1.05 / 0.05 = 21, and equal colours give 1. The added 0.05 also keeps black from
// dividing by zero.
double Contrast(glm::vec3 a, glm::vec3 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Ordinary alpha blending onto an opaque colour: alpha 0 leaves `under`, alpha 1 replaces it, and
// black at 0.5 over white gives 0.5 grey.
glm::vec3 Over(glm::vec4 top, glm::vec3 under) { return glm::mix(under, glm::vec3(top), top.a); }

TEST_F(ScreensTest, PricesOnDimmedCardsReadAtFourAndAHalfToOneWhateverTheFieldShows) {
    // Set before Open, so the first frame already finds the archer too dear and dims its card.
    shared.Coin.Value = 0;
    Open();
    // Dimmed by the balance: the half-transparent card over its own opaque backing, so the field never shows.
    const glm::vec3 backing(screens::style::kShopCardBacking);
    const glm::vec3 byBalance = Over(screens.ImageNamed("BuyArcherButton")->color(), backing);
    const glm::vec3 price(screens.ArcherCostText->color());
    EXPECT_GE(Contrast(price, byBalance), 4.5);
    // The price changes colour along with the card; checking the exact style colour shows that the
    // contrast above was measured on the dimmed state.
    EXPECT_EQ(price, glm::vec3(screens::style::kDimmedPrice));
    // Dimmed by a full field: the veil over the opaque card looks the same.
    const engine::Transform* veil = screens.BuyArcherButton->transform().Find("FullVeil");
    ASSERT_NE(veil, nullptr);
    const glm::vec3 byField = Over(veil->gameObject().GetComponent<engine::Image>()->color(), glm::vec3(1.0f));
    // Two ways of dimming must blend to the same colour, so the contrast proven for an empty purse
    // also holds for a full field.
    EXPECT_NEAR(glm::length(byField - byBalance), 0.0f, 1e-5f);
    // And an affordable card's price on white.
    EXPECT_GE(Contrast(glm::vec3(screens::style::kPriceGreen), glm::vec3(1.0f)), 4.5);
}

TEST_F(ScreensTest, EveryButtonTapClicks) {
    Open();
    // Counts the one-shot Tap starts recorded so far, adding each comparison as 0 or 1. The total
    // runs on through the test, which is why the second tap expects 2.
    const auto clicks = [] {
        int n = 0;
        for (const auto& start : engine::Audio::Recording()->starts()) n += start.oneShot && start.clip == "Tap";
        return n;
    };
    ASSERT_NE(engine::Audio::Recording(), nullptr);
    Tap(*screens.SettingsButton);
    EXPECT_EQ(clicks(), 1);
    Tap(*screens.SettingsCloseButton);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ScreensTest, GearOpensTheSettingsWhoseSwitchesToggleTheirSettings) {
    Open();
    Tap(*screens.SettingsButton);
    ASSERT_TRUE(screens.SettingsPanel->activeSelf());

    Tap(*screens.SoundSwitch);
    // The switch's own value and the setting behind it are checked separately, as the switch could
    // flip without reaching the audio or the haptics.
    EXPECT_FALSE(screens.SoundSwitch->Value);
    EXPECT_FLOAT_EQ(engine::Audio::Volume(), 0.0f);
    Tap(*screens.VibrationSwitch);
    EXPECT_FALSE(engine::Haptics::Enabled());
    // The default is 1, the opposite of what is expected, so a setting that was never written to
    // the store would fail here.
    EXPECT_EQ(store->GetInt("soundOptions", 1), 0);
    EXPECT_EQ(store->GetInt("vibrationOptions", 1), 0);
}

TEST_F(ScreensTest, SettingsCloseByTheirButtonAndByATapOutsideButNotByATapOnTheCard) {
    Open();
    Tap(*screens.SettingsButton);
    const engine::Rect sound = RectOf(*screens.SoundSwitch);
    // Forty pixels left of the switch at the same height: still on the card but on nothing that
    // takes a tap by itself.
    TapAt({sound.x - 40.0f, sound.center().y});  // on the card, beside the switch
    EXPECT_TRUE(screens.SettingsPanel->activeSelf());

    // Outside the card, right over the start button: the panel closes and the level does not start.
    TapAt(RectOf(*screens.StartButton).center());
    EXPECT_FALSE(screens.SettingsPanel->activeSelf());
    // Open cleared the log, so any entry would come from the start button lying under the
    // settings.
    EXPECT_TRUE(log.empty()) << "the start button was tapped through the settings";

    Tap(*screens.SettingsButton);
    Tap(*screens.SettingsCloseButton);
    EXPECT_FALSE(screens.SettingsPanel->activeSelf());
}

// --- layout ---

struct Phone {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this by the argument's type and prints the phone's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const Phone& p, std::ostream* os) { *os << p.name; }

// Runs each layout test once per phone on the canvas of ScreensTest. Sizes in the style are in
// canvas units and rectangles are in pixels, so each style value is multiplied by `scale` before
// the two are compared.
class LayoutTest : public ScreensTest, public ::testing::WithParamInterface<Phone> {
protected:
    // The canvas is built at 1080 by 1920 and only then resized, so every test also covers a
    // canvas that adapts while running. The scale is read after one frame, when the canvas has
    // taken in the new size.
    void OpenOn(const Phone& phone) {
        Open();
        engine::Screen::SetSize(phone.width, phone.height);
        Idle(1);
        scale = screens.canvas->scaleFactor();
    }

    /// The screen without the notch, status bar, gesture bar and rounded corners.
    engine::Rect SafeScreen() const {
        const float side = screens::style::kSafeSide * scale;
        const float bottom = screens::style::kSafeBottom * scale;
        const float top = screens::style::kSafeTop * scale;
        const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
        // The origin is the lower left corner, so the bottom margin becomes y, and both vertical
        // margins come off the height.
        return {side, bottom, width - 2.0f * side, height - bottom - top};
    }

    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        // Half a pixel of slack for rounding: an element starting at 9.6 still fits an area
        // starting at 10, while one at 9.4 does not.
        constexpr float eps = 0.5f;
        return inner.x >= outer.x - eps && inner.y >= outer.y - eps &&
               inner.x + inner.width <= outer.x + outer.width + eps &&
               inner.y + inner.height <= outer.y + outer.height + eps;
    }

    // The comparisons are strict, so two elements that merely share an edge do not overlap: 0 to
    // 100 next to 100 to 200 is fine.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    /// Every element lies inside `area`, none overlaps another, and every tappable one is a comfortable target.
    void ExpectLaidOut(const std::vector<std::pair<const char*, const engine::Component*>>& elements,
                       const engine::Rect& area) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto& [name, element] = elements[i];
            // A hidden element would make the check worthless, so the helper stops at the first
            // one; the calling test carries on with the failure recorded.
            ASSERT_TRUE(element->gameObject().activeInHierarchy()) << name;
            const engine::Rect r = RectOf(*element);
            EXPECT_TRUE(Inside(r, area)) << name << " leaves its area";
            // Only elements with a Button on their own object are held to the touch size. Badges
            // and cards may be smaller.
            if (element->gameObject().GetComponent<engine::Button>()) {
                // The shorter side decides, since a wide but flat button is still hard to hit. One
                // percent is allowed for rounding.
                EXPECT_GE(std::min(r.width, r.height), screens::style::kMinTouchTarget * scale * 0.99f)
                    << name << " is too small to tap";
            }
            // Starting at i + 1 compares each pair once and never an element with itself.
            for (std::size_t j = i + 1; j < elements.size(); ++j)
                EXPECT_FALSE(Overlap(r, RectOf(*elements[j].second))) << name << " overlaps " << elements[j].first;
        }
    }

    // Many labels sit inside a badge, pill or card whose rectangle is the one that matters; this
    // steps from the label to it. The component must have a parent, and two calls in a row step up
    // two levels.
    const engine::Component* Parent(const engine::Component& c) const {
        return c.transform().parent()->gameObject().GetComponent<engine::RectTransform>();
    }

    float scale = 1.0f;
};

TEST_P(LayoutTest, SetupScreenFitsTheSafeAreaWithoutOverlaps) {
    OpenOn(GetParam());
    ExpectLaidOut({{"StartButton", screens.StartButton},
                   {"BuyArcherButton", screens.BuyArcherButton},
                   {"BuyTrampolineButton", screens.BuyTrampolineButton},
                   {"SettingsButton", screens.SettingsButton},
                   {"LevelBadge", Parent(*screens.LevelNumber)},
                   {"CoinBar", Parent(*screens.CoinTextMesh)}},
                  SafeScreen());
    // The button is two levels above its price label, hence the double Parent.
    for (const engine::Component* price : {screens.ArcherCostText, screens.TrampolineCostText})
        EXPECT_TRUE(Inside(RectOf(*price), RectOf(*Parent(*Parent(*price))))) << "a price label leaves its button";
}

TEST_P(LayoutTest, CoinPillFitsLargeBalancesClearOfTheLevelBadge) {
    std::string error;
    const std::unique_ptr<engine::Font> font = engine::Font::Load(engine::Font::DefaultPath(), error);
    ASSERT_TRUE(font) << error;
    engine::TextLayout layout;
    OpenOn(GetParam());
    // Six digits for a rich player, and the largest value a 32-bit int can hold, with ten digits,
    // as the widest balance possible.
    for (int balance : {100000, 2147483647}) {
        shared.Coin.Value = balance;
        // Writing the balance does not change the text by itself; this raise does, and the frame
        // after it lays the result out.
        BusSystem::CallSetCoins();
        Idle(1);
        const engine::Text& count = *screens.CoinTextMesh;
        ASSERT_EQ(count.text(), std::to_string(balance));
        // The number as the renderer lays it out, in pixels.
        const float pixelsPerFontUnit = count.fontSize() / (font->ascent() - font->descent()) * scale;
        // The font size spans ascent to descent, so dividing by that span gives canvas units per
        // font unit, and the scale turns them into pixels. For size 60, ascent 800, descent -200
        // and scale 0.5 that is 60 / 1000 * 0.5 = 0.03 pixels per font unit.
        const float number = layout.Layout(*font, count.text(), pixelsPerFontUnit).width;
        EXPECT_LE(number, RectOf(count).width) << balance << " runs out of its place onto the coin icon";
        ExpectLaidOut({{"SettingsButton", screens.SettingsButton},
                       {"LevelBadge", Parent(*screens.LevelNumber)},
                       {"CoinBar", Parent(count)}},
                      SafeScreen());
    }
}

TEST_P(LayoutTest, BattleScreenFitsTheSafeAreaWithoutOverlaps) {
    OpenOn(GetParam());
    // Starts the battle screen directly on the manager, so this test does not depend on the start
    // button being where a tap can reach it.
    screens.uiManager->StartLevel();
    Idle(1);
    ExpectLaidOut({{"PlayerBadge", Parent(*screens.PlayerAmountText)},
                   {"EnemyBadge", Parent(*screens.EnemyAmountText)},
                   {"TurnText", screens.TurnTextMesh},
                   {"LevelBadge", Parent(*screens.LevelNumber)},
                   {"CoinBar", Parent(*screens.CoinTextMesh)}},
                  SafeScreen());
}

TEST_P(LayoutTest, EndPanelsAndSettingsCardsFitTheScreen) {
    OpenOn(GetParam());
    screens.uiManager->StartLevel();
    BusSystem::CallLevelDone(true);
    Idle(60);
    // The amount sits in a row and the row sits on the card, so the card is two steps up, while
    // the layout check below uses the row.
    const engine::Component* winCard = Parent(*Parent(*screens.WinEarnedCoin));
    ExpectLaidOut({{"WinCard", winCard}}, SafeScreen());
    // Now the card is the area: what it holds must fit inside it, not just on the screen.
    ExpectLaidOut({{"ContinueButton", screens.ContinueButton}, {"WinEarnedCoin", Parent(*screens.WinEarnedCoin)}},
                  RectOf(*winCard));
    EXPECT_TRUE(Inside(RectOf(*screens.CoinContainer), RectOf(*winCard))) << "the coins start off the card";

    // Leaves the win panel for the menu first, where the settings button is in reach again; Tap
    // fails on a hidden button.
    screens.uiManager->LevelEndContinue();
    Tap(*screens.SettingsButton);
    const engine::Component* settingsCard = Parent(*screens.SettingsCloseButton);
    ExpectLaidOut({{"SettingsCard", settingsCard}}, SafeScreen());
    ExpectLaidOut({{"SoundSwitch", screens.SoundSwitch},
                   {"VibrationSwitch", screens.VibrationSwitch},
                   {"CloseButton", screens.SettingsCloseButton}},
                  RectOf(*settingsCard));
}

// The shapes run from a 3:4 tablet to a 9:21 phone, with the half-size phone testing scale at an
// unchanged shape. The names become part of the test names, so they may hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Phones, LayoutTest,
                         ::testing::Values(Phone{"Reference1080x1920", 1080, 1920}, Phone{"Small540x960", 540, 960},
                                           Phone{"Tall720x1600", 720, 1600}, Phone{"VeryTall1080x2520", 1080, 2520},
                                           Phone{"Tablet1536x2048", 1536, 2048}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the level's camera rigs ---

/// A level root with the camera rigs of level 0, and an engine camera to look through them.
class CameraRigTest : public flowtest::SceneTest {
protected:
    // The data is a member because the refs point into it for the whole test. The rigs fill in the
    // refs' camera pointers while building, and one frame lets the cameras settle before they are
    // asked for their state.
    void SetUp() override {
        SceneTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        data = GameData::Load(GameData::DefaultDir());
        refs.data = &data;
        refs.level = &data.level(0);
        Build("Level0", [&](engine::Scene& s, engine::Transform& root) {
            refs.root = &root.gameObject();
            AddCameraRigs(s, refs);
            // The probe hangs outside the level root and only serves as a lens for Sees; none of
            // the rigs drives it.
            probe = &s.CreateGameObject("Probe").AddComponent<engine::Camera>();
        });
        Frames(1);
    }

    /// Whether a world point shows on the portrait screen through `camera` as it wants to be placed now.
    bool Sees(const engine::VirtualCamera& camera, glm::vec3 point) {
        // Asks the camera where it wants to be and copies position, rotation and field of view to
        // the probe, whose projection then answers. The current screen size shapes the result, so
        // a test that changes the size checks the new shape.
        const engine::CameraState state = camera.State();
        probe->transform().SetPositionAndRotation(state.position, state.rotation);
        probe->SetFieldOfView(state.lens.fieldOfView);
        const glm::vec3 p = probe->WorldToScreenPoint(point);
        const auto w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        // A point behind the camera can still project onto the screen, so the depth in z must be
        // positive as well. Points exactly on the edge count as seen.
        return p.z > 0.0f && p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h;
    }

    /// The grid slots (trampoline centres, then 2 m up where the archers' heads are) of the first `count` slots.
    std::vector<glm::vec3> Slots(int count) const {
        // Columns fill middle first, then -3.5, then 3.5, and rows step back by 3.5 m in x. Slot 7
        // is row 2, column 1, at (-7, y, -3.5) from the players' parent. Each slot adds its ground
        // point and then its head point, so slot k sits at 2k and 2k + 1 in the list.
        const float z[] = {0.0f, -3.5f, 3.5f};
        std::vector<glm::vec3> points;
        for (int k = 0; k < count; ++k)
            for (float y : {0.0f, 2.0f}) {
                // The division is meant to drop the remainder: slots 0 to 2 are row 0, 3 to 5 row
                // 1.
                const float row = static_cast<float>(k / 3);
                points.push_back(data.tuning.placement.playersParent + glm::vec3(-3.5f * row, y, z[k % 3]));
            }
        return points;
    }

    /// Where the enemies can stand: their spawn points, and the player's grid mirrored into the enemy parent once
    /// the battle lines them up.
    std::vector<glm::vec3> EnemyPlaces() {
        std::vector<glm::vec3> points;
        for (const glm::vec3& p : data.spawnPoints)
            for (float y : {0.0f, 2.0f}) points.push_back(p + glm::vec3(0.0f, y, 0.0f));
        engine::Transform& enemysParent = scene->CreateGameObject("Enemys").transform();
        enemysParent.SetPosition(data.tuning.placement.enemysParent);
        enemysParent.SetEulerAngles({0.0f, data.tuning.placement.enemysParentYaw, 0.0f});
        // Subtracting the players' parent leaves each slot's local offset, which the turned enemy
        // parent then carries to its own side. With a yaw of 180 degrees, an offset of (-7, 0,
        // -3.5) would land at (7, 0, 3.5) from it.
        for (const glm::vec3& slot : Slots(15))
            points.push_back(enemysParent.TransformPoint(slot - data.tuning.placement.playersParent));
        return points;
    }

    // Cameras look along their local +z, so turning that axis gives the unit vector they face.
    glm::vec3 Forward(const engine::VirtualCamera& camera) const {
        return camera.State().rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    }

    GameData data;
    LevelRefs refs;
    engine::Camera* probe = nullptr;
};

TEST_F(CameraRigTest, LevelGetsFourNamedCamerasWithTheMergeCameraLiveAndAManagerSwitchingThem) {
    const std::pair<engine::VirtualCamera*, const char*> cameras[] = {{refs.playerCamera, "PlayerCamera"},
                                                                        {refs.enemyCamera, "EnemyCamera"},
                                                                        {refs.arrowCamera, "ArrowCamera"},
                                                                        {refs.mergeCamera, "MergeCamera"}};
    for (const auto& [camera, name] : cameras) {
        ASSERT_NE(camera, nullptr) << name;
        EXPECT_EQ(camera->gameObject().name(), name);
        // The highest priority is the live view, so exactly the merge camera has 1 at the start.
        EXPECT_EQ(camera->Priority(), camera == refs.mergeCamera ? 1 : 0) << name;
        ASSERT_NE(camera->Noise(), nullptr) << name << " cannot be shaken";
        // The noise part must be present but silent, ready for an impact to raise its gain.
        EXPECT_EQ(camera->Noise()->AmplitudeGain, 0.0f) << name << " shakes without an impact";
    }

    // Nothing here touches a priority directly, so the change below proves that a manager listens;
    // the merge camera must also drop back to 0.
    BusSystem::CallCameraChange(CameraType::Enemy);
    for (const auto& [camera, name] : cameras)
        EXPECT_EQ(camera->Priority(), camera == refs.enemyCamera ? 1 : 0) << name;
}

TEST_F(CameraRigTest, MergeCameraLooksDownOnTheWholeGridFromBehindThePlayersSide) {
    const engine::VirtualCamera& merge = *refs.mergeCamera;
    // A unit vector with y below -0.5 points more than 30 degrees under the horizon.
    EXPECT_LT(Forward(merge).y, -0.5f) << "the merge camera should look down at the grid";
    EXPECT_GT(Forward(merge).x, 0.3f) << "the merge camera should stand behind the player's side";
    for (const glm::vec3& p : Slots(3)) EXPECT_TRUE(Sees(merge, p)) << p.x << " " << p.y << " " << p.z;

    // A full grid: the placement points the camera at the middle row's trampoline (slot 6).
    engine::Transform& middle = scene->CreateGameObject("Slot6").transform();
    // Two points per slot make index 12 the ground point of slot 6, which is the middle column of
    // row 2, the third of the five rows.
    middle.SetPosition(Slots(7)[12]);
    refs.mergeCamera->SetFollow(&middle);
    refs.mergeCamera->SetLookAt(&middle);
    for (const glm::vec3& p : Slots(15)) EXPECT_TRUE(Sees(merge, p)) << p.x << " " << p.y << " " << p.z;
}

TEST_F(CameraRigTest, BattleCamerasFaceEachOtherAndFrameBothArmies) {
    const engine::VirtualCamera& player = *refs.playerCamera;
    const engine::VirtualCamera& enemy = *refs.enemyCamera;
    // More than 0.8 along x means within about 37 degrees of facing straight at the other side.
    EXPECT_GT(Forward(player).x, 0.8f);
    EXPECT_LT(player.State().position.x, data.tuning.placement.playersParent.x);
    EXPECT_LT(Forward(enemy).x, -0.8f);
    EXPECT_GT(enemy.State().position.x, data.tuning.placement.enemysParent.x);
    // Each camera must show both armies, in every place the enemies may take, so no unit drops out
    // of view when the turn changes.
    for (const engine::VirtualCamera* camera : {&player, &enemy}) {
        for (const glm::vec3& p : Slots(3)) EXPECT_TRUE(Sees(*camera, p)) << camera->gameObject().name();
        for (const glm::vec3& p : EnemyPlaces())
            EXPECT_TRUE(Sees(*camera, p)) << camera->gameObject().name() << " misses " << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(CameraRigTest, ArrowCameraFilmsEachArrowFromTheSideWhicheverWayItFlies) {
    // One arrow to each side. Both flights stay in the plane z = 0, so whatever z the camera's
    // offset has is purely its sideways distance.
    for (const glm::vec3 flight : {glm::vec3(1.0f, 0.5f, 0.0f), glm::vec3(-1.0f, 0.3f, 0.0f)}) {
        engine::Transform& arrow = scene->CreateGameObject("Arrow").transform();
        arrow.SetPosition({0.0f, 1.5f, 0.0f});
        arrow.LookAt(arrow.position() + flight);
        BusSystem::CallArrowFollowChange(&arrow);
        Frames(40);  // past the ease from the previous arrow
        const engine::CameraState state = refs.arrowCamera->State();
        const glm::vec3 toCamera = state.position - arrow.position();
        // A negative dot product means the offset points against the flight, so the camera trails
        // the arrow in both directions.
        EXPECT_LT(glm::dot(toCamera, flight), 0.0f) << "the camera is not behind the arrow";
        // More than half of the offset must lie toward -z, at least 30 degrees out of the flight's
        // plane and on the same side for both flights.
        EXPECT_LT(toCamera.z, -0.5f * glm::length(toCamera)) << "the camera does not see the flight from the side";
        // The direction to the arrow and the view direction may differ by about 8 degrees at most.
        EXPECT_GT(glm::dot(glm::normalize(arrow.position() - state.position), state.rotation * glm::vec3(0, 0, 1)),
                  0.99f)
            << "the camera does not look at the arrow, and a hit would not show in the middle of the screen";
    }
}

TEST_F(CameraRigTest, ArrowCameraHandsBackSoonAfterTheArrowLeavesTheField) {
    engine::Transform& arrow = scene->CreateGameObject("Arrow").transform();
    arrow.SetPosition({20.0f, 8.0f, 0.0f});
    arrow.LookAt(arrow.position() + glm::vec3(1.0f, -0.2f, 0.0f));
    BusSystem::CallArrowFollowChange(&arrow);
    Frames(2);
    // Shows first that the arrow camera really is somewhere else, or the closeness checked at the
    // end would prove nothing.
    EXPECT_GT(glm::distance(refs.arrowCamera->State().position, refs.enemyCamera->State().position), 5.0f);

    // Past the enemy's back rows and out over the sea: within a second the view is the enemy camera's, whose
    // side answers next.
    arrow.SetPosition({60.0f, 4.0f, 0.0f});
    Frames(60);
    const engine::CameraState handedBack = refs.arrowCamera->State();
    const engine::CameraState enemy = refs.enemyCamera->State();
    // Within a centimetre in position and, below, within about 2.6 degrees in direction, so a cut
    // to the enemy camera after this shows no jump.
    EXPECT_LT(glm::distance(handedBack.position, enemy.position), 0.01f);
    EXPECT_GT(glm::dot(handedBack.rotation * glm::vec3(0, 0, 1), enemy.rotation * glm::vec3(0, 0, 1)), 0.999f);
}

// At 1080 by 2400 the width is 0.45 of the height instead of 0.5625. With an unchanged vertical
// field of view the outer columns would fall off the sides, so the rigs have to widen it, and the
// frame after the resize lets them.
TEST_F(CameraRigTest, BattleCamerasKeepTheirWidthOnATallerPhone) {
    engine::Screen::SetSize(1080, 2400);
    Frames(1);
    // The front row's outer trampolines to their far edges, 1.4 m beyond their centres.
    std::vector<glm::vec3> front = Slots(3);
    // The outer columns stand at 3.5 m and their far edges 1.4 m further out, which gives z of
    // -4.9 and 4.9, each at ground and head height.
    for (float side : {-1.0f, 1.0f})
        for (float y : {0.0f, 2.0f}) front.push_back(data.tuning.placement.playersParent + glm::vec3(0.0f, y, 4.9f * side));
    for (const engine::VirtualCamera* camera : {refs.playerCamera, refs.enemyCamera}) {
        for (const glm::vec3& p : front)
            EXPECT_TRUE(Sees(*camera, p)) << camera->gameObject().name() << " misses " << p.x << " " << p.y << " " << p.z;
    }
    // The player's camera also shows both of the player's banners by the river, poles and cloth.
    for (float z : {-6.8f, 6.8f})
        for (float y : {0.0f, 2.5f}) {
            // Taken from the theme's own layout constants: 2.2 m before the river on the player's
            // field, from its top up to 2.5 m, so the points move along when the field or the
            // river does.
            const glm::vec3 banner{ThemeLayout::RIVER_FROM - 2.2f, ThemeLayout::PLAYER_FIELD_TOP + y, z};
            EXPECT_TRUE(Sees(*refs.playerCamera, banner)) << "the banner at z " << z << " is cut off";
        }
    // Widening for the near row must not lose the far side, so every enemy place is checked again
    // at this shape.
    for (const engine::VirtualCamera* camera : {refs.playerCamera, refs.enemyCamera}) {
        for (const glm::vec3& p : EnemyPlaces())
            EXPECT_TRUE(Sees(*camera, p)) << camera->gameObject().name() << " misses " << p.x << " " << p.y << " " << p.z;
    }
}

}  // namespace
