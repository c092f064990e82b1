// Archers grow with rank, as the game's templates build them: every rank stands taller and wears at least as much
// as the one below, while the hit zones and the bow holder keep their Rank1 place and size exactly at every rank and
// aim (growing changes nothing an arrow meets); a held archer is lifted and comes back to its exact resting pose.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/PoolTemplates.h"
#include "content/SharedData.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/ArcherBow.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"
#include "game/setup/ArcherStature.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlayerRank.h"

namespace {

// Every simulated frame lasts the same 1/60 s, so a frame count in a test is a duration:
// Frames(30) is half a second.
constexpr float kFrame = 1.0f / 60.0f;

/// What an arrow meets: both hit zones' world boxes and the bow holder's world position.
struct Targets {
    glm::vec3 headCenter, headSize, bodyCenter, bodySize, bowHolder;
};

// An ASSERT inside the lambda leaves only the lambda. When a zone is not found, the failure is
// recorded, that zone's centre and size stay zero, and the measuring goes on with the next part.
Targets Measure(engine::GameObject& archer) {
    auto box = [&](const char* path, glm::vec3& center, glm::vec3& size) {
        engine::Transform* zone = archer.transform().Find(path);
        ASSERT_NE(zone, nullptr) << path;
        const auto* collider = zone->gameObject().GetComponent<engine::BoxCollider>();
        // The centre goes through the zone's whole transform, so it follows the aim. The size is
        // only multiplied by the world scale, so turning a zone leaves it alone while scaling any
        // of its parents shows up.
        center = zone->TransformPoint(collider->center());
        size = collider->size() * zone->lossyScale();
    };
    Targets t{};
    box("Hips/SpineAim/Spine/Chest/Head/HeadHitZone", t.headCenter, t.headSize);
    box("Hips/BodyHitZone", t.bodyCenter, t.bodySize);
    t.bowHolder = archer.GetComponentInChildren<ArcherBow>()->transform().position();
    return t;
}

// Compares with exact equality, axis by axis, without a tolerance: even a rounding difference
// counts as a moved target.
void ExpectSame(const Targets& a, const Targets& b, const std::string& what) {
    auto near = [&](glm::vec3 x, glm::vec3 y, const char* part) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(x[k], y[k]) << what << ": " << part << " axis " << k;
    };
    near(a.headCenter, b.headCenter, "head zone centre");
    near(a.headSize, b.headSize, "head zone size");
    near(a.bodyCenter, b.bodyCenter, "body zone centre");
    near(a.bodySize, b.bodySize, "body zone size");
    near(a.bowHolder, b.bowHolder, "bow holder");
}

// Climbs from `t` up to, but not including, `root`, so a mesh nested at any depth below an aura or
// lift shadow counts too.
bool IsRegalia(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p && p != &root; p = p->parent())
        if (p->gameObject().name() == "Aura" || p->gameObject().name() == "LiftShadow") return true;
    return false;
}

/// The top of the drawn body (aura and shadow left out), metres above the feet, and the number of pieces drawn.
struct Look {
    float height;
    int pieces;
};

// The renderer list is not limited to this archer, so renderers outside its hierarchy, not live or
// without a mesh are skipped first. Height starts at 0, the level of the feet, and can only grow.
Look MeasureLook(const engine::GameObject& archer) {
    Look look{0.0f, 0};
    const engine::Transform& root = archer.transform();
    for (const engine::MeshRenderer* renderer : engine::MeshRenderer::allRenderers()) {
        const engine::Transform& t = renderer->transform();
        if (!t.IsChildOf(root) || !renderer->isLive() || !renderer->mesh) continue;
        // Counted before the regalia check: an aura adds to what the archer wears but never to how
        // tall it stands.
        ++look.pieces;
        if (IsRegalia(t, root)) continue;
        // Vertices are taken to world space one by one, so the scale and pose of every parent are
        // part of the height.
        for (const glm::vec3& p : renderer->mesh->positions) look.height = std::max(look.height, t.TransformPoint(p).y - root.position().y);
    }
    return look;
}

/// The shipped data's layers, and pools that hold the game's own archer templates.
class ArcherStatureTest : public test::BusCleanTest {
protected:
    ArcherStatureTest() {
        data = GameData::Load(GameData::DefaultDir());
        engine::PhysicsLayers::ConfigureMasks(data.physics.names, data.physics.collisionMasks);
        scene = std::make_unique<engine::Scene>();
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            pools = &root.AddComponent<Pooling>();
            // These two pools get no prefab here, so they are told to preload nothing.
            for (Pool* pool : {&pools->Trampoline, &pools->Arrow}) pool->PreloadAmount = 0;
            pools->Player.Prefab = PoolTemplates::PlayerArcher(data, shared);
            pools->Enemy.Prefab = PoolTemplates::EnemyArcher(data, shared);
            return root;
        });
    }
    ~ArcherStatureTest() override {
        // Members are destroyed only after this body has run. The explicit reset takes the scene
        // down while the physics layers are still configured; `pools` points into the scene and is
        // invalid from here on.
        scene.reset();
        engine::PhysicsLayers::Reset();
    }

    // Takes a player archer from its pool and stands it away from the origin, turned by 90
    // degrees, so that its world and local coordinates differ.
    engine::GameObject& Player() {
        engine::GameObject& archer = pools->Player.GetItem();
        archer.transform().SetPosition({2, 0, 3});
        archer.transform().SetEulerAngles({0, 90, 0});
        archer.SetActive(true);
        return archer;
    }
    // `rank` counts from 0, so 9 means Rank10. Writing the type is followed by the change call,
    // which applies it. The archer must carry a PlayerRank or an EnemyRank.
    static void SetRank(engine::GameObject& archer, int rank) {
        if (auto* player = archer.GetComponent<PlayerRank>()) {
            player->PlayerRankType = static_cast<PlayerRankType>(rank);
            player->PlayerRankChange();
        } else {
            auto* enemy = archer.GetComponent<EnemyRank>();
            enemy->EnemyRankType = static_cast<EnemyRankType>(rank);
            enemy->EnemyRankChange();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }

    GameData data;
    SharedData shared;
    std::unique_ptr<engine::Scene> scene;
    Pooling* pools = nullptr;
};

TEST_F(ArcherStatureTest, EveryRankStandsTallerAndWearsAtLeastAsMuchAsTheOneBelow) {
    engine::GameObject& archer = Player();
    Look previous{0.0f, 0};
    // One archer climbs through all the ranks, so each look is compared with the one just before
    // it. Rank1 is compared with an empty look: height 0 and no pieces.
    for (int rank = 0; rank < RANK_COUNT; ++rank) {
        SetRank(archer, rank);
        Frames(1);
        const Look look = MeasureLook(archer);
        EXPECT_GT(look.height, previous.height + 0.01f) << "Rank" << rank + 1 << " is no taller than the rank below";
        EXPECT_GE(look.pieces, previous.pieces) << "Rank" << rank + 1 << " wears less than the rank below";
        previous = look;
    }
    EXPECT_GT(previous.height, 2.6f) << "Rank14 towers over Rank1";
}

TEST_F(ArcherStatureTest, HitZonesAndBowHolderKeepTheirRank1PlaceAtEveryRankAndAim) {
    engine::GameObject& player = Player();
    engine::GameObject& enemy = pools->Enemy.GetItem();
    enemy.transform().SetPosition({14, 0, -3});
    enemy.transform().SetEulerAngles({0, -90, 0});
    enemy.SetActive(true);
    for (engine::GameObject* archer : {&player, &enemy}) {
        engine::Transform* spineAim = archer->transform().Find("Hips/SpineAim");
        ASSERT_NE(spineAim, nullptr);
        // Level, 25 degrees one way and 25 degrees the other (335 is 360 - 25).
        for (float pitch : {0.0f, 25.0f, 335.0f}) {
            // The aim itself moves the head zone, so each pitch needs its own Rank1 measurement.
            // No frame is stepped in this test, so the animator cannot change the pose between two
            // measurements.
            SetRank(*archer, 0);
            spineAim->SetEulerAngles({0, 180, pitch});
            const Targets rank1 = Measure(*archer);
            for (int rank = 1; rank < RANK_COUNT; ++rank) {
                SetRank(*archer, rank);
                // Set again after each rank change, so that both measurements are taken at the
                // same aim.
                spineAim->SetEulerAngles({0, 180, pitch});
                ExpectSame(Measure(*archer), rank1, archer->name() + " Rank" + std::to_string(rank + 1) + " at pitch " +
                                                        std::to_string(static_cast<int>(pitch)));
            }
        }
    }
}

TEST_F(ArcherStatureTest, HeldArcherRisesAndComesBackToItsExactRestingPose) {
    engine::GameObject& archer = Player();
    archer.GetComponent<engine::Animator>()->SetEnabled(false);  // its breathing would nod the head zone meanwhile
    SetRank(archer, 9);
    auto& stature = *archer.GetComponent<ArcherStature>();
    engine::Transform& hips = *archer.transform().Find("Hips");
    engine::Transform& look = *archer.transform().Find("Hips/HipsLook");
    engine::GameObject& shadow = archer.transform().Find("LiftShadow")->gameObject();
    const glm::vec3 restPosition = hips.localPosition(), restScale = look.localScale();
    const Targets rest = Measure(archer);
    EXPECT_FALSE(shadow.activeSelf());

    stature.SetLifted(true);
    Frames(30);
    EXPECT_GT(hips.localPosition().y, restPosition.y + 0.5f) << "raised off the board";
    EXPECT_GT(look.localScale().x, restScale.x * 1.05f) << "and a little bigger";
    EXPECT_TRUE(shadow.activeSelf()) << "with a shadow under it";

    // The refusal starts while the archer is still on its way down, so the two movements overlap.
    // After 10 frames (about 0.17 s) something must still move; after 50 in all (about 0.83 s)
    // everything must have stopped.
    stature.SetLifted(false);
    stature.Refuse();
    Frames(10);
    EXPECT_TRUE(stature.moving());
    Frames(40);
    EXPECT_FALSE(stature.moving());
    // Exact equality: the archer must land on its stored pose, since a small remainder would add
    // up over repeated lifts.
    EXPECT_EQ(hips.localPosition(), restPosition);
    EXPECT_EQ(look.localScale(), restScale);
    EXPECT_EQ(hips.localScale(), glm::vec3(1.0f)) << "no bone is ever scaled";
    EXPECT_NEAR(hips.localEulerAngles().y, 0.0f, 1e-4f) << "the refusal's shake is over";
    EXPECT_FALSE(shadow.activeSelf());
    ExpectSame(Measure(archer), rest, "set down");

    // Five frames are about 0.08 s. No frame follows the return to the pool, so the lift has to be
    // cleared within PutItem itself.
    stature.SetLifted(true);
    Frames(5);
    pools->Player.PutItem(archer);  // a lifted archer going back to its pool is set down
    EXPECT_EQ(stature.lift(), 0.0f);
    EXPECT_FALSE(shadow.activeSelf());
}

TEST_F(ArcherStatureTest, HitLabelsPopUpAboveTheHealthBarAtEveryRank) {
    engine::GameObject& archer = Player();
    const engine::Transform& bar = *archer.transform().Find("HealthBarCanvas");
    const engine::Transform& hitPoint = *archer.transform().Find("HeadshotText");
    SetRank(archer, 0);
    // The distance at Rank1 is the measure for the other ranks: the bar may rise with the archer
    // only if the hit point rises at least as far. The 0.001 below allows for rounding.
    const float rank1Gap = hitPoint.position().y - bar.position().y;
    ASSERT_GT(rank1Gap, 0.3f);
    for (int rank = 1; rank < RANK_COUNT; ++rank) {
        SetRank(archer, rank);
        EXPECT_GE(hitPoint.position().y - bar.position().y, rank1Gap - 0.001f)
            << "Rank" << rank + 1 << "'s hit label comes down over its raised health bar";
    }
}

TEST_F(ArcherStatureTest, RankLabelSitsOverTheHelmetAtEveryRankAndRisesOverAHeldArcherHoveringAboveIt) {
    engine::GameObject& archer = Player();
    auto& stature = *archer.GetComponent<ArcherStature>();
    engine::Transform& label = *archer.transform().Find("RankNumberUI");
    for (int rank = 0; rank < RANK_COUNT; ++rank) {
        SetRank(archer, rank);
        // Both sides are heights above the feet, and the label must clear the highest drawn vertex
        // by more than 0.3.
        EXPECT_GT(label.position().y - archer.transform().position().y, MeasureLook(archer).height + 0.3f)
            << "Rank" << rank + 1 << "'s number is drawn over its helmet";
    }
    // Taken after the loop, so this is the label's place at the highest rank. Hovering is checked
    // without stepping a frame: the label must move, and return exactly, within the calls.
    const glm::vec3 resting = label.localPosition();
    stature.SetHovered(true);
    EXPECT_GT(label.localPosition().y, resting.y + 1.0f);
    stature.SetHovered(false);
    EXPECT_EQ(label.localPosition(), resting);
}

}  // namespace
