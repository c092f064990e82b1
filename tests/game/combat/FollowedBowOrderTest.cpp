// Which arrow the arrow camera follows: the bows are put in order at every aim, so that the last shot handler, whose
// arrow the camera films, is the bow with a standing enemy in its lane, then the one in the dotted arc's lane, then
// the one nearest the front. A real scene with bows, an arrow pool and physics.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/ArcherTestSupport.h"
#include "game/combat/Arrow.h"
#include "game/combat/FollowedBowOrder.h"
#include "game/combat/PlayerBow.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"

namespace {

/// The grid's slots as the placement lays them out: row r at x = −3.5 r behind the front, columns at z 0, −3.5, 3.5.
glm::vec3 Slot(int slot) {
    constexpr float kColumnZ[3] = {0.0f, -3.5f, 3.5f};
    return {-10.0f - 3.5f * static_cast<float>(slot / 3), 0.0f, kColumnZ[slot % 3]};
}

struct OrderCase {
    const char* name;
    std::vector<int> trampolines;     ///< slots, in the grid's order
    std::vector<int> enableOrder;     ///< the slots whose archers come on the bus, in this order
    std::vector<glm::vec3> enemies;   ///< standing enemies' positions
    std::vector<glm::vec3> fallen;    ///< enemies no longer on the field (inactive)
    int followed;                     ///< the slot whose arrow the camera must follow
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class FollowedBowOrderTest : public test::BusCleanTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    FollowedBowOrderTest() {
        engine::PhysicsLayers::Configure({"Default", "PlayerArrow", "PlayerBow"}, {{"Default", "Default"}});
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
        scene->Instantiate([](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            auto& pools = root.AddComponent<Pooling>();
            pools.Arrow.Prefab = test::BuildPlainArrow;
            pools.Arrow.PreloadAmount = 4;
            for (Pool* other : {&pools.Trampoline, &pools.Player, &pools.Enemy}) {
                other->Prefab = [](engine::Scene& sc) -> engine::GameObject& { return sc.CreateGameObject("Unused"); };
                other->PreloadAmount = 0;
            }
            return root;
        });
        camera = &scene->CreateGameObject("ArrowCamera").AddComponent<engine::VirtualCamera>();
        players = &scene->CreateGameObject("Players").transform();
        enemies = &scene->CreateGameObject("Enemies").transform();
        order = &scene->CreateGameObject("FollowedBowOrder").AddComponent<FollowedBowOrder>();
        order->playersParent = players;
        order->enemysParent = enemies;
    }
    ~FollowedBowOrderTest() override {
        scene.reset();
        engine::PhysicsLayers::Reset();
    }

    /// Trampolines on `slots`, each with an inactive archer and its bow.
    void Trampolines(const std::vector<int>& slots) {
        for (int slot : slots) {
            engine::Transform& trampoline = scene->CreateGameObject("Trampoline", players).transform();
            trampoline.SetPosition(Slot(slot));
            engine::GameObject& archer = scene->CreateGameObject("Archer", &trampoline);
            archer.SetTag("Player");
            archer.SetActive(false);
            archer.transform().SetLocalPosition(glm::vec3(0.0f));
            engine::GameObject& bow = scene->CreateGameObject("Bow", &archer.transform());
            bow.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
            bow.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
            bows[slot] = &bow.AddComponent<PlayerBow>();
        }
    }
    void Enemy(glm::vec3 at, bool standing) {
        engine::GameObject& enemy = scene->CreateGameObject("Enemy", enemies);
        enemy.transform().SetPosition(at);
        enemy.SetActive(standing);
    }
    /// One volley: the aim, then the shot. Returns the slot whose arrow the camera follows, or −1.
    int Volley() {
        BusSystem::CallPlayersTakeAim();
        BusSystem::CallPlayersTakeShoot({10.0f, 10.0f, 0.0f});
        for (const auto& [slot, bow] : bows)
            if (bow->ArrowClone() && camera->Follow() == &bow->ArrowClone()->transform()) return slot;
        return -1;
    }

    std::unique_ptr<engine::Scene> scene;
    engine::VirtualCamera* camera = nullptr;
    engine::Transform* players = nullptr;
    engine::Transform* enemies = nullptr;
    FollowedBowOrder* order = nullptr;
    std::map<int, PlayerBow*> bows;
};

TEST_P(FollowedBowOrderTest, TheCameraFollowsTheBowMostLikelyToHit) {
    const OrderCase& c = GetParam();
    Trampolines(c.trampolines);
    for (int slot : c.enableOrder) bows[slot]->gameObject().transform().parent()->gameObject().SetActive(true);
    for (glm::vec3 at : c.enemies) Enemy(at, true);
    for (glm::vec3 at : c.fallen) Enemy(at, false);
    BusSystem::CallCameraReference(camera);
    EXPECT_EQ(Volley(), c.followed);
}

INSTANTIATE_TEST_SUITE_P(
    Armies, FollowedBowOrderTest,
    ::testing::Values(
        // Level 1: the enemy lines up opposite the first archer; the bow that came on the bus last has an empty lane.
        OrderCase{"EnemyInTheFirstArchersLane", {0, 1}, {0, 1}, {{25, 0, 0}}, {}, 0},
        // A standing enemy in a bow's lane outweighs the lane of the dotted arc.
        OrderCase{"EnemyOnlyInTheSideLane", {0, 1}, {1, 0}, {{25, 0, -3.5f}}, {}, 1},
        // No one in any bow's lane: the arc's lane, where the player's aim is laid.
        OrderCase{"NoEnemyInTheBowsLanes", {1, 0}, {0, 1}, {{25, 0, 3.5f}}, {}, 0},
        // One lane, two rows: the front row's arrow flies the arc the player sees.
        OrderCase{"FrontRowFirst", {0, 3}, {0, 3}, {{25, 0, 0}}, {}, 0},
        // A fallen enemy leaves its lane empty.
        OrderCase{"FallenEnemyLeavesItsLaneEmpty", {0, 2}, {2, 0}, {{25, 0, 3.5f}}, {{25, 0, 0}}, 2}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FollowedBowOrderTest, EveryAimOrdersTheBowsAgain) {
    Trampolines({0, 1});
    for (int slot : {0, 1}) bows[slot]->gameObject().transform().parent()->gameObject().SetActive(true);
    Enemy({25, 0, 0}, true);
    BusSystem::CallCameraReference(camera);
    EXPECT_EQ(Volley(), 0);

    // The enemies close ranks opposite the other archer.
    enemies->GetChild(0)->SetPosition({25, 0, -3.5f});
    EXPECT_EQ(Volley(), 1);
}

}  // namespace
