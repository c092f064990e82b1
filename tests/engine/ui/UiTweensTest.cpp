// Colour, fade and fill tweens of UI graphics.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps whole frames, rounded to the nearest: 0.35 s is 21 steps. Without the added half, a
// product just under a whole number would lose a frame.
void StepSeconds(Scene& scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) scene.Step(kFrame);
}

void ExpectColor(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "channel " << i;
}

TEST(UiTweensTest, EachTweenReachesItsEndAndTouchesOnlyItsOwnProperty) {
    Scene scene;
    GameObject& o = scene.CreateGameObject("Icon");
    Image& image = o.AddComponent<Image>();
    Text& text = o.AddComponent<Text>();
    const glm::vec4 yellow(1, 0.8078431f, 0.2941177f, 1);
    image.SetColor(yellow);
    image.SetFillAmount(1);
    text.SetColor(yellow);

    // All three run at once on one object. Linear easing makes the midpoint predictable: alpha 1
    // to 0.25 passes 0.625, fill 1 to 0.2 passes 0.6. The 0.03 tolerance allows one frame's
    // progress, 0.025 and about 0.027.
    DOFade(image, 0.25f, 0.5f).SetEase(Ease::Linear);
    DOFade(text, 0.0f, 0.5f);
    DOFillAmount(image, 0.2f, 0.5f).SetEase(Ease::Linear);
    StepSeconds(scene, 0.25f);
    EXPECT_NEAR(image.alpha(), 0.625f, 0.03f) << "halfway through a linear fade";
    EXPECT_NEAR(image.fillAmount(), 0.6f, 0.03f);
    // 15 + 21 frames make 0.6 s, past the 0.5 s duration, so end values are exact.
    StepSeconds(scene, 0.35f);
    ExpectColor(image.color(), {yellow.r, yellow.g, yellow.b, 0.25f});
    ExpectColor(text.color(), {yellow.r, yellow.g, yellow.b, 0.0f});
    EXPECT_NEAR(image.fillAmount(), 0.2f, 1e-4f);

    const glm::vec4 midGray(0.6415094f, 0.6415094f, 0.6415094f, 1);
    // Alpha is tweened too, back up to 1 from the faded 0.25 and 0.
    DOColor(image, midGray, 0.45f);
    DOColor(text, midGray, 0.45f);
    StepSeconds(scene, 0.5f);
    ExpectColor(image.color(), midGray);
    ExpectColor(text.color(), midGray);
    EXPECT_NEAR(image.fillAmount(), 0.2f, 1e-4f);
}

TEST(UiTweensTest, TweenOfADestroyedImageEndsWithoutTouchingIt) {
    Scene scene;
    GameObject& o = scene.CreateGameObject("Coin");
    Image& image = o.AddComponent<Image>();
    bool completed = false;
    Tween fade = DOFade(image, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    // One frame gets the fade under way before its target goes.
    scene.Step(kFrame);
    scene.DestroyImmediate(o);
    StepSeconds(scene, 1.0f);
    // The fade's full duration has passed, yet completion must not be reported.
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
