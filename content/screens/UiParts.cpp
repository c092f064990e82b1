/*
 * Turns layout requests into anchor data and then into UI objects. The box functions only compute
 * a Box and leave the scene alone; AddRect creates the object and applies the Box, and the panel,
 * icon, text and button builders go through it before adding their own components. The builders
 * return references, so a caller can configure the result further or hang children under it.
 */
#include "content/screens/UiParts.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace screens {
namespace {

/// Laid over a pressed button's background: dark enough to see under a thumb, light enough to keep its colour.
constexpr glm::vec4 kPressedShade{0.0f, 0.0f, 0.0f, 0.14f};

}  // namespace

// Both anchors meet in one point, so the size delta is the size itself. With anchor (1, 1) and
// offset (-30, -30), the top-right corner lands 30 units in from the parent's corner on both axes.
Box Pinned(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) { return {anchor, anchor, anchor, offset, size}; }

// In a parent 1000 wide, insets of 20 on the left and 40 on the right give a width delta of -60
// and a shift of -10: 940 wide around 490, so from 20 to 960.
Box Stretched(glm::vec2 insetLow, glm::vec2 insetHigh) {
    // With stretched anchors the size delta is what the insets take away, and the anchored position is where the
    // centre moves when the insets differ.
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, (insetLow - insetHigh) * 0.5f, -(insetLow + insetHigh)};
}

// The anchors differ only in x, so the delta's x is width taken away while its y is the full
// height: an inset of 90 in a parent 1080 wide leaves 900.
Box Across(float anchorY, float offsetY, float height, float inset) {
    return {{0.0f, anchorY}, {1.0f, anchorY}, {0.5f, anchorY}, {0.0f, offsetY}, {-2.0f * inset, height}};
}

// With a zero size delta the edges lie exactly on the anchors and scale with the parent.
Box Region(glm::vec2 low, glm::vec2 high) { return {low, high, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }

engine::GameObject& AddRect(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box) {
    engine::GameObject& object = scene.CreateGameObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(box.anchorMin, box.anchorMax);
    rect.SetPivot(box.pivot);
    rect.SetSizeDelta(box.sizeDelta);
    rect.SetAnchoredPosition(box.position);
    return object;
}

engine::Image& AddPanel(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                        glm::vec4 color, float radius, bool raycastTarget) {
    auto& image = AddRect(scene, parent, std::move(name), box).AddComponent<engine::Image>();
    image.SetShape(engine::ImageShape::RoundedRect);
    image.SetCornerRadius(radius);
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

engine::Image& AddIcon(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                       const std::string& icon, glm::vec4 color) {
    auto& image = AddRect(scene, parent, std::move(name), box).AddComponent<engine::Image>();
    image.SetIcon(icon);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& AddText(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                      std::string text, float fontSize, glm::vec4 color, engine::TextAlignment alignment) {
    auto& label = AddRect(scene, parent, std::move(name), box).AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& AddButton(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                          glm::vec4 color, float radius, std::function<void()> onClick) {
    // Leaves raycastTarget at its default of true, since this image is what receives the button's
    // taps.
    engine::Image& background = AddPanel(scene, parent, std::move(name), box, color, radius);
    auto& button = background.gameObject().AddComponent<engine::Button>();
    button.onClick = std::move(onClick);
    // The first child, so it darkens the background under the button's icon and labels.
    engine::Image& shade = AddPanel(scene, background.transform(), "PressedShade", Stretched(), kPressedShade, radius,
                                    false);
    shade.gameObject().SetActive(false);
    button.SetPressedShade(&shade.gameObject());
    return button;
}

}  // namespace screens
