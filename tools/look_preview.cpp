// Renders the game's look without the game: a level's surroundings, the trampoline grid with archers of rising
// rank, the enemy across the river, seen from one of the game's camera poses, written as a PNG. For judging the
// art by eye; exit status 0 written, 1 failed, 2 bad command line, 77 no window or OpenGL here.
//
//   look_preview OUT.png [merge|player|enemy|lineup] [LEVEL] [WIDTHxHEIGHT]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/PersistentLook.h"
#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "content/level/ThemeBuilder.h"
#include "content/templates/ArcherBody.h"
#include "content/templates/PlatformTemplate.h"
#include "content/templates/TrampolineTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "game/setup/PlayerRank.h"

namespace {

constexpr int kSkipped = 77;
constexpr float kSlotSpacing = 3.5f;

/// Shows the gear a rank wears: the steps from Rank1 up to it, bows and helmets replacing, armour adding up.
void DressForRank(const ArcherGear& gear, int rank, bool enemy) {
    int bow = -1, helmet = -1;
    std::vector<bool> armor(gear.armors.size(), false);
    for (int r = 0; r <= rank; ++r) {
        const RankGearStep& step = RANK_GEAR_STEPS[static_cast<std::size_t>(r)];
        if (step.bow >= 0 && (!enemy || step.enemyTakesBow)) bow = step.bow;
        for (int a : step.armors)
            if (a >= 0) armor[static_cast<std::size_t>(a)] = true;
        if (step.helmet >= 0) helmet = step.helmet;
        if (step.coloredHelmet >= 0)
            gear.helmetRenderers[static_cast<std::size_t>(step.coloredHelmet)]->SetSharedMaterial(
                MaterialLibrary::HelmetColors()[static_cast<std::size_t>(step.helmetMaterial)]);
    }
    for (std::size_t i = 0; i < gear.bows.size(); ++i) gear.bows[i]->SetActive(static_cast<int>(i) == bow);
    for (std::size_t i = 0; i < gear.armors.size(); ++i) gear.armors[i]->SetActive(armor[i]);
    for (std::size_t i = 0; i < gear.helmets.size(); ++i) gear.helmets[i]->SetActive(static_cast<int>(i) == helmet);
}

engine::GameObject& Archer(engine::Scene& scene, engine::Transform& parent, glm::vec3 at, float yaw, int rank,
                           bool enemy) {
    engine::GameObject& root = scene.CreateGameObject(enemy ? "Enemy" : "Player", &parent);
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    const ArcherGear gear = BuildArcherBody(scene, root.transform(),
                                            enemy ? MaterialLibrary::EnemyCloth() : MaterialLibrary::PlayerCloth());
    DressForRank(gear, rank, enemy);
    return root;
}

struct View {
    glm::vec3 position;
    glm::vec3 target;
    float fieldOfView;
};

bool PickView(const std::string& name, View& view) {
    if (name == "merge") view = {{-31.0f, 20.0f, 0.0f}, {-17.0f, 0.0f, 0.0f}, 62.0f};
    else if (name == "player") view = {{-33.0f, 9.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 62.0f};
    else if (name == "enemy") view = {{41.0f, 11.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 62.0f};
    else if (name == "lineup") view = {{-10.0f, 2.4f, -7.5f}, {-10.0f, 1.3f, 0.0f}, 50.0f};
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Initialization ------------------------------------------------------------------------------------
    if (argc < 2) {
        std::fprintf(stderr, "usage: look_preview OUT.png [merge|player|enemy|lineup] [LEVEL] [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string viewName = argc > 2 ? argv[2] : "player";
    View view;
    if (!PickView(viewName, view)) {
        std::fprintf(stderr, "look_preview: %s: expected merge, player, enemy or lineup\n", viewName.c_str());
        return 2;
    }
    const int levelIndex = argc > 3 ? std::atoi(argv[3]) : 0;
    engine::WindowConfig config;
    config.title = "Bowbounce look preview";
    config.allowOffscreen = true;
    config.vsync = false;
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &config.width, &config.height) != 2) {
        std::fprintf(stderr, "look_preview: %s: expected WIDTHxHEIGHT\n", argv[4]);
        return 2;
    }
    GameData data;
    try {
        data = GameData::Load(GameData::DefaultDir());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "look_preview: %s\n", e.what());
        return 1;
    }
    if (levelIndex < 0 || levelIndex >= data.levelCount()) {
        std::fprintf(stderr, "look_preview: level %d: expected 0 … %d\n", levelIndex, data.levelCount() - 1);
        return 2;
    }
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(config, error);
    if (!window) {
        std::printf("no window: %s\n", error.c_str());
        return kSkipped;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(error);
    if (!renderer) {
        std::fprintf(stderr, "look_preview: %s\n", error.c_str());
        return 1;
    }
    engine::Log::SetDebugEnabled(false);
    window->PumpEvents();

    // The scene: the run-long look, the main camera, and one level with its theme and both armies.
    engine::Scene scene;
    const LevelData& level = data.level(levelIndex);
    scene.Instantiate([&](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& root = s.CreateGameObject("Persistent");
        const LookObjects look = AddLook(s, root.transform());
        engine::GameObject& cameraObject = s.CreateGameObject("Main Camera", &root.transform());
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetFieldOfView(view.fieldOfView);
        camera.SetFarClipPlane(400.0f);
        cameraObject.transform().SetPosition(view.position);
        cameraObject.transform().LookAt(view.target);
        AddMainCameraParts(cameraObject, look);
        return root;
    });
    scene.Instantiate([&](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& root = s.CreateGameObject(level.name);
        LevelRefs refs;
        refs.data = &data;
        refs.level = &level;
        refs.root = &root;
        engine::Transform& players = s.CreateGameObject("Players", &root.transform()).transform();
        players.SetPosition(level.tuning.placement.playersParent);
        AddTheme(s, refs);

        engine::GameObject& platforms = s.CreateGameObject("TrampolinePlatforms", &root.transform());
        platforms.transform().SetPosition(players.position());
        engine::GameObject* shown = nullptr;
        for (int v = 0; v < MeshLibrary::PLATFORM_COUNT; ++v) {
            engine::GameObject& p = BuildTrampolinePlatform(s, platforms.transform(), v);
            p.SetActive(v == MeshLibrary::PLATFORM_COUNT - 1);
            if (v == MeshLibrary::PLATFORM_COUNT - 1) shown = &p;
        }
        (void)shown;
        const engine::Template trampoline = MakeTrampolineTemplate(data);
        const float columns[3] = {0.0f, kSlotSpacing, -kSlotSpacing};
        if (viewName == "lineup") {
            // Every rank side by side, Rank1 on the left as the camera sees it.
            for (int rank = 0; rank < RANK_COUNT; ++rank)
                Archer(s, players, {-10.0f + 1.45f * static_cast<float>(rank - 6), -0.5f, 0.0f}, 180.0f, rank, false);
        } else {
            for (int slot = 0; slot < 15; ++slot) {
                const glm::vec3 local(-kSlotSpacing * static_cast<float>(slot / 3), 0.0f, columns[slot % 3]);
                engine::GameObject& t = s.Instantiate(trampoline, &players, false);
                t.transform().SetLocalPosition(local);
                if (slot == 4) t.transform().GetChild(1)->gameObject().GetComponent<engine::SkinnedMeshRenderer>()->SetBlendShapeWeight(0, 70.0f);
                Archer(s, players, players.TransformPoint(local), 90.0f, slot % RANK_COUNT, false);
            }
            for (std::size_t e = 0; e < level.enemies.size(); ++e)
                Archer(s, root.transform(), level.enemies[e].position, -90.0f, level.enemies[e].rank, true);
        }
        return root;
    });

    // ---- The frame -----------------------------------------------------------------------------------------
    scene.Step(1.0f / 60.0f);
    renderer->Render(scene);
    const engine::RenderStats stats = renderer->Stats();
    std::printf("%s, %s view: %d draw calls, %lld triangles, %d mesh batches, %d mesh instances\n", level.name.c_str(),
                viewName.c_str(), stats.drawCalls, stats.triangles, stats.meshBatches, stats.meshInstances);
    const bool saved = renderer->SaveScreenshot(out, error);
    if (!saved) std::fprintf(stderr, "look_preview: %s\n", error.c_str());
    window->SwapBuffers();

    // ---- Shutdown ------------------------------------------------------------------------------------------
    engine::RenderSettings::Reset();
    renderer.reset();
    window.reset();
    return saved ? 0 : 1;
}
