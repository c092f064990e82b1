#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace engine {

/// A tappable UI object: a press and a release over it call `onClick` once (the UISystem decides).
///
/// The button takes taps where its object's raycast targets are (its Image, or its children's); a button whose
/// object has no Image takes them on its own RectTransform. A label on it never blocks it.
class Button : public Component {
public:
    /// Called once per tap; bound by whoever builds the scene. Empty does nothing.
    std::function<void()> onClick;

    /// A button that is not interactable still covers what is under it but ignores taps. Usually true.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

private:
    bool interactable_ = true;
};

}  // namespace engine
