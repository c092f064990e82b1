/*
 * Every LateUpdate turns the screen's current aspect into a vertical field of view and hands it to
 * the camera.
 */
#include "game/presentation/PortraitFieldOfView.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Screen.h"

namespace {

/// Never wider than this, degrees, however thin the window: past it the picture bends too much.
constexpr float kWidestFieldOfView = 100.0f;

}  // namespace

float PortraitFieldOfView::FieldOfViewFor(float designFieldOfView, float designAspect, float aspect) {
    // Written negated so that NaN is turned away along with zero and negative aspects, which the
    // division below could not take.
    if (!(aspect > 0.0f) || aspect >= designAspect) return designFieldOfView;
    // A 60 degree design at 9:16 on a 9:20 screen gives 0.577 * 0.5625 / 0.45 = 0.722, about 71.6
    // degrees.
    const float halfTan = std::tan(glm::radians(designFieldOfView) * 0.5f) * designAspect / aspect;
    return std::min(kWidestFieldOfView, glm::degrees(2.0f * std::atan(halfTan)));
}

void PortraitFieldOfView::LateUpdate() {
    if (!camera || engine::Screen::height() <= 0) return;
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    camera->SetFieldOfView(FieldOfViewFor(designFieldOfView, designAspect, aspect));
}
