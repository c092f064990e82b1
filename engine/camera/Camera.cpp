/*
 * Converts between world space, view space and screen pixels, using the pose of the object's
 * Transform and the current screen size. Nothing is cached: matrices and aspect are worked out
 * again on each call, so a moved camera or resized window shows at once. World to pixel goes
 * through the two matrices, while pixel to world goes through ScreenToViewPoint and then the
 * Transform's rotation and position. OnEnable and OnDisable keep the shared list that main()
 * searches.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

float Camera::aspect() const {
    if (Screen::height() <= 0) return 1.0f;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic()) {
        const float halfWidth = orthographicSize_ * aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // Orthographic clip w is 1; a point on the camera plane of a perspective view has no screen position.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    const glm::vec2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const glm::vec2 pixel = (ndc * 0.5f + 0.5f) * size;
    // Depth is view-space z, not the projected depth, so ScreenToWorldPoint can take this result
    // back unchanged.
    return {pixel, view.z};
}

glm::vec3 Camera::ScreenToViewPoint(glm::vec2 pixel, float depth) const {
    // At least one pixel each way, so an empty screen cannot cause a division by zero.
    const glm::vec2 size(static_cast<float>(std::max(Screen::width(), 1)),
                         static_cast<float>(std::max(Screen::height(), 1)));
    const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    if (orthographic()) return {ndc.x * orthographicSize_ * aspect(), ndc.y * orthographicSize_, depth};
    // Half the view's height at depth 1; it grows linearly with depth. With 60 degrees, the top
    // edge at depth 10 lies at 0.577 * 10 = 5.77 units up.
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {ndc.x * halfHeight * aspect() * depth, ndc.y * halfHeight * depth, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ScreenToViewPoint(glm::vec2(screenPoint), screenPoint.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    const glm::vec3 origin = t.position() + rotation * ScreenToViewPoint(pixel, near_);
    // Worked out in view space so the direction stays exact at any clip range (no inverse of a projection).
    const glm::vec3 direction = orthographic() ? glm::vec3(0, 0, 1) : ScreenToViewPoint(pixel, 1.0f);
    return Ray(origin, rotation * direction);
}

Camera* Camera::main() {
    for (Camera* c : live_)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return live_.empty() ? nullptr : live_.front();
}

void Camera::OnEnable() { live_.push_back(this); }

// Removal keeps the order of the rest, which main() relies on for its fallback.
void Camera::OnDisable() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

}  // namespace engine
