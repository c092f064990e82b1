#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Transform;

/// A tappable UI object: a press and a release over it call `onClick` once (the UISystem decides).
///
/// The button takes taps where its object's raycast targets are (its Image, or its children's); a button whose
/// object has no Image takes them on its own RectTransform. A label on it never blocks it.
///
/// While a finger rests on it the button looks pressed: its press target shrinks to kPressedScale of its size and
/// its shade, when it has one, shows. The UISystem presses and releases it.
class Button : public Component {
public:
    /// Size of the press target while pressed, as a fraction of its resting size.
    static constexpr float kPressedScale = 0.94f;

    /// Called once per tap; bound by whoever builds the scene. Empty does nothing.
    std::function<void()> onClick;

    /// A button that is not interactable still covers what is under it but ignores taps. Usually true.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    /// What shrinks while the button is pressed: its own object unless set (a card drawn over a backing of its
    /// own shrinks whole).
    void SetPressTarget(GameObject* target) { pressTarget_ = target; }
    /// Shown only while the button is pressed (a dark veil over its background); may be unset.
    void SetPressedShade(GameObject* shade) { pressedShade_ = shade; }

    /// A button that covers the screen (a backdrop that closes a panel) keeps its look when pressed. Usually true.
    void SetShowsPress(bool shows) { showsPress_ = shows; }

    /// Whether the finger rests on the button now (true even when it does not show it).
    bool pressed() const { return pressed_; }
    /// Gives the button its pressed look, or its resting look back (the scale it had when pressed).
    void SetPressed(bool pressed);

    void OnDisable() override { SetPressed(false); }

private:
    Transform& PressTarget();

    bool interactable_ = true;
    bool pressed_ = false;
    bool showsPress_ = true;
    glm::vec3 restScale_{1.0f};
    Ref<GameObject> pressTarget_;
    Ref<GameObject> pressedShade_;
};

}  // namespace engine
