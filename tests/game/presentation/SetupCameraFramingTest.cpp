// The setup camera's framing on a level's placement: every trampoline shows in the free part of the screen for
// any count and screen shape, the placement's targets stay, and covers count only while they are shown.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BusSystem.h"
#include "game/presentation/FieldFraming.h"
#include "game/presentation/FramingArea.h"
#include "game/presentation/SetupCameraFraming.h"
#include "game/setup/SetupTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using setuptest::LevelSetup;

class SetupCameraFramingTest : public setuptest::PlacementTest {
protected:
    // The screen size is static, so it is put back to 1080 by 1920 for whichever test runs next.
    ~SetupCameraFramingTest() override { engine::Screen::SetSize(1080, 1920); }

    /// A screen canvas like the game's: the usable area inset from the edges, the shop across the bottom, two
    /// pills at the top corners and a button under the right one (fractions of the screen).
    void BuildScreen() {
        engine::GameObject& root = scene->CreateGameObject("Screen");
        root.AddComponent<engine::Canvas>();
        Mark(root, {0.02f, 0.02f}, {0.98f, 0.95f}, FramingArea::Role::Usable);
        // With y counted upwards, on a 540x960 screen the shop covers y from 144 (0.15 of 960) to
        // 268.8 (0.28 of 960) over the full width.
        shop = &Mark(root, {0.0f, 0.15f}, {1.0f, 0.28f}, FramingArea::Role::Cover);
        covers.push_back(shop);
        covers.push_back(&Mark(root, {0.0f, 0.88f}, {0.32f, 0.94f}, FramingArea::Role::Cover));
        covers.push_back(&Mark(root, {0.70f, 0.88f}, {1.0f, 0.94f}, FramingArea::Role::Cover));
        covers.push_back(&Mark(root, {0.88f, 0.80f}, {0.98f, 0.86f}, FramingArea::Role::Cover));
    }

    // With a zero size delta the rectangle coincides with its anchors, so `low` and `high` are
    // directly its lower left and upper right corners as fractions of the parent.
    engine::GameObject& Mark(engine::GameObject& root, glm::vec2 low, glm::vec2 high, FramingArea::Role role) {
        engine::GameObject& object = scene->CreateGameObject("Area", &root.transform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors(low, high);
        rect.SetSizeDelta({0.0f, 0.0f});
        object.AddComponent<FramingArea>().role = role;
        return object;
    }

    // Loads a level with that many trampolines, puts the framing on the merge camera's own object
    // and runs one frame so that it takes effect. The screen size and the marked areas must be set
    // up before this call, or that frame is framed without them.
    void Frame(int trampolines) {
        LevelSetup setup;
        setup.trampolineAmount = trampolines;
        LoadLevel(setup);
        mergeCamera->SetFieldOfView(62.0f);
        framing = &mergeCamera->gameObject().AddComponent<SetupCameraFraming>();
        framing->camera = mergeCamera;
        framing->placement = placement;
        framing->viewDirection = {14.0f, -20.0f, 0.0f};
        framing->minDistance = 24.4f;
        Frames(1);
    }

    /// Where a slot's centre shows through the merge camera as it stands now.
    glm::vec3 OnScreen(int slot) const {
        // Rebuilds the projection from the camera's current state and the current screen size, so
        // the result is valid only for the last frame run. x and y are screen pixels and z is
        // positive in front of the camera.
        const engine::CameraState state = mergeCamera->State();
        field_framing::View view;
        view.rotation = state.rotation;
        view.verticalFieldOfView = state.lens.fieldOfView;
        view.screen = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
        return field_framing::Project(view, state.position, Trampoline(slot).position());
    }

    // Also the first entry of `covers`. It is kept apart because some tests hide it or measure
    // against it.
    engine::GameObject* shop = nullptr;
    std::vector<engine::GameObject*> covers;
    SetupCameraFraming* framing = nullptr;
};

struct ShapeCase {
    int width, height, trampolines;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << ", " << c.trampolines << " trampolines";
}

class FramingByShapeTest : public SetupCameraFramingTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FramingByShapeTest, EverySlotShowsOnTheScreenOutsideEveryCover) {
    const ShapeCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    BuildScreen();
    Frame(c.trampolines);

    for (int slot = 0; slot < c.trampolines; ++slot) {
        const glm::vec3 p = OnScreen(slot);
        // Depth is checked separately because a point behind the camera can also project to a
        // position inside the screen's rectangle.
        EXPECT_GT(p.z, 0.0f) << "slot " << slot;
        EXPECT_TRUE(engine::Rect({0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)}).Contains(p))
            << "slot " << slot << " at " << p.x << ", " << p.y;
        for (engine::GameObject* cover : covers)
            EXPECT_FALSE(cover->GetComponent<engine::RectTransform>()->ScreenRect().Contains(p))
                << "slot " << slot << " under a cover";
    }
    // The framing works through the offsets: the placement's targets stay.
    const int aimed = c.trampolines > 12 ? 6 : c.trampolines > 6 ? 3 : 0;
    // By the line above, 1 and 2 trampolines aim at slot 0, 7 and 11 at slot 3, and 14 and 15 at
    // slot 6.
    EXPECT_EQ(mergeCamera->Follow(), &Trampoline(aimed));
    EXPECT_EQ(mergeCamera->LookAt(), &Trampoline(aimed));
}

// Tall, wide and square screens are mixed with counts that reach all three aimed slots. A change
// to the rows should keep both kinds of variety.
INSTANTIATE_TEST_SUITE_P(Shapes, FramingByShapeTest,
                         ::testing::Values(ShapeCase{540, 960, 1}, ShapeCase{540, 960, 7}, ShapeCase{540, 960, 15},
                                           ShapeCase{1080, 2400, 15}, ShapeCase{1280, 720, 2},
                                           ShapeCase{1280, 720, 11}, ShapeCase{1280, 720, 15},
                                           ShapeCase{960, 960, 14}));

TEST_F(SetupCameraFramingTest, ASmallFieldIsShownFromTheNearestDistanceAndABigOneFromFurther) {
    engine::Screen::SetSize(540, 960);
    BuildScreen();
    Frame(3);
    // One row: the field's middle is the front row's, half an archer up.
    const glm::vec3 middle = Trampoline(0).position() + glm::vec3(0.0f, SetupCameraFraming::ARCHER_TOP * 0.5f, 0.0f);
    // The direction {14, -20, 0} is about 24.4 long, so without normalizing, the dot product below
    // would come out that many times too large.
    const glm::vec3 view = glm::normalize(framing->viewDirection);
    // Measures the distance along the view direction and not straight to the camera, so a sideways
    // shift of the framing does not count. It must equal minDistance, which means three
    // trampolines need no pulling back.
    EXPECT_NEAR(glm::dot(view, middle - mergeCamera->State().position), 24.4f, 0.01f);
    const float small = glm::length(mergeCamera->State().position - middle);

    // 3 + 12 = 15 trampolines, five rows of three. The framing sees them in the frame that
    // follows.
    for (int i = 0; i < 12; ++i) BusSystem::CallBuyTrampoline();
    Frames(1);
    // Still measured to the middle of the first row, the same point as `small`, so the two lengths
    // can be compared although the field has grown.
    EXPECT_GT(glm::length(mergeCamera->State().position - middle), small + 1.0f) << "pulled back for five rows";
    const engine::Rect shopRect = shop->GetComponent<engine::RectTransform>()->ScreenRect();
    for (int slot = 0; slot < 15; ++slot) EXPECT_FALSE(shopRect.Contains(OnScreen(slot))) << "slot " << slot;
}

TEST_F(SetupCameraFramingTest, ACoverCountsOnlyWhileItIsShown) {
    engine::Screen::SetSize(540, 960);
    BuildScreen();
    Frame(15);
    // Slot 14 is the last of the 15, and its height on the screen is what the shop pushes up.
    const float overShop = OnScreen(14).y;
    EXPECT_GT(overShop, shop->GetComponent<engine::RectTransform>()->ScreenRect().max().y);

    shop->SetActive(false);
    Frames(1);
    // The shop is 0.13 of 960, about 125 pixels tall, so a drop of more than 50 cannot be
    // rounding.
    EXPECT_LT(OnScreen(14).y, overShop - 50.0f) << "the last row comes down where the shop was";

    shop->SetActive(true);
    Frames(1);
    // Showing the shop again must give the earlier framing back, so the result may not depend on
    // the frames in between.
    EXPECT_NEAR(OnScreen(14).y, overShop, 0.01f);
}

TEST_F(SetupCameraFramingTest, ASteadyScreenIsFramedWithoutAllocating) {
    engine::Screen::SetSize(540, 960);
    BuildScreen();
    Frame(15);
    // Frame() has already run the framing once, so storage set up on first use is not counted
    // below.
    const glm::vec3 framed = mergeCamera->State().position;
    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        // Called directly instead of through Frames(), so that only the framing's own allocations
        // are counted and not those of a whole frame.
        framing->LateUpdate();
        // Read while the scope is alive and checked after it closes, which keeps the assertions'
        // own allocations out of the count.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    // Compared exactly: framing an unchanged screen again must not let the camera drift, not even
    // by a rounding step.
    EXPECT_EQ(mergeCamera->State().position, framed);
}

}  // namespace
