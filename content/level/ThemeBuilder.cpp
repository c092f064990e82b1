#include "content/level/ThemeBuilder.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/vec3.hpp>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/art/MaterialLibrary.h"
#include "content/art/SceneryLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/flow/DayNightSkyboxManager.h"
#include "game/flow/ShootedModelManager.h"

namespace {

using namespace ThemeLayout;

/// Trees and rocks keep out of this band either side of z = 0, where the archers stand and the arrows fly.
constexpr float kClearHalfWidth = 9.5f;
constexpr int kFireflyCount = 40;

/// Drifts a firefly round the spot it was put at, each on its own slow loop.
class FireflyDrift : public engine::Component {
public:
    glm::vec3 home{0.0f};
    float phase = 0.0f;

    void Update() override {
        const float t = engine::Time::time() * 0.7f + phase;
        transform().SetLocalPosition(home + glm::vec3(0.45f * std::sin(t), 0.3f * std::sin(t * 1.7f + 1.0f),
                                                      0.45f * std::cos(t * 0.8f)));
    }
};

/// A repeatable number in [0, 1) from an index: the same level always gets the same scenery.
float Scatter(unsigned index, unsigned salt) {
    unsigned h = index * 0x9E3779B9u + salt * 0x85EBCA6Bu + 0x27d4eb2fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFFu) / static_cast<float>(0x100000);
}

engine::GameObject& Prop(engine::Scene& scene, const std::string& name, engine::Transform& parent, glm::vec3 at,
                         const engine::Mesh& mesh, engine::Material& material, float yaw = 0.0f,
                         float scale = 1.0f) {
    engine::GameObject& object = scene.CreateGameObject(name, &parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    object.transform().SetLocalScale(glm::vec3(scale));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = &mesh;
    renderer.SetSharedMaterial(&material);
    return object;
}

/// The ground height at world x: the player's field, the river bed, or the enemy's field.
float GroundAt(float x) { return x < RIVER_FROM ? PLAYER_FIELD_TOP : ENEMY_FIELD_TOP; }

void AddFields(engine::Scene& scene, engine::Transform& theme) {
    static const engine::Mesh playerField = SceneryLibrary::Field("PlayerField", PLAYER_FIELD_SIZE, 5u);
    static const engine::Mesh enemyField = SceneryLibrary::Field("EnemyField", ENEMY_FIELD_SIZE, 9u);
    engine::Transform& ground = scene.CreateGameObject("Ground", &theme).transform();
    engine::Material& scenery = MaterialLibrary::Scenery();
    Prop(scene, "PlayerField", ground, {PLAYER_FIELD_X, PLAYER_FIELD_TOP, 0.0f}, playerField, scenery);
    Prop(scene, "EnemyField", ground, {ENEMY_FIELD_X, ENEMY_FIELD_TOP, 0.0f}, enemyField, scenery);
    // Boulders along both banks, so the river reads as a river and not as a gap.
    for (unsigned k = 0; k < 14; ++k) {
        const bool playerBank = k % 2 == 0;
        const float z = -21.0f + 42.0f * (static_cast<float>(k) + Scatter(k, 1)) / 14.0f;
        if (std::fabs(z) < 4.8f) continue;  // keep the arrows' line over the river open
        const float x = playerBank ? RIVER_FROM - 0.2f : RIVER_TO + 0.2f;
        Prop(scene, "BankRock" + std::to_string(k), ground, {x, GroundAt(x) - 0.25f, z},
             SceneryLibrary::Rock(static_cast<int>(k % SceneryLibrary::ROCK_COUNT)), scenery, 360.0f * Scatter(k, 2),
             0.8f + 0.6f * Scatter(k, 3));
    }
}

/// A tower with its door toward the battlefield, and its torches (flames on the battlements and on two posts by
/// the door) under a parent of their own. Returns the torches' parent.
engine::GameObject& AddTower(engine::Scene& scene, engine::Transform& theme, const char* name, const char* torches,
                             glm::vec3 at, float yaw) {
    engine::GameObject& tower = Prop(scene, name, theme, at, SceneryLibrary::Tower(), MaterialLibrary::Scenery(), yaw);
    const glm::vec3 posts[2] = {{-1.6f, 0.0f, 3.4f}, {1.6f, 0.0f, 3.4f}};
    for (int k = 0; k < 2; ++k)
        Prop(scene, "TorchPost" + std::to_string(k), tower.transform(), posts[k], SceneryLibrary::TorchPost(),
             MaterialLibrary::Scenery());
    engine::GameObject& parent = scene.CreateGameObject(torches, &tower.transform());
    for (int k = 0; k < SceneryLibrary::TOWER_TORCH_COUNT; ++k)
        Prop(scene, "Torch" + std::to_string(k), parent.transform(), SceneryLibrary::TowerTorchSpot(k),
             SceneryLibrary::Flame(), MaterialLibrary::Flame(), 37.0f * static_cast<float>(k), 1.7f);
    for (int k = 0; k < 2; ++k)
        Prop(scene, "PostTorch" + std::to_string(k), parent.transform(),
             posts[k] + glm::vec3(0.0f, SceneryLibrary::TORCH_POST_HEIGHT, 0.0f), SceneryLibrary::Flame(),
             MaterialLibrary::Flame(), 50.0f * static_cast<float>(k), 0.8f);
    return parent;
}

engine::GameObject& AddNightParticles(engine::Scene& scene, engine::Transform& theme) {
    engine::GameObject& parent = scene.CreateGameObject("NightParticles", &theme);
    for (unsigned k = 0; k < kFireflyCount; ++k) {
        // Over both fields and the river, low over the grass, off the arrows' lane.
        const float x = -30.0f + 58.0f * Scatter(k, 11);
        float z = -16.0f + 32.0f * Scatter(k, 12);
        if (std::fabs(z) < 5.0f) z += z < 0.0f ? -5.0f : 5.0f;
        const glm::vec3 home(x, GroundAt(x) + 0.6f + 2.2f * Scatter(k, 13), z);
        engine::GameObject& fly = Prop(scene, "Firefly" + std::to_string(k), parent.transform(), home,
                                       SceneryLibrary::Firefly(), MaterialLibrary::Firefly());
        auto& drift = fly.AddComponent<FireflyDrift>();
        drift.home = home;
        drift.phase = 6.2831853f * Scatter(k, 14);
    }
    return parent;
}

void AddScenery(engine::Scene& scene, engine::Transform& theme) {
    engine::Transform& scenery = scene.CreateGameObject("Scenery", &theme).transform();
    engine::Material& white = MaterialLibrary::Scenery();
    // Two loose rows of trees and bushes down both long sides of the battlefield, framing the portrait view.
    unsigned index = 0;
    for (float side : {-1.0f, 1.0f}) {
        for (float x = -46.0f; x < 62.0f; x += 4.2f, ++index) {
            if (x > RIVER_FROM - 1.5f && x < RIVER_TO + 1.5f) continue;
            const float z = side * (kClearHalfWidth + 2.5f + 8.0f * Scatter(index, 21));
            const glm::vec3 towerAt = side < 0.0f ? PLAYER_TOWER : ENEMY_TOWER;
            if (std::fabs(x - towerAt.x) < 5.0f && std::fabs(z - towerAt.z) < 5.0f) continue;
            const float pick = Scatter(index, 22);
            const int kind = pick < 0.45f ? 1 : (pick < 0.8f ? 0 : 2);
            Prop(scene, "Tree" + std::to_string(index), scenery, {x + 1.5f * Scatter(index, 23), GroundAt(x), z},
                 SceneryLibrary::Tree(kind), white, 360.0f * Scatter(index, 24), 0.85f + 0.5f * Scatter(index, 25));
            if (Scatter(index, 26) < 0.35f) {
                const float rx = x + 2.0f, rz = z - side * 2.5f;
                Prop(scene, "Rock" + std::to_string(index), scenery, {rx, GroundAt(rx) - 0.15f, rz},
                     SceneryLibrary::Rock(static_cast<int>(index % SceneryLibrary::ROCK_COUNT)), white,
                     360.0f * Scatter(index, 27), 0.7f + 0.5f * Scatter(index, 28));
            }
        }
    }
    // Each side's banners in its own colour at the front of its field.
    struct Banner {
        const char* name;
        glm::vec3 at;
        engine::Material* cloth;
    };
    const Banner banners[] = {
        {"PlayerBanner0", {RIVER_FROM - 2.2f, PLAYER_FIELD_TOP, -6.8f}, &MaterialLibrary::PlayerCloth()},
        {"PlayerBanner1", {RIVER_FROM - 2.2f, PLAYER_FIELD_TOP, 6.8f}, &MaterialLibrary::PlayerCloth()},
        {"PlayerBanner2", {-27.5f, PLAYER_FIELD_TOP, 7.0f}, &MaterialLibrary::PlayerCloth()},
        {"EnemyBanner0", {RIVER_TO + 1.4f, ENEMY_FIELD_TOP, -6.8f}, &MaterialLibrary::EnemyCloth()},
        {"EnemyBanner1", {RIVER_TO + 1.4f, ENEMY_FIELD_TOP, 6.8f}, &MaterialLibrary::EnemyCloth()},
        {"EnemyBanner2", {19.0f, ENEMY_FIELD_TOP, -7.5f}, &MaterialLibrary::EnemyCloth()},
    };
    for (const Banner& banner : banners) {
        engine::GameObject& pole = Prop(scene, banner.name, scenery, banner.at, SceneryLibrary::BannerPole(), white);
        Prop(scene, "Cloth", pole.transform(), {0.0f, 0.0f, 0.0f}, SceneryLibrary::BannerCloth(), *banner.cloth);
    }
    // Clouds high over the far ends of the field, where the battle cameras look.
    const glm::vec3 clouds[] = {{-60, 24, -30}, {-45, 28, 25}, {55, 26, -28}, {75, 30, 18}, {10, 34, -45}, {-15, 32, 40}};
    for (unsigned k = 0; k < 6; ++k)
        Prop(scene, "Cloud" + std::to_string(k), scenery, clouds[k], SceneryLibrary::Cloud(), white,
             360.0f * Scatter(k, 31), 1.2f + Scatter(k, 32));
}

}  // namespace

void AddTheme(engine::Scene& scene, const LevelRefs& refs) {
    if (!refs.root) throw std::runtime_error("theme: the level has no root");
    engine::Transform& theme = scene.CreateGameObject("Theme", &refs.root->transform()).transform();
    AddFields(scene, theme);
    // Each tower stands behind its army, its door turned toward the other side's camera.
    engine::GameObject& playerTorches = AddTower(scene, theme, "PlayerTower", "PlayerTowerTorchs", PLAYER_TOWER, 60.0f);
    engine::GameObject& enemyTorches = AddTower(scene, theme, "EnemyTower", "EnemyTowerTorchs", ENEMY_TOWER, -120.0f);
    engine::GameObject& nightParticles = AddNightParticles(scene, theme);
    AddScenery(scene, theme);

    const bool night = refs.level && refs.level->sky == Sky::Night;
    const bool spear = refs.level && refs.level->model == Missile::Spear;
    auto& sky = scene.CreateGameObject("DayNightSkyboxManager", &theme).AddComponent<DayNightSkyboxManager>();
    sky.dayMaterial = &MaterialLibrary::DaySky();
    sky.nightMaterial = &MaterialLibrary::NightSky();
    sky.skyboxType = night ? SkyboxType::Night : SkyboxType::Day;
    sky.nightParticlesParent = &nightParticles;
    sky.playerTowerTorchsParent = &playerTorches;
    sky.enemyTowerTorchsParent = &enemyTorches;
    auto& missile = scene.CreateGameObject("ShootedModelManager", &theme).AddComponent<ShootedModelManager>();
    missile.shootedModelType = spear ? ShootedModelType::Spear : ShootedModelType::Arrow;
}
