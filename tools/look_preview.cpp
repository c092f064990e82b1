// Renders the game's look without the game: a level's surroundings, the trampoline grid with archers of rising
// rank, the enemy across the river, seen from one of the game's camera poses, written as a PNG. For judging the
// art by eye; exit status 0 written, 1 failed, 2 bad command line, 77 no window or OpenGL here.
//
// The lineup view stands the player's archers of all 14 ranks side by side, built from the game's own archer
// template (so with their rank badges, health bars, size and regalia), facing the camera: two rows of 7 (Rank1 to
// Rank7 above) on the game's portrait screen, one row of 14 where the screen is wider than tall, framed to fill it.
//
//   look_preview OUT.png [merge|player|enemy|lineup] [LEVEL] [WIDTHxHEIGHT]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/PersistentLook.h"
#include "content/SharedData.h"
#include "content/art/MeshBuilder.h"
#include "content/templates/EnemyArcherTemplate.h"
#include "content/templates/PlayerArcherTemplate.h"
#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "content/level/ThemeBuilder.h"
#include "content/templates/PlatformTemplate.h"
#include "content/templates/TrampolineTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlayerRank.h"

namespace {

constexpr int kSkipped = 77;
constexpr float kSlotSpacing = 3.5f;

/// An archer of `rank` from the game's own template (player or enemy), standing at `at` turned `yaw` degrees:
/// dressed, sized and labelled as the game shows it.
engine::GameObject& Archer(engine::Scene& scene, engine::Transform& parent, const engine::Template& archer, glm::vec3 at,
                           float yaw, int rank) {
    engine::GameObject& root = scene.Instantiate(archer, &parent, false);
    root.transform().SetPosition(at);
    root.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    if (auto* player = root.GetComponent<PlayerRank>()) {
        player->PlayerRankType = static_cast<PlayerRankType>(rank);
        player->PlayerRankChange();
    } else if (auto* enemy = root.GetComponent<EnemyRank>()) {
        enemy->EnemyRankType = static_cast<EnemyRankType>(rank);
        enemy->EnemyRankChange();
    }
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
    else if (name == "lineup") view = {};  // framed to the screen by LineupView
    else return false;
    return true;
}

// ---- The lineup ------------------------------------------------------------------------------------------------

constexpr float kLineupFieldOfView = 30.0f;
/// Centre of the lineup, the floor it stands on, and the room each archer takes.
constexpr float kLineupCenterX = -10.0f;
constexpr float kLineupFloor = -0.5f;
constexpr float kLineupSpacing = 1.9f;
/// A tall screen's second row stands this much higher, on a ledge, at the same distance from the camera.
constexpr float kLineupRowRise = 4.7f;
/// Height an archer and its badge take, and the margin round the lineup, metres.
constexpr float kLineupArcherHeight = 3.8f;
constexpr float kLineupMargin = 0.9f;
/// Scenery nearer the camera than this (metres in front of the lineup) is taken away.
constexpr float kLineupClearance = 2.0f;

struct Lineup {
    int perRow;
    int rows;
};

/// Half the width and height the lineup takes, metres.
glm::vec2 LineupHalfSize(const Lineup& lineup) {
    return {0.5f * kLineupSpacing * static_cast<float>(lineup.perRow - 1) + kLineupMargin,
            0.5f * (kLineupRowRise * static_cast<float>(lineup.rows - 1) + kLineupArcherHeight) + kLineupMargin * 0.5f};
}

/// How far back the camera must stand to see the whole lineup on a screen of this aspect.
float LineupDistance(const Lineup& lineup, float aspect) {
    const glm::vec2 half = LineupHalfSize(lineup);
    const float tanHalf = std::tan(glm::radians(kLineupFieldOfView) * 0.5f);
    return std::max(half.x / (tanHalf * aspect), half.y / tanHalf);
}

/// One, two or three rows, whichever shows the archers biggest on this screen.
Lineup LineupFor(int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Lineup best{RANK_COUNT, 1};
    for (int rows = 2; rows <= 3; ++rows) {
        const Lineup candidate{(RANK_COUNT + rows - 1) / rows, rows};
        if (LineupDistance(candidate, aspect) < LineupDistance(best, aspect)) best = candidate;
    }
    return best;
}

/// Where rank `rank` stands: the lowest ranks on the top row, a short last row centred.
glm::vec3 LineupPlace(const Lineup& lineup, int rank) {
    const int row = rank / lineup.perRow, column = rank % lineup.perRow;
    const int inRow = std::min(lineup.perRow, RANK_COUNT - row * lineup.perRow);
    const float x = kLineupCenterX + kLineupSpacing * (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1));
    return {x, kLineupFloor + kLineupRowRise * static_cast<float>(lineup.rows - 1 - row), 0.0f};
}

/// A camera in front of the lineup, far enough back for every archer and badge, looking a little down.
View LineupView(const Lineup& lineup, int width, int height) {
    const float distance = LineupDistance(lineup, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    const glm::vec3 center(kLineupCenterX, kLineupFloor + LineupHalfSize(lineup).y - kLineupMargin * 0.25f, 0.0f);
    return {center + glm::vec3(0.0f, distance * 0.08f, -distance), center, kLineupFieldOfView};
}

/// The ledges the raised rows stand on.
void AddLedges(engine::Scene& scene, engine::Transform& parent, const Lineup& lineup) {
    static const engine::Mesh ledge =
        MeshBuilder("LineupLedge")
            .Color(glm::vec3(0.55f, 0.4f, 0.26f))
            .Box({0, -0.15f, 0}, {kLineupSpacing * static_cast<float>(RANK_COUNT) * 0.5f + 1.0f, 0.3f, 1.6f})
            .Build();
    for (int row = 1; row < lineup.rows; ++row) {
        engine::GameObject& object = scene.CreateGameObject("LineupLedge", &parent);
        object.transform().SetPosition({kLineupCenterX, kLineupFloor + kLineupRowRise * static_cast<float>(row), 0.0f});
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh = &ledge;
        renderer.SetSharedMaterial(&MaterialLibrary::Scenery());
    }
}

/// Takes away the scenery standing between the camera and the lineup (trees, rocks, banners in front of it).
void ClearTheView(engine::Scene& scene, const engine::Transform& lineupRoot) {
    std::vector<engine::GameObject*> inTheWay;
    for (engine::MeshRenderer* renderer : engine::MeshRenderer::allRenderers()) {
        const engine::Transform& t = renderer->transform();
        if (&renderer->scene() != &scene || t.IsChildOf(lineupRoot)) continue;
        if (t.position().z < -kLineupClearance) inTheWay.push_back(&renderer->gameObject());
    }
    for (engine::GameObject* object : inTheWay) object->SetActive(false);
}

/// Every rank from the game's own archer template, facing the camera.
void AddLineup(engine::Scene& scene, engine::Transform& parent, const engine::Template& archer, const Lineup& lineup) {
    AddLedges(scene, parent, lineup);
    for (int rank = 0; rank < RANK_COUNT; ++rank) Archer(scene, parent, archer, LineupPlace(lineup, rank), 180.0f, rank);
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
    // The game's screen inside the window: a wide window shows the portrait column in its middle.
    const Lineup lineup = LineupFor(engine::Screen::width(), engine::Screen::height());
    if (viewName == "lineup") view = LineupView(lineup, engine::Screen::width(), engine::Screen::height());
    SharedData shared;
    engine::PhysicsLayers::ConfigureMasks(data.physics.names, data.physics.collisionMasks);  // the archers' layers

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
        const engine::Template playerArcher = MakePlayerArcherTemplate(data, shared);
        const engine::Template enemyArcher = MakeEnemyArcherTemplate(data, shared);
        if (viewName == "lineup") {
            engine::GameObject& lineupRoot = s.CreateGameObject("Lineup", &root.transform());
            AddLineup(s, lineupRoot.transform(), playerArcher, lineup);
            ClearTheView(s, lineupRoot.transform());
        } else {
            for (int slot = 0; slot < 15; ++slot) {
                const glm::vec3 local(-kSlotSpacing * static_cast<float>(slot / 3), 0.0f, columns[slot % 3]);
                engine::GameObject& t = s.Instantiate(trampoline, &players, false);
                t.transform().SetLocalPosition(local);
                if (slot == 4) t.transform().GetChild(1)->gameObject().GetComponent<engine::SkinnedMeshRenderer>()->SetBlendShapeWeight(0, 70.0f);
                Archer(s, players, playerArcher, players.TransformPoint(local), 90.0f, slot % RANK_COUNT);
            }
            for (std::size_t e = 0; e < level.enemies.size(); ++e)
                Archer(s, root.transform(), enemyArcher, level.enemies[e].position, -90.0f, level.enemies[e].rank);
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
    engine::PhysicsLayers::Reset();
    renderer.reset();
    window.reset();
    return saved ? 0 : 1;
}
