#include "content/level/TutorialOverlayBuilder.h"

#include <stdexcept>
#include <string>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/setup/TutorialManager.h"

namespace {

/// Above the main screens (which draw at 0), below the end and settings panels, which must cover the hints.
constexpr int kOverlaySortOrder = 10;

// Layout in reference canvas units (1080 × 1920). The merge camera frames the trampolines in the lower half of the
// screen; the tutorial moves the hand onto the archers wherever the camera shows them.
const glm::vec2 kMergeHintAnchor{0.5f, 0.3f};
const glm::vec2 kHandSize{180.0f, 180.0f};
const glm::vec2 kMergeTextAnchor{0.5f, 0.62f};
const glm::vec2 kMergeTextSize{620.0f, 130.0f};
// The shoot hint's hand starts about where a thumb lands to pull (a little right of the middle, below the army's
// counters) and pulls down to the left.
const glm::vec2 kShootHintAnchor{0.62f, 0.45f};
const glm::vec2 kShootHintSize{220.0f, 220.0f};
const glm::vec4 kTextBackgroundColor{0.0f, 0.0f, 0.0f, 0.55f};

engine::AnimationCurve ToAnimationCurve(const CurveValue& curve) {
    engine::AnimationCurve result;
    for (const CurveKey& key : curve.keys) result.AddKey({key.time, key.value, key.inTangent, key.outTangent});
    return result;
}

/// A UI object pinned to one anchor point of its parent.
engine::RectTransform& AddPinned(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                 glm::vec2 anchor, glm::vec2 size) {
    engine::GameObject& object = scene.CreateGameObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(glm::vec2(0.0f));
    return rect;
}

/// An icon image that lets taps through.
engine::Image& AddIcon(engine::GameObject& object, const char* icon) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetIcon(icon);
    image.SetRaycastTarget(false);
    return image;
}

/// The shoot hint: a hand whose pull the tutorial animates.
engine::GameObject& AddShootHint(engine::Scene& scene, engine::Transform& canvas, engine::RectTransform*& hand) {
    engine::RectTransform& rect = AddPinned(scene, "shootImage", canvas, kShootHintAnchor, kShootHintSize);
    hand = &AddPinned(scene, "ShootHand", rect.transform(), {0.5f, 0.5f}, kHandSize);
    AddIcon(hand->gameObject(), "hand");
    return rect.gameObject();
}

engine::RectTransform& AddMergeHand(engine::Scene& scene, engine::Transform& canvas) {
    // The hand slides within this group, which stands over the trampolines.
    engine::RectTransform& group = AddPinned(scene, "MergeHint", canvas, kMergeHintAnchor, kHandSize);
    engine::RectTransform& hand = AddPinned(scene, "mergeImage", group.transform(), {0.5f, 0.5f}, kHandSize);
    AddIcon(hand.gameObject(), "hand");
    return hand;
}

engine::GameObject& AddMergeText(engine::Scene& scene, engine::Transform& canvas) {
    engine::RectTransform& background =
        AddPinned(scene, "mergeTextBackground", canvas, kMergeTextAnchor, kMergeTextSize);
    auto& panel = background.gameObject().AddComponent<engine::Image>();
    panel.SetColor(kTextBackgroundColor);
    panel.SetCornerRadius(40.0f);
    panel.SetRaycastTarget(false);

    engine::RectTransform& label = AddPinned(scene, "MergeText", background.transform(), {0.5f, 0.5f}, kMergeTextSize);
    auto& text = label.gameObject().AddComponent<engine::Text>();
    text.SetText("Drag to merge");
    text.SetFontSize(64.0f);
    text.SetRaycastTarget(false);
    return background.gameObject();
}

}  // namespace

void AddTutorialOverlay(engine::Scene& scene, const LevelRefs& refs) {
    if (!refs.root) throw std::runtime_error("tutorial overlay: the level has no root");
    engine::GameObject& overlay = scene.CreateGameObject("TutorialOverlay", &refs.root->transform());
    auto& canvas = overlay.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::CanvasRenderMode::ScreenSpace);
    canvas.SetSortOrder(kOverlaySortOrder);

    engine::RectTransform* shootHand = nullptr;
    engine::GameObject& shootImage = AddShootHint(scene, overlay.transform(), shootHand);
    engine::RectTransform& mergeImage = AddMergeHand(scene, overlay.transform());
    engine::GameObject& mergeTextBackground = AddMergeText(scene, overlay.transform());

    // On the overlay itself: it is created and enabled with the level, and reads the stored flag each time.
    auto& tutorial = overlay.AddComponent<TutorialManager>();
    tutorial.shootImage = &shootImage;
    tutorial.shootHand = shootHand;
    tutorial.mergeImage = &mergeImage;
    tutorial.mergeTextBackground = &mergeTextBackground;
    if (refs.level) tutorial.yoyoCurve = ToAnimationCurve(refs.level->tuning.tutorial.yoyoCurve);
}
