#pragma once
// Small builders for the screen canvas: rectangles, images, icons, labels and buttons, laid out with anchors so
// that they keep their place on any portrait screen.
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace screens {

/// Where a rectangle sits in its parent: anchors, pivot, anchored position and size delta, in canvas units.
struct Box {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

/// A rectangle of `size` pinned at a point of the parent (0,0 bottom-left, 1,1 top-right), which is also its
/// pivot, moved by `offset`.
Box Pinned(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
/// A rectangle stretched over the parent, kept `insetLow` (left, bottom) and `insetHigh` (right, top) inside it.
Box Stretched(glm::vec2 insetLow = {0.0f, 0.0f}, glm::vec2 insetHigh = {0.0f, 0.0f});

/// A band across the whole width of the parent, `inset` in from both sides, `height` tall, pinned at the height
/// `anchorY` (0 bottom, 1 top, also its pivot) and moved up by `offsetY`.
Box Across(float anchorY, float offsetY, float height, float inset = 0.0f);
/// The part of the parent between two fractions of its size (0,0 bottom-left, 1,1 top-right).
Box Region(glm::vec2 low, glm::vec2 high);

/// An object with a RectTransform laid out by `box`.
engine::GameObject& AddRect(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box);
/// A rounded rectangle (radius in canvas units) in `color`; it takes taps unless `raycastTarget` is false.
engine::Image& AddPanel(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                        glm::vec4 color, float radius, bool raycastTarget = true);
/// A named procedural icon in `color` that never takes taps.
engine::Image& AddIcon(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                       const std::string& icon, glm::vec4 color);
/// A label that never takes taps.
engine::Text& AddText(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                      std::string text, float fontSize, glm::vec4 color,
                      engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
/// A rounded button: an Image in `color` that takes the taps and a Button calling `onClick`, with a dark shade
/// as its first child that shows while it is pressed.
engine::Button& AddButton(engine::Scene& scene, engine::Transform& parent, std::string name, const Box& box,
                          glm::vec4 color, float radius, std::function<void()> onClick);

}  // namespace screens
