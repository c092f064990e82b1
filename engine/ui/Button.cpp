/*
 * Applies or undoes a button's pressed look only when the state changes, scaling one target and
 * toggling an optional shade.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform& Button::PressTarget() {
    GameObject* target = pressTarget_.get();
    return target ? target->transform() : transform();
}

void Button::SetPressed(bool pressed) {
    // A repeated press must stop here, or the shrunk scale would be saved as the resting one and
    // shrink again to 0.94 * 0.94.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (!showsPress_) return;
    Transform& target = PressTarget();
    if (pressed) {
        restScale_ = target.localScale();
        target.SetLocalScale(restScale_ * kPressedScale);
    } else {
        target.SetLocalScale(restScale_);
    }
    if (GameObject* shade = pressedShade_.get()) shade->SetActive(pressed);
}

}  // namespace engine
