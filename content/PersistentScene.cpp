/*
 * Assembles the objects that stay for the whole run and wires their components to the shared
 * variables, the game data and the audio. Each helper creates an object under the persistent root
 * and fills in its component's fields. Managers that work on the same value get a pointer to the
 * same SharedData field, so they need no copies kept in step. The levels are only registered here
 * as templates, in the order of the data.
 */
#include "content/PersistentScene.h"

#include "content/GameData.h"
#include "content/LevelTemplate.h"
#include "content/PersistentLook.h"
#include "content/PoolTemplates.h"
#include "content/SharedData.h"
#include "content/screens/ScreenBuilder.h"
#include "content/screens/ScreenObjects.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Pooling.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/DefaultMusicManager.h"

namespace {

// Takes the template by value and moves it into the pool, so a temporary from PoolTemplates is
// handed over without an extra copy.
void ConfigurePool(Pool& pool, const char* name, engine::Template prefab, const PoolSize& size) {
    pool.Name = name;
    pool.Prefab = std::move(prefab);
    pool.PreloadAmount = size.preloadAmount;
    pool.IncrementSize = size.incrementSize;
}

void AddGameManager(engine::Scene& scene, engine::Transform& root, SharedData& shared) {
    auto& manager = scene.CreateGameObject("GameManager", &root).AddComponent<GameManager>();
    // The same address goes to the save manager, so both work on one coin count.
    manager.Coin = &shared.Coin;
}

// The play zone is a child of the manager's own object, so it stays under the persistent root
// whichever level is current.
void AddLevelManager(engine::Scene& scene, engine::Transform& root, const GameData& data, SharedData& shared) {
    engine::GameObject& object = scene.CreateGameObject("LevelManager", &root);
    engine::GameObject& playZone = scene.CreateGameObject("PlayZone", &object.transform());
    auto& levels = object.AddComponent<LevelManager>();
    levels.playZone = &playZone.transform();
    levels.tutorialLevels = data.tutorialLevels;
    levels.lossesInARow = &shared.LossesInARow;
    // The loop variable must stay a reference: the template keeps the address of this LevelData,
    // and a copy would be gone after the iteration. For the same reason data.levels must not be
    // resized or reordered later. Three levels give three list entries, with entry 0 for the
    // first, and no level objects are created yet.
    for (const LevelData& level : data.levels) levels.levelList.push_back(MakeLevelTemplate(data, level, shared));
}

// Points the save manager straight at the shared variables, so shared must outlive the scene. The
// health ranks and arrow damages come through list accessors instead of the address of a single
// field.
void AddSaveManager(engine::Scene& scene, engine::Transform& root, SharedData& shared) {
    auto& save = scene.CreateGameObject("SaveManager", &root).AddComponent<SaveManager>();
    save.RanksData = &shared.RanksData;
    save.TrampolineAmount = &shared.TrampolineAmount;
    save.Coin = &shared.Coin;
    save.TrampolineLevel = &shared.TrampolineLevel;
    save.ArcherLevel = &shared.ArcherLevel;
    save.HealthRank = shared.HealthRankList();
    save.ArrowDamages = shared.ArrowDamagesList();
}

// Each pool pairs a template with its own sizes from data.pools, so the amounts are tuned in the
// data and not here. The archer templates also take the shared variables.
void AddPooling(engine::Scene& scene, engine::Transform& root, const GameData& data, SharedData& shared) {
    auto& pooling = scene.CreateGameObject("Pooling", &root).AddComponent<Pooling>();
    ConfigurePool(pooling.Arrow, "Arrow", PoolTemplates::Arrow(data), data.pools.arrow);
    ConfigurePool(pooling.Trampoline, "Trampoline", PoolTemplates::Trampoline(data), data.pools.trampoline);
    ConfigurePool(pooling.Player, "Player", PoolTemplates::PlayerArcher(data, shared), data.pools.player);
    ConfigurePool(pooling.Enemy, "Enemy", PoolTemplates::EnemyArcher(data, shared), data.pools.enemy);
}

// Clips keep their slot index: effects[3] in the refs becomes slot 3 of the manager. Slots the
// caller left unfilled stay null. The clips and sources are passed as plain pointers, so their
// owner must keep them alive as long as the scene.
void AddAudio(engine::Scene& scene, engine::Transform& root, const PersistentSceneRefs& refs) {
    auto& effects = scene.CreateGameObject("AudioManager", &root).AddComponent<AudioManager>();
    effects.effects = refs.effects;
    effects.source = refs.effectsSource;
    auto& music = scene.CreateGameObject("DefaultMusicManager", &root).AddComponent<DefaultMusicManager>();
    music.effects = refs.music;
    music.source = refs.musicSource;
}

void AddScreens(engine::Scene& scene, engine::Transform& root, const PersistentSceneRefs& refs) {
    ScreenObjects screens = BuildScreens(scene, &root, *refs.shared);
    // The caller's copy is optional, so a null pointer just skips it. When given, it is
    // overwritten on every build, which replaces pointers to the objects of an earlier scene.
    if (refs.screens) *refs.screens = screens;
}

// The engine camera that the brain places at the live virtual camera of the level; the level's components find
// it as the main camera when they are created.
void AddMainCamera(engine::Scene& scene, engine::Transform& root, const LookObjects& look) {
    engine::GameObject& object = scene.CreateGameObject("Main Camera", &root);
    // The tag has no space, unlike the object's name, and the two are set independently.
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetFieldOfView(50.0f);
    // Together with the far plane this bounds what is drawn: geometry nearer than 0.3 or farther
    // than 400 units along the view is clipped.
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(400.0f);
    object.AddComponent<engine::CameraBrain>();
    AddMainCameraParts(object, look);
}

}  // namespace

engine::Template MakePersistentScene(const PersistentSceneRefs& refs) {
    // The refs are captured by value, so the caller's struct may be a local that is gone before
    // the template runs. What its pointers lead to must still exist then, and data and shared must
    // not be null, since both are dereferenced unchecked.
    return [refs](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("Persistent");
        engine::Transform& t = root.transform();
        // Creation order is subscription order: the game manager hears a level load before the level manager
        // replaces the level, and the save manager refreshes the coin label after the new level exists.
        // The light and the water exist before the first level load, which the theming acts on.
        const LookObjects look = AddLook(scene, t);
        AddGameManager(scene, t, *refs.shared);
        AddLevelManager(scene, t, *refs.data, *refs.shared);
        AddSaveManager(scene, t, *refs.shared);
        AddPooling(scene, t, *refs.data, *refs.shared);
        AddScreens(scene, t, refs);
        AddAudio(scene, t, refs);
        // Comes after AddLook because the camera parts need the water renderer that look carries.
        AddMainCamera(scene, t, look);
        return root;
    };
}
