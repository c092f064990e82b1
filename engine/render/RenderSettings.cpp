/*
 * Works out the three sky colours, filling a missing horizon from the top and a missing bottom
 * from the horizon, and restores the shared defaults.
 */
#include "engine/render/RenderSettings.h"

#include <glm/common.hpp>

#include "engine/render/Material.h"

namespace engine {

SkyGradient SkyGradient::Day() { return {{0.25f, 0.55f, 0.92f}, {0.72f, 0.86f, 0.97f}, {0.55f, 0.66f, 0.74f}}; }

SkyGradient SkyGradient::FromMaterial(const Material* sky) {
    if (!sky) return Day();
    SkyGradient g;
    g.top = sky->HasProperty("_TopColor") ? glm::vec3(sky->GetVector("_TopColor")) : glm::vec3(sky->color());
    // A top channel of 0.2 gives 0.2 × 0.65 + 0.35 = 0.48 here, and 0.384 for the bottom.
    g.horizon = sky->HasProperty("_HorizonColor") ? glm::vec3(sky->GetVector("_HorizonColor"))
                                                   : glm::mix(g.top, glm::vec3(1.0f), 0.35f);
    g.bottom = sky->HasProperty("_BottomColor") ? glm::vec3(sky->GetVector("_BottomColor")) : g.horizon * 0.8f;
    return g;
}

void RenderSettings::Reset() {
    skybox_ = nullptr;
    // The same numbers as the member's initializer in the header; change both together.
    ambient_ = {0.38f, 0.40f, 0.46f};
}

}  // namespace engine
