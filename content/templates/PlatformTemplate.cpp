#include "content/templates/PlatformTemplate.h"

#include <algorithm>
#include <string>

#include <glm/vec3.hpp>

#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

/// Rows of the grid lie 3.5 m apart toward −x.
constexpr float kRowSpacing = 3.5f;
/// The slab's top meets the feet of the trampolines' legs.
constexpr float kTopY = -0.5f;

}  // namespace

engine::GameObject& BuildTrampolinePlatform(engine::Scene& scene, engine::Transform& gridFrame, int variant) {
    const glm::vec3 size = MeshLibrary::PlatformSize(variant);
    const float lastRow = static_cast<float>(std::clamp(variant, 0, MeshLibrary::PLATFORM_COUNT - 1));
    engine::GameObject& platform = scene.CreateGameObject("Platform" + std::to_string(variant), &gridFrame);
    // Centred between the front row (x = 0) and the last row it carries.
    platform.transform().SetLocalPosition({-kRowSpacing * lastRow * 0.5f, kTopY - size.y * 0.5f, 0.0f});
    auto& renderer = platform.AddComponent<engine::MeshRenderer>();
    renderer.mesh = &MeshLibrary::Platform(variant);
    renderer.SetSharedMaterial(&MaterialLibrary::Platform());
    return platform;
}
