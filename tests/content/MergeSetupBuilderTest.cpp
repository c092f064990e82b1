// The level's merge setup as its builder adds it: a drag over its own surface merges two archers into the shared
// army table and the red point marks the trampoline under the held archer.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "content/LevelRefs.h"
#include "content/SharedData.h"
#include "content/level/MergeSetupBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"
#include "game/setup/MergeTestSupport.h"
#include "game/setup/PlayerRank.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A camera looking straight down at the ground (screen up is +z, screen right is +x) and the player pool.
class MergeSetupBuilderTest : public test::BusCleanTest {
protected:
    MergeSetupBuilderTest() {
        engine::PhysicsLayers::Configure({"Default", "Grid", "MovementGrid"}, {{"Default", "Default"}});
        engine::Pointer::Reset();
        engine::Screen::SetSize(1080, 1920);
        scene = std::make_unique<engine::Scene>();
        shared.RanksData.ranks.assign(RANK_COUNT, 0);
    }
    ~MergeSetupBuilderTest() override {
        scene.reset();
        engine::PhysicsLayers::Reset();
        engine::Pointer::Reset();
    }

    void SetUp() override {
        camera = &mergetest::AddTopDownCamera(*scene);
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Persistent");
            pools = &mergetest::AddArcherPools(s, root, 2);
            return root;
        });
    }

    engine::Transform& AddTrampoline(glm::vec3 at) {
        engine::GameObject& trampoline = scene->CreateGameObject("Trampoline");
        trampoline.SetLayer(engine::LayerMask::NameToLayer("Grid"));
        trampoline.transform().SetPosition(at);
        auto& box = trampoline.AddComponent<engine::BoxCollider>();
        box.SetSize({2, 0.4f, 2});
        box.SetCenter({0, 0.2f, 0});
        return trampoline.transform();
    }

    /// Stands an archer of a rank on a trampoline, as the placement does, and counts it in the shared table.
    PlayerRank& Stand(PlayerRankType rank, engine::Transform& trampoline) {
        engine::GameObject& archer = pools->Player.GetItem();
        archer.GetComponent<PlayerRank>()->PlayerRankType = rank;
        archer.transform().SetParent(&trampoline, true);
        archer.transform().SetLocalPosition(glm::vec3(0.0f));
        archer.transform().SetEulerAngles({0, 90, 0});
        archer.SetActive(true);
        ++shared.RanksData.ranks[static_cast<std::size_t>(rank)];
        return *archer.GetComponent<PlayerRank>();
    }

    void Frame(bool pressed, glm::vec3 over) {
        engine::Pointer::Feed(pressed, glm::vec2(camera->WorldToScreenPoint(over)));
        scene->Step(kFrame);
    }

    std::unique_ptr<engine::Scene> scene;
    SharedData shared;
    engine::Camera* camera = nullptr;
    Pooling* pools = nullptr;
};

TEST_F(MergeSetupBuilderTest, BuiltMergeSetupDragsOverItsOwnSurfaceAndMergesIntoTheSharedTable) {
    LevelRefs refs;
    refs.shared = &shared;
    engine::GameObject& root = scene->Instantiate([&](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& levelRoot = s.CreateGameObject("Level");
        engine::GameObject& players = s.CreateGameObject("Players", &levelRoot.transform());
        players.transform().SetLocalPosition({3.5f, 0, -2});  // slot 0 of the grid
        refs.root = &levelRoot;
        refs.playersParent = &players.transform();
        AddMergeSetup(s, refs);
        return levelRoot;
    });
    // Grid slots 0 and 1 as the placement lays them out under the players' parent.
    engine::Transform& slot0 = AddTrampoline({3.5f, 0, -2});
    engine::Transform& slot1 = AddTrampoline({3.5f, 0, -5.5f});
    Stand(PlayerRankType::Rank1, slot0);
    PlayerRank& standing = Stand(PlayerRankType::Rank1, slot1);

    Frame(true, {3.5f, 0, -2});
    Frame(true, {3.5f, 0, -3.75f});  // over the surface between the two slots
    engine::Transform* held = root.transform().GetChild(root.transform().childCount() - 1);
    ASSERT_TRUE(held->gameObject().CompareTag("Player")) << "the held archer belongs to the level root";
    EXPECT_NEAR(held->position().z, -3.75f, 0.05f) << "the drag surface must lie under the pointer";
    Frame(false, {3.5f, 0, -5.5f});

    EXPECT_EQ(standing.PlayerRankType, PlayerRankType::Rank2);
    EXPECT_EQ(shared.RanksData.ranks[0], 0);
    EXPECT_EQ(shared.RanksData.ranks[1], 1);
    engine::GameObject* marker = scene->Find("RedPoint");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().position(), slot0.position() - glm::vec3(0, 3, 0));
    EXPECT_NE(scene->Find("MovementGrid"), nullptr);
}

}  // namespace
