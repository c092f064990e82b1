#include "content/PersistentLook.h"

#include <glm/vec3.hpp>

#include "content/art/MaterialLibrary.h"
#include "content/art/SceneryLibrary.h"
#include "content/level/ThemeBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/BusSystem.h"
#include "game/flow/LightningManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/WaterRippleCamera.h"

namespace {

/// Sunlight is warm and bright, moonlight cool and dim, and the ambient light follows the sky; the
/// LightningManager sets the intensity on top of this colour.
struct LightOfDay {
    glm::vec3 color;
    glm::vec3 ambient;
};
constexpr LightOfDay kDayLight{{0.66f, 0.63f, 0.57f}, {0.36f, 0.38f, 0.46f}};
constexpr LightOfDay kNightLight{{0.45f, 0.52f, 0.85f}, {0.16f, 0.18f, 0.33f}};

/// Falling light from behind the player's left shoulder: the sides that face either battle camera are lit
/// differently, so the flat faces read.
constexpr glm::vec3 kSunDirection{0.45f, -0.78f, 0.42f};
constexpr float kWaterLevel = ThemeLayout::WATER_LEVEL;

/// Colours the sun and the ambient light for day or night when a level announces which it is.
class LightOfDayManager : public engine::Component {
public:
    engine::Light* sun = nullptr;

    void OnEnable() override { subscriptions.Add(BusSystem::OnDayOrNight, this, &LightOfDayManager::DayOrNight); }

private:
    void DayOrNight(SkyboxType type) {
        if (type != SkyboxType::Day && type != SkyboxType::Night) return;
        const LightOfDay& light = type == SkyboxType::Night ? kNightLight : kDayLight;
        if (sun) sun->SetColor(light.color);
        engine::RenderSettings::SetAmbientLight(light.ambient);
    }
};

}  // namespace

LookObjects AddLook(engine::Scene& scene, engine::Transform& root) {
    LookObjects look;
    engine::GameObject& sun = scene.CreateGameObject("Sun", &root);
    sun.transform().LookAt(kSunDirection);
    look.sun = &sun.AddComponent<engine::Light>();
    look.sun->SetColor(kDayLight.color);
    look.sun->SetIntensity(LightningManager::DAY_INTENSITY);
    engine::RenderSettings::SetAmbientLight(kDayLight.ambient);
    sun.AddComponent<LightningManager>().directionalLight = look.sun;
    sun.AddComponent<LightOfDayManager>().sun = look.sun;

    engine::GameObject& water = scene.CreateGameObject("Water", &root);
    water.transform().SetPosition({0.0f, kWaterLevel, 0.0f});
    look.water = &water.AddComponent<engine::MeshRenderer>();
    static const engine::Mesh sea = SceneryLibrary::Sea(ThemeLayout::DRY_LAND);
    look.water->mesh = &sea;
    look.water->SetSharedMaterial(&MaterialLibrary::Water());
    return look;
}

void AddMainCameraParts(engine::GameObject& mainCamera, const LookObjects& look) {
    mainCamera.AddComponent<CameraManager>();
    mainCamera.AddComponent<WaterRippleCamera>().waterPlane = look.water;
}
