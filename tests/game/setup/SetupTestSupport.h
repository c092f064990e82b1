#pragma once
// Small builders for the army-setup tests: archers with the full set of gear, trampolines, the pools and a level
// with its placement, all wired the way the game's templates wire them.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/core/BusTestSupport.h"
#include "game/core/GameTypes.h"
#include "game/core/IntVariable.h"
#include "game/core/PlayerRanksData.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlacementManager.h"
#include "game/setup/PlayerRank.h"
#include "support/Numbered.h"

namespace setuptest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Which objects of a gear list are shown (own active flag), in list order.
inline std::vector<int> Shown(const std::vector<engine::GameObject*>& gear) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < gear.size(); ++i)
        if (gear[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}

/// The per-rank tables both sides read, with values that tell every entry and every table apart.
struct RankTables {
    std::array<IntVariable, RANK_COUNT> playerDamage, playerHealth, enemyDamage, enemyHealth;
    RankTables() {
        for (int i = 0; i < RANK_COUNT; ++i) {
            playerDamage[i].Value = 10 + 5 * i;
            playerHealth[i].Value = 15 + 5 * i;
            enemyDamage[i].Value = 200 + i;
            enemyHealth[i].Value = 300 + i;
        }
    }
    static std::vector<IntVariable*> List(std::array<IntVariable, RANK_COUNT>& table) {
        std::vector<IntVariable*> list;
        for (IntVariable& v : table) list.push_back(&v);
        return list;
    }
};

/// Ten helmet materials "M0" … "M9".
struct HelmetMaterials {
    std::vector<std::unique_ptr<engine::Material>> owned;
    std::vector<engine::Material*> list;
    HelmetMaterials() {
        for (int i = 0; i < 10; ++i) {
            owned.push_back(std::make_unique<engine::Material>(Numbered("M", i)));
            list.push_back(owned.back().get());
        }
    }
    /// The index of a material of this set, or -1.
    int IndexOf(const engine::Material* material) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == material) return static_cast<int>(i);
        return -1;
    }
};

/// The gear lists of an archer as its template made them.
struct Gear {
    std::vector<engine::GameObject*> bows, armors, helmets;
    std::vector<engine::MeshRenderer*> helmetRenderers;
};

/// 7 bows, 8 armour pieces and 5 helmets with renderers under `root`, all hidden.
inline Gear AddGear(engine::Scene& scene, engine::Transform& root) {
    Gear gear;
    auto add = [&](const std::string& name, std::vector<engine::GameObject*>& into) -> engine::GameObject& {
        engine::GameObject& piece = scene.CreateGameObject(name, &root);
        piece.SetActive(false);
        into.push_back(&piece);
        return piece;
    };
    for (int i = 0; i < 7; ++i) add("Bow" + std::to_string(i), gear.bows);
    for (int i = 0; i < 8; ++i) add("Armor" + std::to_string(i), gear.armors);
    for (int i = 0; i < 5; ++i)
        gear.helmetRenderers.push_back(&add("Helmet" + std::to_string(i), gear.helmets).AddComponent<engine::MeshRenderer>());
    return gear;
}

/// Gives a rank the damage table, the gear and the helmet materials, as both sides' templates do.
inline void GiveGear(ArcherRank& rank, const Gear& gear, std::vector<IntVariable*> damages,
                     const HelmetMaterials& materials) {
    rank.rankArrowDamages = std::move(damages);
    rank.bows = gear.bows;
    rank.armors = gear.armors;
    rank.helmets = gear.helmets;
    rank.helmetColors = materials.list;
}

/// Adds a side's archer core to the root with its health table; the root bobs.
template <class SideArcher>
SideArcher& AddTestArcher(engine::GameObject& root, std::vector<IntVariable*> rankHealth) {
    auto& archer = root.AddComponent<SideArcher>();
    archer.rankHealth = std::move(rankHealth);
    archer.bobbingTransform = &root.transform();
    return archer;
}

/// A player archer like the game's: root tagged "Player" with PlayerRank and Player, gear and a rank label.
inline engine::Template PlayerArcherTemplate(RankTables* tables, HelmetMaterials* materials) {
    return [tables, materials](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("PlayerArcher");
        root.SetTag("Player");
        const Gear gear = AddGear(scene, root.transform());
        engine::GameObject& label = scene.CreateGameObject("RankNumberUI", &root.transform());
        auto& text = scene.CreateGameObject("RankText", &label.transform()).AddComponent<engine::TextMesh>();
        auto& rank = root.AddComponent<PlayerRank>();
        rank.rankTextMesh = &text;
        GiveGear(rank, gear, RankTables::List(tables->playerDamage), *materials);
        rank.helmetMeshRenderers = gear.helmetRenderers;
        AddTestArcher<Player>(root, RankTables::List(tables->playerHealth)).playerRank = &rank;
        return root;
    };
}

/// An enemy archer like the game's: EnemyRank and Enemy with gear and the enemy's own tables.
inline engine::Template EnemyArcherTemplate(RankTables* tables, HelmetMaterials* materials) {
    return [tables, materials](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject("EnemyArcher");
        const Gear gear = AddGear(scene, root.transform());
        auto& rank = root.AddComponent<EnemyRank>();
        GiveGear(rank, gear, RankTables::List(tables->enemyDamage), *materials);
        AddTestArcher<Enemy>(root, RankTables::List(tables->enemyHealth)).enemyRank = &rank;
        return root;
    };
}

/// A trampoline root with a bed under it, as the archer finds it: the archer becomes the last child.
inline engine::GameObject& BuildTrampoline(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Trampoline");
    scene.CreateGameObject("Bed", &root.transform());
    return root;
}

/// A fresh scene with the four pools, rank tables and materials; the bus must be as clean afterwards as before.
class SetupTest : public test::BusCleanTest {
protected:
    SetupTest() {
        scene = std::make_unique<engine::Scene>();
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            pools = &root.AddComponent<Pooling>();
            pools->Trampoline.Prefab = [](engine::Scene& sc) -> engine::GameObject& { return BuildTrampoline(sc); };
            pools->Player.Prefab = PlayerArcherTemplate(&tables, &materials);
            pools->Enemy.Prefab = EnemyArcherTemplate(&tables, &materials);
            pools->Arrow.Prefab = [](engine::Scene& sc) -> engine::GameObject& { return sc.CreateGameObject("Arrow"); };
            for (Pool* pool : {&pools->Arrow, &pools->Trampoline, &pools->Player, &pools->Enemy}) {
                pool->PreloadAmount = 2;
                pool->IncrementSize = 3;
            }
            return root;
        });
    }
    ~SetupTest() override { scene.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }

    /// Takes an archer of a rank from a pool and activates it, as the placement does.
    template <class Rank>
    Rank& Activate(Pool& pool, int rank) {
        engine::GameObject& archer = pool.GetItem();
        Rank& component = *archer.GetComponent<Rank>();
        if constexpr (std::is_same_v<Rank, PlayerRank>)
            component.PlayerRankType = static_cast<PlayerRankType>(rank);
        else
            component.EnemyRankType = static_cast<EnemyRankType>(rank);
        archer.SetActive(true);
        return component;
    }

    RankTables tables;
    HelmetMaterials materials;
    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
};

/// What a level's placement is built from.
struct LevelSetup {
    int trampolineAmount = 3;
    std::vector<int> ranks = std::vector<int>(RANK_COUNT, 0);
    /// World positions of the spawn points, and the enemies' ranks (one per point).
    std::vector<glm::vec3> spawnPoints;
    std::vector<EnemyRankType> enemyRanks;
};

/// A level instance: the two army parents, the spawn points, two cameras, five platforms and the placement.
class PlacementTest : public SetupTest {
protected:
    ~PlacementTest() override { scene.reset(); }  // before the variables the placement points at

    void LoadLevel(const LevelSetup& setup) {
        trampolineAmount.Value = setup.trampolineAmount;
        ranksData.ranks = setup.ranks;
        level = &scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Level");
            playersParent = &s.CreateGameObject("Players", &root.transform()).transform();
            playersParent->SetPosition({-10, 0, 0});
            enemysParent = &s.CreateGameObject("Enemys", &root.transform()).transform();
            enemysParent->SetPosition({15, 0, 0});
            engine::Transform& points = s.CreateGameObject("EnemyPlacePoints", &root.transform()).transform();
            for (std::size_t i = 0; i < setup.spawnPoints.size(); ++i)
                s.CreateGameObject("SpawnPoint" + std::to_string(i), &points).transform().SetPosition(setup.spawnPoints[i]);
            cameraTarget = &s.CreateGameObject("LevelDataTarget", &root.transform()).transform();
            mergeCamera = &s.CreateGameObject("MergeCamera", &root.transform()).AddComponent<engine::VirtualCamera>();
            playerCamera = &s.CreateGameObject("PlayerCamera", &root.transform()).AddComponent<engine::VirtualCamera>();
            for (engine::VirtualCamera* camera : {mergeCamera, playerCamera}) {
                camera->SetFollow(cameraTarget);
                camera->SetLookAt(cameraTarget);
            }
            platforms.clear();
            for (int i = 0; i < 5; ++i)
                platforms.push_back(&s.CreateGameObject("Platform" + std::to_string(i), &root.transform()));

            placement = &s.CreateGameObject("PlacementManager", &root.transform()).AddComponent<PlacementManager>();
            placement->playerCamera = playerCamera;
            placement->mergeCamera = mergeCamera;
            placement->ranksData = &ranksData;
            placement->playersParent = playersParent;
            placement->enemysParent = enemysParent;
            placement->trampolineAmount = &trampolineAmount;
            placement->enemyPlacePointsParent = &points;
            placement->trampolinePlatform = platforms;
            placement->enemyRanks = setup.enemyRanks;
            return root;
        });
    }

    /// The placed trampoline in a slot.
    engine::Transform& Trampoline(int slot) const { return *placement->TrampolineTransforms().at(static_cast<std::size_t>(slot)); }
    /// The archer standing on the trampoline in a slot, or nullptr.
    PlayerRank* ArcherOn(int slot) const {
        engine::Transform& t = Trampoline(slot);
        engine::Transform* last = t.GetChild(t.childCount() - 1);
        return last && last->gameObject().CompareTag("Player") ? last->gameObject().GetComponent<PlayerRank>() : nullptr;
    }
    /// Rank values of the archers on the placed trampolines in slot order, -1 for a free one.
    std::vector<int> RanksBySlot() const {
        std::vector<int> ranks;
        for (std::size_t slot = 0; slot < placement->TrampolineTransforms().size(); ++slot) {
            const PlayerRank* archer = ArcherOn(static_cast<int>(slot));
            ranks.push_back(archer ? static_cast<int>(archer->PlayerRankType) : -1);
        }
        return ranks;
    }
    /// Indices of the shown platforms.
    std::vector<int> ShownPlatforms() const { return Shown(platforms); }
    /// Local positions of the enemies, in child order.
    std::vector<glm::vec3> EnemyPositions() const {
        std::vector<glm::vec3> positions;
        for (const engine::Transform* enemy : enemysParent->children()) positions.push_back(enemy->localPosition());
        return positions;
    }

    IntVariable trampolineAmount;
    PlayerRanksData ranksData;
    engine::GameObject* level = nullptr;
    engine::Transform* playersParent = nullptr;
    engine::Transform* enemysParent = nullptr;
    engine::Transform* cameraTarget = nullptr;
    engine::VirtualCamera* mergeCamera = nullptr;
    engine::VirtualCamera* playerCamera = nullptr;
    std::vector<engine::GameObject*> platforms;
    PlacementManager* placement = nullptr;
};

}  // namespace setuptest
