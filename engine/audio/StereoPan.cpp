/*
 * Turns a world point's horizontal position on the main camera's screen into a stereo pan.
 */
#include "engine/audio/StereoPan.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"

namespace engine {

float PanAt(glm::vec3 worldPoint, float spread) {
    const Camera* camera = Camera::main();
    if (!camera || Screen::width() <= 0) return 0.0f;
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // Written as a negation so that a NaN depth also returns the centre.
    if (!(screen.z > 0.0f)) return 0.0f;
    const float across = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;  // -1 left edge, +1 right
    const float pan = across * spread;
    return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

}  // namespace engine
