// The battle's hit labels: what they say, how a mass kill merges into few labels, and that every label stays whole
// on the screen, under the top bar and clear of the others.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/HitReport.h"
#include "game/flow/FlowTestSupport.h"
#include "game/presentation/HitFeedback.h"

namespace {

constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;
// The bottom of the army counters: no label reaches above it.
constexpr float kCountersBottom = 1500.0f;

class HitFeedbackTest : public flowtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        Build("Battle", [&](engine::Scene& s, engine::Transform& root) {
            // Looking along +z from the origin, so a point 10 m ahead at x = 0 is the screen's middle.
            camera = &s.CreateGameObject("Main Camera", &root).AddComponent<engine::Camera>();
            auto& counters = s.CreateGameObject("ArmyCounters", &root).AddComponent<engine::RectTransform>();
            counters.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            counters.SetPivot({0.0f, 0.0f});
            counters.SetSizeDelta({kWidth, kHeight - kCountersBottom});
            counters.SetAnchoredPosition({0.0f, kCountersBottom});
            feedback = &s.CreateGameObject("HitLabels", &root).AddComponent<HitFeedback>();
            feedback->keepBelow = &counters;
            for (std::size_t i = 0; i < feedback->labels.size(); ++i) {
                engine::GameObject& label = s.CreateGameObject("HitLabel", &root);
                auto& rect = label.AddComponent<engine::RectTransform>();
                rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
                label.AddComponent<engine::Image>();
                feedback->labels[i] = &label.AddComponent<engine::Text>();
                label.SetActive(false);
            }
        });
        Frames(1);
    }

    /// The captions of the labels shown, in slot order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const engine::Text* label : feedback->labels)
            if (label->gameObject().activeSelf()) shown.push_back(label->text());
        return shown;
    }

    /// Screen rectangles of the labels shown.
    std::vector<engine::Rect> Rects() const {
        std::vector<engine::Rect> rects;
        for (const engine::Text* label : feedback->labels)
            if (label->gameObject().activeSelf())
                rects.push_back(label->gameObject().GetComponent<engine::RectTransform>()->ScreenRect());
        return rects;
    }

    static void Hit(glm::vec3 where, int damage, bool head) { HitListener::Tell({where, damage, head}); }

    engine::Camera* camera = nullptr;
    HitFeedback* feedback = nullptr;
};

TEST_F(HitFeedbackTest, AVolleyOfHitsMergesIntoOneLabelOfEachKindThatFadesAway) {
    Hit({-2, 0, 10}, 22, true);
    Hit({0, 0, 10}, 15, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"HEADSHOT!", "-15"}));
    Frames(6);  // 0.1 s later the rest of the volley lands
    Hit({2, 0, 10}, 22, true);
    Hit({3, 0, 10}, 22, true);
    Hit({1, 0, 10}, 15, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"HEADSHOT! \u00d73", "-30"})) << "a mass kill never piles up";

    Frames(static_cast<int>((HitFeedback::SHOW_SECONDS + HitFeedback::FADE_SECONDS) * 60.0f) - 6);
    EXPECT_EQ(Shown().size(), 2u) << "a merge restarts the label's life";
    Frames(7);
    EXPECT_TRUE(Shown().empty());

    Hit({0, 0, 10}, 15, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"-15"})) << "a later hit gets a new label";
}

TEST_F(HitFeedbackTest, HitsTooFarApartToMergeEachGetALabelAndNeverMoreThanFourShow) {
    // Head and body hits by turns, each just too late to merge with the last label of its kind.
    for (int i = 0; i < 8; ++i) {
        const bool head = i % 2 == 0;
        Hit({static_cast<float>(i % 4) - 2.0f, 0, 10}, 10 + i, head);
        const std::vector<std::string> shown = Shown();
        EXPECT_LE(shown.size(), 4u);
        if (!head) {
            std::string damage = "-";
            damage += std::to_string(10 + i);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), damage), 1) << i;
        }
        EXPECT_GE(std::count(shown.begin(), shown.end(), "HEADSHOT!"), head ? 1 : 0) << i;
        Frames(static_cast<int>(HitFeedback::MERGE_SECONDS * 60.0f / 2.0f) + 1);
    }
}

TEST_F(HitFeedbackTest, LabelsStayWholeOnTheScreenUnderTheCountersAndClearOfEachOther) {
    const float edge = 1.0f / (camera->WorldToScreenPoint({1, 0, 10}).x / (kWidth / 2) - 1.0f);
    const struct {
        const char* where;
        glm::vec3 point;
    } cases[] = {
        {"far off the right edge", {edge * 3, 0, 10}},
        {"off the left edge", {-edge * 1.2f, 0, 10}},
        {"high above, under the top bar", {0, edge * 3, 10}},
        {"below the screen", {0, -edge * 3, 10}},
        {"behind the camera", {0, 0, -10}},
    };
    for (const auto& c : cases) {
        Hit(c.point, 22, true);
        Hit(c.point, 15, false);  // the same spot: the second label stacks below the first
        for (int frame = 0; frame < 70; frame += 10) {
            const std::vector<engine::Rect> rects = Rects();
            ASSERT_EQ(rects.size(), 2u) << c.where;
            for (const engine::Rect& r : rects) {
                EXPECT_GE(r.x, 0.0f) << c.where;
                EXPECT_LE(r.x + r.width, kWidth) << c.where;
                EXPECT_GE(r.y, 0.0f) << c.where;
                EXPECT_LE(r.y + r.height, kCountersBottom) << c.where << ", frame " << frame;
            }
            const engine::Rect& a = rects[0];
            const engine::Rect& b = rects[1];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << c.where << ": the two labels overlap at frame " << frame;
            Frames(10);
        }
        Frames(60);  // both gone before the next case
        ASSERT_TRUE(Shown().empty()) << c.where;
    }
}

TEST_F(HitFeedbackTest, OnlyAnEnabledDisplayListens) {
    EXPECT_EQ(HitListener::Current(), feedback);
    Hit({0, 0, 10}, 15, false);
    feedback->gameObject().SetActive(false);
    EXPECT_EQ(HitListener::Current(), nullptr);
    EXPECT_TRUE(Shown().empty()) << "a hidden display hides its labels";
    Hit({0, 0, 10}, 15, false);  // told to no one
    feedback->gameObject().SetActive(true);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
