// The geometry of the setup camera's framing: the free parts of a screen around its covers, and the camera
// position that shows a set of points inside one of them.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/FieldFraming.h"

namespace {

using engine::Rect;
using field_framing::Fit;
using field_framing::View;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Has(const std::vector<Rect>& rects, const Rect& wanted) {
    for (const Rect& r : rects)
        if (r.x == wanted.x && r.y == wanted.y && r.width == wanted.width && r.height == wanted.height) return true;
    return false;
}

struct FreeCase {
    const char* name;
    Rect area;
    std::vector<Rect> covers;
    std::vector<Rect> expected;  // among the free rectangles
};

// A portrait phone's layout in its own units: the shop across the bottom, the level and coin pills in the top
// corners, the settings button under the coins.
const std::vector<Rect> kPortraitCovers = {{0, 100, 1000, 200}, {0, 1800, 300, 100}, {700, 1800, 300, 100},
                                           {880, 1600, 120, 120}, {-50, -50, 10, 10}};

TEST(FreeRectanglesTest, AvoidEveryCoverStayInTheAreaAndFindTheLargestGaps) {
    const FreeCase cases[] = {
        {"no cover", {0, 0, 100, 50}, {}, {{0, 0, 100, 50}}},
        {"a band across the bottom", {0, 0, 100, 100}, {{-10, 0, 200, 30}}, {{0, 30, 100, 70}}},
        {"a pillar in the middle",
         {0, 0, 100, 100},
         {{40, 20, 20, 60}},
         {{0, 0, 40, 100}, {60, 0, 40, 100}, {0, 80, 100, 20}}},
        {"a portrait layout",
         {0, 0, 1000, 2000},
         kPortraitCovers,
         {{0, 300, 1000, 1300}, {0, 300, 880, 1500}, {300, 300, 400, 1700}, {0, 0, 1000, 100}}},
    };
    for (const FreeCase& c : cases) {
        const std::vector<Rect> free = field_framing::FreeRectangles(c.area, c.covers);
        for (const Rect& r : free) {
            EXPECT_TRUE(Inside(r, c.area)) << c.name;
            EXPECT_GT(r.width * r.height, 0.0f) << c.name;
            for (const Rect& cover : c.covers) EXPECT_FALSE(Overlap(r, cover)) << c.name;
        }
        for (const Rect& wanted : c.expected)
            EXPECT_TRUE(Has(free, wanted)) << c.name << ": no free " << wanted.x << "," << wanted.y << " "
                                           << wanted.width << "x" << wanted.height;
    }
}

TEST(FreeRectanglesTest, AnAreaFullyCoveredHasNone) {
    EXPECT_TRUE(field_framing::FreeRectangles({0, 0, 10, 10}, std::vector<Rect>{{-1, -1, 12, 12}}).empty());
}

/// The designed setup view: looking along +x and down at 55 degrees, on a portrait screen.
View SetupView(glm::vec2 screen = {540, 960}) {
    View view;
    view.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(14, -20, 0)), glm::vec3(0, 1, 0));
    view.verticalFieldOfView = 62.0f;
    view.screen = screen;
    return view;
}

/// The eight corners of a box of rows from x = 0 back to x = -depth, 7 m across and 3 m tall.
std::vector<glm::vec3> Field(float depth) {
    std::vector<glm::vec3> corners;
    for (float x : {1.6f, -depth - 1.6f})
        for (float y : {0.0f, 2.9f})
            for (float z : {-5.1f, 5.1f}) corners.emplace_back(x, y, z);
    return corners;
}

glm::vec3 Middle(const std::vector<glm::vec3>& points) {
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

/// The pixel bounds of the points as the camera at `position` sees them.
Rect Shown(const View& view, glm::vec3 position, const std::vector<glm::vec3>& points) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec3 pixel = field_framing::Project(view, position, p);
        EXPECT_GT(pixel.z, 0.0f) << "a point behind the camera";
        lo = glm::min(lo, glm::vec2(pixel));
        hi = glm::max(hi, glm::vec2(pixel));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FitCase {
    const char* name;
    float depth;     // metres of rows behind the front row
    Rect frame;      // pixels
    bool atNearest;  // the field is small enough to be shown from the nearest distance
};

TEST(FitInFrameTest, ShowsEveryPointInsideTheFrameCentredAcrossAndAtItsBottomAsNearAsItCan) {
    const FitCase cases[] = {
        {"one row in a portrait band", 0.0f, {10, 280, 520, 480}, true},
        {"five rows in a portrait band", 14.0f, {10, 280, 520, 480}, false},
        {"five rows in a short wide band", 14.0f, {0, 400, 540, 150}, false},
        {"five rows in a narrow tall strip", 14.0f, {220, 100, 100, 800}, false},
    };
    const View view = SetupView();
    constexpr float kMin = 24.4f;
    constexpr float kPixel = 0.5f;
    for (const FitCase& c : cases) {
        const std::vector<glm::vec3> field = Field(c.depth);
        const glm::vec3 centre = Middle(field);
        const std::optional<Fit> fit = field_framing::FitInFrame(view, field, c.frame, centre, kMin);
        ASSERT_TRUE(fit) << c.name;
        const Rect shown = Shown(view, fit->position, field);
        EXPECT_GE(shown.x, c.frame.x - kPixel) << c.name;
        EXPECT_LE(shown.x + shown.width, c.frame.x + c.frame.width + kPixel) << c.name;
        EXPECT_LE(shown.y + shown.height, c.frame.y + c.frame.height + kPixel) << c.name;
        EXPECT_NEAR(shown.y, c.frame.y, kPixel) << c.name << ": the field keeps to the frame's bottom";
        EXPECT_NEAR(shown.center().x, c.frame.center().x, kPixel) << c.name << ": centred across";
        EXPECT_GE(fit->distance, kMin - 1e-3f) << c.name;
        if (c.atNearest) {
            EXPECT_NEAR(fit->distance, kMin, 1e-3f) << c.name;
        } else {
            // As near as it can: the field touches the frame's top or its sides.
            const bool touches = shown.y + shown.height > c.frame.y + c.frame.height - 1.0f ||
                                 shown.width > c.frame.width - 2.0f;
            EXPECT_TRUE(touches) << c.name << ": shown " << shown.width << "x" << shown.height << " in "
                                 << c.frame.width << "x" << c.frame.height;
        }
    }
}

TEST(FitInFrameTest, NothingToShowOrNoRoomGivesNoFit) {
    const View view = SetupView();
    const std::vector<glm::vec3> field = Field(14.0f);
    EXPECT_FALSE(field_framing::FitInFrame(view, {}, {0, 0, 540, 960}, {}, 20.0f));
    EXPECT_FALSE(field_framing::FitInFrame(view, field, {0, 0, 540, 0}, Middle(field), 20.0f));
}

TEST(FitInBestFrameTest, TakesTheFrameThatShowsTheFieldLargestCentredOnTheMiddleColumn) {
    const View view = SetupView({1280, 720});
    const std::vector<glm::vec3> field = Field(14.0f);
    const glm::vec3 centre = Middle(field);
    const std::vector<Rect> frames = {
        {0, 370, 1280, 110},   // wide and short: under a button at the side
        {260, 370, 900, 330},  // the middle column up to the top: taller, so the tall field shows larger
        {0, 0, 500, 720},      // does not reach across the middle: left out
    };
    const std::optional<Fit> best = field_framing::FitInBestFrame(view, field, frames, 640.0f, centre, 24.4f);
    ASSERT_TRUE(best);
    const std::optional<Fit> tall = field_framing::FitInFrame(view, field, {260, 370, 760, 330}, centre, 24.4f);
    ASSERT_TRUE(tall);
    EXPECT_NEAR(best->distance, tall->distance, 1e-3f) << "the middle column narrowed to be symmetric about x = 640";
    const Rect shown = Shown(view, best->position, field);
    EXPECT_NEAR(shown.center().x, 640.0f, 0.5f);
    EXPECT_GE(shown.y, 370.0f - 0.5f);
}

}  // namespace
