/*
 * Keeps the live lights in the order they were enabled, so sun() returns the given scene's
 * earliest one still live.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

Light* Light::sun(const Scene& scene) {
    for (Light* light : live_)
        if (&light->scene() == &scene) return light;
    return nullptr;
}

void Light::OnEnable() { live_.push_back(this); }

void Light::OnDisable() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

}  // namespace engine
