// The archer, enemy, trampoline and platform templates as the game builds them from the shipped data, the art they
// carry, the level's placement as its builder wires it, and where the shipped layout puts the enemies.
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "content/GameData.h"
#include "content/LevelRefs.h"
#include "content/PoolTemplates.h"
#include "content/SharedData.h"
#include "content/art/MaterialLibrary.h"
#include "content/art/MeshLibrary.h"
#include "content/level/PlacementBuilder.h"
#include "content/templates/TrampolineTemplate.h"
#include "content/templates/ArcherBody.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/combat/Arrow.h"
#include "game/combat/EnemyBow.h"
#include "game/combat/EnemyColliderDetection.h"
#include "game/combat/PlayerBow.h"
#include "game/combat/PlayerColliderDetection.h"
#include "game/combat/Ragdoll.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"
#include "game/setup/PlacementManager.h"
#include "game/setup/PlayerRank.h"
#include "game/setup/TrampolineBlendShapeAnimation.h"

namespace {

// One fixed step of 1/60 s is used throughout, so frame counts turn directly into simulated time:
// 120 steps are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

// Collects indices in ascending order by each object's own active flag, not the state of its
// parents. A bare {0} therefore means that the first item is on and every other item is off, so
// one comparison checks both.
std::vector<int> Shown(const std::vector<engine::GameObject*>& gear) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < gear.size(); ++i)
        if (gear[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}

std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
    std::vector<std::string> names;
    for (const engine::GameObject* o : objects) names.push_back(o->name());
    return names;
}

// Builds the expected names from zero: Numbered("Bow", 7) gives Bow0 to Bow6. Comparing it with
// Names() checks count, order and naming at once.
std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

/// The shipped data, the engine's layer table filled from it, shared variables with the first-start tables, and a
/// scene whose pools hold the game's own templates.
class TemplatesTest : public test::BusCleanTest {
protected:
    // Loading happens once per suite instead of once per test. The derived fixtures inherit this
    // pair of functions, so each suite loads its own copy and the teardown clears the pointer for
    // the next one.
    static void SetUpTestSuite() { data_ = new GameData(GameData::Load(GameData::DefaultDir())); }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    // Valid between suite setup and teardown. The result is const, so tests that need different
    // values change a copy, as LoadLevel does with its level.
    static const GameData& data() { return *data_; }

    // The layer table has to be filled before the scene and its pools are built, because the tests
    // and the engine look layers up by name. The shared tables are also filled before the
    // templates receive a reference to them.
    TemplatesTest() {
        const PhysicsLayers& layers = data().physics;
        std::vector<engine::PhysicsLayers::NamePair> pairs;
        // Starting b at a visits each unordered pair once and includes a layer paired with itself.
        // For three layers that is 00, 01, 02, 11, 12, 22.
        for (std::size_t a = 0; a < layers.names.size(); ++a)
            for (std::size_t b = a; b < layers.names.size(); ++b)
                if (layers.collides(static_cast<int>(a), static_cast<int>(b))) pairs.emplace_back(layers.names[a], layers.names[b]);
        engine::PhysicsLayers::Configure(layers.names, pairs);
        // Each rank gets its own value, so a lookup with the wrong index shows up as a wrong
        // number. Rank 0 has health 15 and damage 10; rank 13 has health 15 + 65 = 80 and damage
        // 10 + 65 = 75.
        for (int i = 0; i < RANK_COUNT; ++i) {
            shared.HealthRank[i].Value = 15 + 5 * i;
            shared.ArrowDamages[i].Value = 10 + 5 * i;
        }
        scene = std::make_unique<engine::Scene>();
        // The pool's fields are set inside the builder, before the finished root is handed back to
        // the scene.
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Pooling");
            pools = &root.AddComponent<Pooling>();
            pools->Trampoline.Prefab = PoolTemplates::Trampoline(data());
            pools->Player.Prefab = PoolTemplates::PlayerArcher(data(), shared);
            pools->Enemy.Prefab = PoolTemplates::EnemyArcher(data(), shared);
            // The arrow pool is given no prefab in this fixture, so it is told to preload nothing.
            pools->Arrow.PreloadAmount = 0;
            return root;
        });
    }
    // The scene goes first, while the layer table and the shared variables its templates refer to
    // still exist. Resetting the layers afterwards keeps this configuration from leaking into
    // later tests.
    ~TemplatesTest() override {
        scene.reset();
        engine::PhysicsLayers::Reset();
    }

    /// Takes an item from a pool and activates it, setting its rank first, as the placement does.
    engine::GameObject& TakePlayer(int rank) {
        engine::GameObject& archer = pools->Player.GetItem();
        // The rank is a zero-based index into the tables, while the label shows it plus one: index
        // 13 reads "14". It is written before activation because the gear, health and damage the
        // tests read afterwards must belong to this rank.
        archer.GetComponent<PlayerRank>()->PlayerRankType = static_cast<PlayerRankType>(rank);
        archer.SetActive(true);
        return archer;
    }
    engine::GameObject& TakeEnemy(int rank) {
        engine::GameObject& enemy = pools->Enemy.GetItem();
        enemy.GetComponent<EnemyRank>()->EnemyRankType = static_cast<EnemyRankType>(rank);
        enemy.SetActive(true);
        return enemy;
    }

    // Declared ahead of the scene so that it outlives it: members are destroyed in reverse order,
    // and the archer templates were built with a reference to this object.
    SharedData shared;
    std::unique_ptr<engine::Scene> scene;
    // Not owned here. It points at a component inside the scene and is dead once the scene is
    // reset.
    Pooling* pools = nullptr;

private:
    static inline GameData* data_ = nullptr;
};

TEST_F(TemplatesTest, TrampolineIsAGridColliderOverTheBedWithASquashingBed) {
    engine::GameObject& trampoline = pools->Trampoline.GetItem();
    trampoline.SetActive(true);

    EXPECT_EQ(trampoline.name(), "Trampoline");
    EXPECT_EQ(trampoline.layer(), engine::LayerMask::NameToLayer("Grid"));
    const auto* box = trampoline.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), glm::vec3(2.6f, 0.5f, 2.6f));
    // The trampoline's origin lies on the bed's surface, so the collider hangs below it: with a
    // height of 0.5 the centre has to be at y = -0.25 for the top to come out at 0.
    EXPECT_FLOAT_EQ(box->center().y + box->size().y / 2, 0.0f) << "the bed's top is where the archer's feet stand";

    engine::Transform* bed = trampoline.transform().Find("Bed");
    ASSERT_NE(bed, nullptr);
    auto* renderer = bed->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(bed->gameObject().GetComponent<TrampolineBlendShapeAnimation>(), nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    ASSERT_GE(renderer->mesh->blendShapes.size(), 1u);
    // Starts at zero so that offsets pointing up or staying level leave it there, and a shape that
    // doesn't press down fails the check below.
    float deepest = 0;
    for (const glm::vec3& offset : renderer->mesh->blendShapes[0]) deepest = std::min(deepest, offset.y);
    EXPECT_LT(deepest, -0.2f) << "blend shape 0 presses the bed down";

    // The squash is triggered through the bus, as the game does it, and then advanced by exactly
    // one step. The expected weight of 6 is what that first 1/60 s adds, so it depends on the
    // frame length.
    BusSystem::CallPlayTrampolineAnimation();
    scene->Step(kFrame);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 6.0f) << "the squash drives the bed's own renderer";
}

TEST_F(TemplatesTest, PlayerArcherCarriesItsRankHealthBodyGearAndLabel) {
    engine::GameObject& archer = TakePlayer(0);

    EXPECT_TRUE(archer.CompareTag("Player"));
    const PlayerRank& rank = *archer.GetComponent<PlayerRank>();
    const Player& player = *archer.GetComponent<Player>();
    EXPECT_NE(archer.transform().Find("Hips/SpineAim/Spine/Chest/Head"), nullptr);
    engine::Transform* hand = archer.transform().Find("Hips/SpineAim/Spine/Chest/LeftArm/LeftHand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(Names(rank.bows), Numbered("Bow", 7));
    // Each bow hangs directly on the left hand, so the visible model follows the hand whichever
    // rank is shown.
    for (const engine::GameObject* bow : rank.bows) EXPECT_EQ(bow->transform().parent(), hand) << bow->name();
    EXPECT_EQ(Names(rank.armors), Numbered("Armor", 8));
    EXPECT_EQ(Names(rank.helmets), Numbered("Helmet", 5));
    // Has to be a fatal check, since the loop below indexes five renderers and would read past a
    // shorter list.
    ASSERT_EQ(rank.helmetMeshRenderers.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rank.helmetMeshRenderers[i], rank.helmets[i]->GetComponent<engine::MeshRenderer>()) << i;
    // Compares pointers, so the archer must hold the library's own materials in the library's
    // order, not equal-looking copies.
    EXPECT_EQ(rank.helmetColors, MaterialLibrary::HelmetColors());
    ASSERT_NE(rank.rankTextMesh, nullptr);
    EXPECT_EQ(rank.rankTextMesh->gameObject().name(), "RankText");
    ASSERT_NE(rank.RankNumberUI(), nullptr);
    EXPECT_EQ(rank.RankNumberUI()->name(), "RankNumberUI");
    EXPECT_TRUE(rank.RankNumberUI()->activeInHierarchy());
    EXPECT_EQ(player.bobbingTransform, &archer.transform());
    EXPECT_EQ(player.playerRank, &rank);

    // Everything starts hidden; Rank1 shows its bow and helmet only.
    EXPECT_EQ(Shown(rank.bows), std::vector<int>{0});
    // Armour is the one kind of gear that the lowest rank lacks, so the expected list is empty.
    EXPECT_EQ(Shown(rank.armors), std::vector<int>{});
    EXPECT_EQ(Shown(rank.helmets), std::vector<int>{0});
    EXPECT_EQ(player.Health(), shared.HealthRank[0].Value);
}

// The far end of the tables: the last bow, all eight armour pieces and the last helmet. The helmet
// model has index 4 but its colour has index 9, since five models share ten colours and the two
// are chosen separately.
TEST_F(TemplatesTest, TopRankPlayerArcherWearsEverythingFromTheSharedTables) {
    engine::GameObject& archer = TakePlayer(13);

    const PlayerRank& rank = *archer.GetComponent<PlayerRank>();
    EXPECT_EQ(Shown(rank.bows), std::vector<int>{6});
    EXPECT_EQ(Shown(rank.armors).size(), 8u);
    EXPECT_EQ(Shown(rank.helmets), std::vector<int>{4});
    EXPECT_EQ(rank.helmetMeshRenderers[4]->sharedMaterial(), MaterialLibrary::HelmetColors()[9]);
    EXPECT_EQ(rank.rankTextMesh->text, "14");
    EXPECT_EQ(rank.ArrowDamage, shared.ArrowDamages[13].Value);
    EXPECT_EQ(archer.GetComponent<Player>()->Health(), shared.HealthRank[13].Value);
}

// Rank 10 tells the two sources apart. The enemy's numbers must come from the tuning data, while
// the shared tables filled by the fixture hold damage 60 and health 65 for the same index.
TEST_F(TemplatesTest, EnemyArcherWearsTheSameGearWithoutALabelAndUsesTheEnemysTables) {
    engine::GameObject& enemy = TakeEnemy(10);

    const EnemyRank& rank = *enemy.GetComponent<EnemyRank>();
    ASSERT_NE(enemy.GetComponent<Enemy>(), nullptr);
    EXPECT_EQ(enemy.transform().Find("RankNumberUI"), nullptr);
    EXPECT_EQ(Names(rank.bows), Numbered("Bow", 7));
    EXPECT_EQ(Names(rank.armors), Numbered("Armor", 8));
    EXPECT_EQ(Names(rank.helmets), Numbered("Helmet", 5));
    EXPECT_EQ(Shown(rank.bows), std::vector<int>{4}) << "the enemy never shows bow 5";
    EXPECT_EQ(rank.helmets[4]->GetComponent<engine::MeshRenderer>()->sharedMaterial(), MaterialLibrary::HelmetColors()[9]);
    const EnemyRankTuning& tables = data().tuning.enemyRanks;
    EXPECT_EQ(rank.ArrowDamage, tables.arrowDamage[10]);
    EXPECT_EQ(enemy.GetComponent<Enemy>()->Health(), tables.health[10]);
}

TEST_F(TemplatesTest, EveryArtMeshCanBeDrawn) {
    // The single meshes are listed by hand and the numbered ones are added from the library's own
    // counts, so a new bow or helmet is covered without touching this test.
    std::vector<const engine::Mesh*> meshes = {&MeshLibrary::Hips(), &MeshLibrary::Spine(), &MeshLibrary::Chest(),
                                               &MeshLibrary::Head(), &MeshLibrary::Arm(),   &MeshLibrary::Hand(),
                                               &MeshLibrary::Leg(),  &MeshLibrary::TrampolineBed(),
                                               &MeshLibrary::TrampolineFrame()};
    for (int i = 0; i < MeshLibrary::BOW_COUNT; ++i) meshes.push_back(&MeshLibrary::Bow(i));
    for (int i = 0; i < MeshLibrary::ARMOR_COUNT; ++i) meshes.push_back(&MeshLibrary::Armor(i));
    for (int i = 0; i < MeshLibrary::HELMET_COUNT; ++i) meshes.push_back(&MeshLibrary::Helmet(i));
    for (int i = 0; i < MeshLibrary::PLATFORM_COUNT; ++i) meshes.push_back(&MeshLibrary::Platform(i));
    for (const engine::Mesh* mesh : meshes) {
        // An empty string means no problem was found; otherwise the text itself appears in the
        // failure. The triangle count is checked separately so that a mesh without any triangles
        // fails as well.
        EXPECT_EQ(engine::MeshProblem(*mesh), "") << mesh->name;
        EXPECT_GT(mesh->triangleCount(), 0) << mesh->name;
    }
    // Compares addresses at an index both kinds have. A store keyed by the number alone would hand
    // out the same mesh for both.
    EXPECT_NE(&MeshLibrary::Helmet(4), &MeshLibrary::Platform(4)) << "each kind of mesh keeps its own";
}

TEST_F(TemplatesTest, HelmetMaterialsRiseVisiblyInValueWithRank) {
    const std::vector<engine::Material*>& colors = MaterialLibrary::HelmetColors();
    ASSERT_EQ(colors.size(), 10u);
    // Below any real colour value, so the first material passes the step check without a special
    // case.
    float previous = -1;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const glm::vec4 c = colors[i]->color();
        // Brightness is taken as the largest channel, so a change of hue alone doesn't count as a
        // rise. Nine steps of at least 0.05 put the last helmet at least 0.45 above the first.
        const float value = std::max({c.r, c.g, c.b});
        EXPECT_GE(value - previous, 0.05f) << colors[i]->name() << " is not visibly brighter than the one before";
        previous = value;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(colors[i]->name(), colors[j]->name());
    }
}

/// Whether a box (centre, size) lies inside another along z, the axis the held projectile lies on.
bool EnclosesAlongZ(glm::vec3 outerCenter, glm::vec3 outerSize, float innerCenter, float innerLength) {
    // Touching ends count as enclosed. An outer box centred on 0 with length 2 spans -1 to 1, so
    // an inner one centred on 0.5 with length 1, spanning 0 to 1, passes. Both must be given in
    // the same local space.
    return outerCenter.z - outerSize.z / 2 <= innerCenter - innerLength / 2 &&
           innerCenter + innerLength / 2 <= outerCenter.z + outerSize.z / 2;
}

TEST_F(TemplatesTest, PlayerArcherFightsWithTaggedHitZonesSleepingBonesABarALabelBloodAndItsBow) {
    engine::GameObject& archer = TakePlayer(0);
    const Player& player = *archer.GetComponent<Player>();

    struct Zone {
        const char* path;
        const char* tag;
    };
    // Head and body follow the same pattern under different tags. The tag tells where a hit
    // landed, and the link back to the archer is how the zone reaches the player that should take
    // it.
    for (const Zone& z : {Zone{"Hips/SpineAim/Spine/Chest/Head/HeadHitZone", "PlayerHead"}, Zone{"Hips/BodyHitZone", "PlayerBody"}}) {
        engine::Transform* zone = archer.transform().Find(z.path);
        ASSERT_NE(zone, nullptr) << z.path;
        EXPECT_TRUE(zone->gameObject().CompareTag(z.tag));
        EXPECT_EQ(zone->gameObject().layer(), engine::LayerMask::NameToLayer("PlayerHitZone"));
        const auto* body = zone->gameObject().GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        // Kinematic, so the zone follows the animated skeleton and isn't moved by forces or
        // gravity.
        EXPECT_TRUE(body->isKinematic());
        EXPECT_TRUE(zone->gameObject().GetComponent<engine::BoxCollider>()->inWorld());
        EXPECT_EQ(zone->gameObject().GetComponent<PlayerColliderDetection>()->archer, &player);
    }

    const Ragdoll& ragdoll = *player.ragdoll;
    ASSERT_EQ(ragdoll.ragdollPart.size(), 8u);
    int joints = 0;
    for (const engine::RigidBody* bone : ragdoll.ragdollPart) {
        EXPECT_EQ(bone->gameObject().layer(), engine::LayerMask::NameToLayer("Ragdoll")) << bone->gameObject().name();
        EXPECT_FALSE(bone->inWorld()) << "a living archer's bones cost nothing in the world";
        EXPECT_TRUE(bone->isKinematic());
        // Counts the joints instead of naming the bones: eight bones make one connected body with
        // seven links, and the hips are the root.
        if (bone->gameObject().GetComponent<engine::CharacterJoint>()) ++joints;
    }
    EXPECT_EQ(joints, 7) << "every bone but the hips hangs on its parent";
    for (const engine::Collider* box : ragdoll.ragdollColliders) EXPECT_FALSE(box->inWorld());
    EXPECT_EQ(ragdoll.original, &MaterialLibrary::PlayerCloth());
    EXPECT_EQ(ragdoll.gray, &RagdollGray());
    // A living archer wears the original cloth; the gray material is merely held ready at this
    // point.
    EXPECT_EQ(ragdoll.meshRenderer->sharedMaterial(), &MaterialLibrary::PlayerCloth());
    EXPECT_EQ(ragdoll.animator, player.animator);
    ASSERT_NE(ragdoll.rig, nullptr);
    EXPECT_TRUE(ragdoll.rig->activeSelf());

    ASSERT_NE(player.healthBarCanvasGameObject, nullptr);
    EXPECT_EQ(player.healthBarCanvasGameObject->name(), "HealthBarCanvas");
    EXPECT_EQ(player.healthBarCanvasGameObject->GetComponent<engine::Canvas>()->renderMode(),
              engine::CanvasRenderMode::WorldSpace);
    EXPECT_TRUE(player.healthBar->gameObject().transform().IsChildOf(player.healthBarCanvasGameObject->transform()));
    EXPECT_EQ(player.headshotText->gameObject().name(), "HeadshotText");
    EXPECT_EQ(player.headshotText->text, "HEADSHOT!");
    // The text is present from the start but fully transparent. A headshot raises its alpha, which
    // the arrow test below checks.
    EXPECT_EQ(player.headshotText->color().a, 0.0f);
    ASSERT_NE(player.bloodParticle, nullptr);
    ASSERT_NE(player.animator, nullptr);
    EXPECT_EQ(player.animator->head, archer.transform().Find("Hips/SpineAim/Spine/Chest/Head"));

    const PlayerBow* bow = archer.GetComponentInChildren<PlayerBow>();
    ASSERT_NE(bow, nullptr);
    EXPECT_TRUE(bow->transform().IsChildOf(ragdoll.rig->transform())) << "a fallen archer's bow leaves the battle";
    EXPECT_EQ(bow->playerRank, archer.GetComponent<PlayerRank>());
    EXPECT_EQ(bow->playerSpineBone, archer.transform().Find("Hips/SpineAim"));
    {
        // The aim bends the upper body along the line of fire: the bow stays in the archer's lane (arrows fly
        // with no sideways velocity, so a bow swung aside shoots past the enemy it faces).
        archer.transform().SetEulerAngles({0, 90, 0});
        const float lane = archer.transform().position().z;
        // Level, 25 degrees one way and 25 the other, since 335 is -25. At 25 degrees the forward
        // x is about cos 25 = 0.91, which leaves room above the limit of 0.8.
        for (float pitch : {0.0f, 25.0f, 335.0f}) {
            // The pitch goes into the z angle. A turn about z followed by half a turn about y
            // stays in the x-y plane, so the bow moves up, down and along the lane but not
            // sideways.
            bow->playerSpineBone->SetEulerAngles({0, 180, pitch});
            EXPECT_NEAR(bow->transform().position().z, lane, 0.05f) << "pitch " << pitch;
            EXPECT_GT(bow->transform().forward().x, 0.8f) << "the bow points toward the enemy at pitch " << pitch;
        }
        // The level aim is restored because the last check of this test compares the bow's forward
        // with the archer's. A leftover pitch of 25 degrees would put the two about 0.43 apart.
        bow->playerSpineBone->SetEulerAngles({0, 180, 0});
    }
    ASSERT_NE(bow->bowModel, nullptr);
    // All seven bow models sit below one object, so switching that object hides whichever bow the
    // rank shows.
    for (const engine::GameObject* model : archer.GetComponent<PlayerRank>()->bows)
        EXPECT_TRUE(model->transform().IsChildOf(bow->bowModel->transform()));
    engine::Transform* trigger = bow->transform().Find("BowTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->gameObject().CompareTag("Bow"));
    EXPECT_EQ(trigger->gameObject().layer(), engine::LayerMask::NameToLayer("PlayerBow"));
    const auto& box = *trigger->gameObject().GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(box.isTrigger());
    // The arrow's box is centred on the bow's origin, while the spear's has its own offset along
    // z. The trigger has to be long enough for both.
    EXPECT_TRUE(EnclosesAlongZ(box.center(), box.size(), 0.0f, Arrow::ARROW_BOX_LENGTH)) << "the arrow";
    EXPECT_TRUE(EnclosesAlongZ(box.center(), box.size(), Arrow::SPEAR_BOX_CENTER_Z, Arrow::SPEAR_BOX_LENGTH)) << "the spear";
    EXPECT_NEAR(glm::length(bow->transform().forward() - archer.transform().forward()), 0.0f, 1e-5f)
        << "the held arrow points where the archer faces";
}

// Checks what differs from the player: the tags, the layers, the cloth, and the components that
// link to the enemy's own types.
TEST_F(TemplatesTest, EnemyArcherCarriesTheEnemysHitZonesAndBow) {
    engine::GameObject& enemy = TakeEnemy(0);
    const Enemy& archer = *enemy.GetComponent<Enemy>();

    engine::Transform* head = enemy.transform().Find("Hips/SpineAim/Spine/Chest/Head/HeadHitZone");
    engine::Transform* body = enemy.transform().Find("Hips/BodyHitZone");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(head->gameObject().CompareTag("EnemyHead"));
    EXPECT_TRUE(body->gameObject().CompareTag("EnemyBody"));
    EXPECT_EQ(head->gameObject().layer(), engine::LayerMask::NameToLayer("EnemyHitZone"));
    EXPECT_EQ(head->gameObject().GetComponent<EnemyColliderDetection>()->archer, &archer);
    EXPECT_EQ(archer.ragdoll->original, &MaterialLibrary::EnemyCloth());
    const EnemyBow* bow = enemy.GetComponentInChildren<EnemyBow>();
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->enemyRank, enemy.GetComponent<EnemyRank>());
    engine::Transform* trigger = bow->transform().Find("BowTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject().layer(), engine::LayerMask::NameToLayer("EnemyBow"));
    EXPECT_EQ(archer.headshotText->text, "HEADSHOT!");
}

/// An enemy standing on a ground slab, facing the player's side as the placement turns it.
class ArcherInBattleTest : public TemplatesTest {
protected:
    ArcherInBattleTest() {
        engine::GameObject& ground = scene->CreateGameObject("Ground");
        ground.SetTag("Ground");
        ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // A slab one unit thick centred at -0.5 has its top at y = 0, the height at which the
        // archers are placed.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({60, 1, 60});
    }
    engine::GameObject& StandEnemy() {
        // No rank is set, so the item keeps the one it already has. Position and facing are set
        // before activation, so the archer wakes up in its place; at -90 degrees it looks along
        // -x, toward the player's side.
        engine::GameObject& enemy = pools->Enemy.GetItem();
        enemy.transform().SetPosition({6, 0, 0});
        enemy.transform().SetEulerAngles({0, -90, 0});
        enemy.SetActive(true);
        return enemy;
    }
    void Seconds(float s) {
        // Rounds to whole frames: 0.4 s gives 24 steps and 0.3 s gives 18. Truncating could lose a
        // step when the float product falls just below a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i) scene->Step(kFrame);
    }
};

// Follows a real collision from start to end: arrow, head zone, damage, blood and text. With a
// damage of 4 the head hit has to cost 4 * 1.5 = 6.
TEST_F(ArcherInBattleTest, PlayersArrowInTheHeadCostsTheEnemyOneAndAHalfTimesItsDamage) {
    engine::GameObject& enemy = StandEnemy();
    Enemy& archer = *enemy.GetComponent<Enemy>();
    const int full = archer.Health();
    // One step runs before the head is located, so the arrow is aimed at a pose the scene has
    // already updated.
    scene->Step(kFrame);
    const glm::vec3 head = enemy.transform().Find("Hips/SpineAim/Spine/Chest/Head/HeadHitZone")->position();

    engine::GameObject& arrow = scene->CreateGameObject("Arrow");
    arrow.SetTag("PlayerArrow");
    arrow.SetLayer(engine::LayerMask::NameToLayer("PlayerArrow"));
    // The arrow starts 2 units on the player's side of the head and flies at 20 units per second,
    // so it arrives after about 0.1 s, or 6 frames. The 24 frames run below leave time for the hit
    // to be handled.
    arrow.transform().SetPosition(head - glm::vec3(2, 0, 0));
    arrow.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.1f, 0.1f});
    auto& body = arrow.AddComponent<engine::RigidBody>();
    // Without gravity the flight is a straight line at head height, so the hit doesn't depend on a
    // drop.
    body.SetUseGravity(false);
    body.SetVelocity({20, 0, 0});
    arrow.AddComponent<Arrow>().ArrowDamage = 4;
    Seconds(0.4f);

    EXPECT_EQ(full - archer.Health(), 6);
    // Exactly one play shows that the arrow was counted once, although the simulation ran on well
    // after the impact.
    EXPECT_EQ(archer.bloodParticle->playCount(), 1);
    EXPECT_EQ(archer.headshotText->color().a, 1.0f);
}

TEST_F(ArcherInBattleTest, FallenArcherFoldsInOnePieceOnTheGroundAndComesBackStanding) {
    engine::GameObject& enemy = StandEnemy();
    Enemy& archer = *enemy.GetComponent<Enemy>();
    const Ragdoll& ragdoll = *archer.ragdoll;
    // The local rest positions are recorded before the physics takes over the bones, because they
    // are what the pooled archer must return to.
    std::vector<glm::vec3> rest;
    for (const engine::RigidBody* bone : ragdoll.ragdollPart) rest.push_back(bone->transform().localPosition());
    // Index 3 of the ragdoll's parts is used as the head and index 0 as the hips, so this test
    // depends on the order of that list.
    const glm::vec3 headStanding = ragdoll.ragdollPart[3]->transform().position();
    scene->Step(kFrame);

    // The hit is reported directly, without an arrow, with damage large enough to kill at one
    // blow.
    archer.ColliderDetection(EnemyColliderType::Body, 10000);
    float widest = 0.0f;
    // Runs 2 s, which ends before the body goes back to the pool at 2.2 s, so the fallen pose can
    // still be measured afterwards. The spread is taken in every frame, so a bone that flies off
    // and returns is caught too.
    for (int frame = 0; frame < 120; ++frame) {
        scene->Step(kFrame);
        const glm::vec3 hips = ragdoll.ragdollPart[0]->transform().position();
        for (const engine::RigidBody* bone : ragdoll.ragdollPart)
            widest = std::max(widest, glm::distance(bone->transform().position(), hips));
    }
    const glm::vec3 headFallen = ragdoll.ragdollPart[3]->transform().position();
    EXPECT_LT(widest, 1.3f) << "the bones stay a body";
    EXPECT_LT(headFallen.y, headStanding.y - 0.8f) << "the archer falls";
    EXPECT_GT(headFallen.y, -0.3f) << "and lies on the ground, not under it";
    // The enemy faces -x, so falling backwards means a growing x.
    EXPECT_GT(headFallen.x, headStanding.x + 0.5f) << "pushed backwards, away from the player";

    // Brings the total to 2.3 s after the death, just past the return to the pool.
    Seconds(0.3f);
    ASSERT_FALSE(enemy.activeSelf()) << "back in the pool 2.2 s after its death";
    engine::GameObject& again = StandEnemy();
    // The pool must hand back the very same object. The references to the archer and its ragdoll
    // taken at the start then describe the revived enemy, and the checks below can go on using
    // them.
    ASSERT_EQ(&again, &enemy);
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_NEAR(glm::length(ragdoll.ragdollPart[i]->transform().localPosition() - rest[i]), 0.0f, 1e-4f) << i;
    // The cloth and the health bar are state that dying changes, so a reused archer must have both
    // restored.
    EXPECT_EQ(ragdoll.meshRenderer->sharedMaterial(), &MaterialLibrary::EnemyCloth());
    EXPECT_TRUE(archer.healthBarCanvasGameObject->activeSelf());
}

/// A level shaped like the game's level template, with the placement built by its builder.
class PlacementBuilderTest : public TemplatesTest {
protected:
    // The level and the refs belong to this class and are destroyed before the base destructor
    // runs. The scene holds objects built from pointers to them, so it has to be torn down here
    // first.
    ~PlacementBuilderTest() override { scene.reset(); }

    void LoadLevel(int trampolines, std::vector<int> ranks, int enemies) {
        shared.TrampolineAmount.Value = trampolines;
        // Pads the list with zeros up to the full number of ranks, so {2} means two archers of the
        // lowest rank and none of the others. The list is taken by value because it is changed
        // here.
        ranks.resize(RANK_COUNT, 0);
        shared.RanksData.ranks = ranks;
        // Assigning makes a copy, so replacing its enemies leaves the suite's loaded data as it
        // was.
        level = data().level(0);
        level.enemies.clear();
        for (int i = 0; i < enemies; ++i) {
            EnemyData enemy;
            enemy.spawnIndex = i;
            // Enemy i takes spawn point i, so the number asked for must not exceed the number of
            // spawn points in the data.
            enemy.position = data().spawnPoints[static_cast<std::size_t>(i)];
            level.enemies.push_back(enemy);
        }
        scene->Instantiate([this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject(level.name);
            // All the refs are filled before AddPlacement receives them, since the builder wires
            // the placement from these pointers.
            refs.data = &data();
            refs.level = &level;
            refs.shared = &shared;
            refs.root = &root;
            refs.playersParent = &s.CreateGameObject("Players", &root.transform()).transform();
            refs.enemysParent = &s.CreateGameObject("Enemys", &root.transform()).transform();
            refs.enemyPlacePointsParent = &s.CreateGameObject("EnemyPlacePoints", &root.transform()).transform();
            // Spawn points are created in the order of the enemies, so a child's index matches the
            // enemy's index.
            for (std::size_t i = 0; i < level.enemies.size(); ++i)
                s.CreateGameObject("SpawnPoint" + std::to_string(i), refs.enemyPlacePointsParent)
                    .transform()
                    .SetPosition(level.enemies[i].position);
            refs.playerCamera = &s.CreateGameObject("PlayerCamera", &root.transform()).AddComponent<engine::VirtualCamera>();
            refs.mergeCamera = &s.CreateGameObject("MergeCamera", &root.transform()).AddComponent<engine::VirtualCamera>();
            AddPlacement(s, refs);
            return root;
        });
        placement = refs.root->GetComponentInChildren<PlacementManager>();
        // A fatal check needs a function that returns void, which is why the placement is stored
        // in a field and not returned.
        ASSERT_NE(placement, nullptr);
    }

    std::vector<engine::GameObject*> Platforms() const {
        std::vector<engine::GameObject*> platforms;
        // Returns an empty list when the holder doesn't exist, so the tests fail on the count
        // instead of on a null pointer.
        engine::Transform* holder = refs.root->transform().Find("TrampolinePlatforms");
        if (holder)
            for (engine::Transform* child : holder->children()) platforms.push_back(&child->gameObject());
        return platforms;
    }

    LevelData level;
    LevelRefs refs;
    PlacementManager* placement = nullptr;
};

// Three trampolines and two archers keep the two counts distinguishable: the platform follows the
// trampolines, not the army.
TEST_F(PlacementBuilderTest, FreshLevelStandsTheSavedArmyOnPlatform0AndTheLevelsEnemiesAtTheirPoints) {
    LoadLevel(3, {2}, 3);

    EXPECT_EQ(refs.playersParent->position(), data().tuning.placement.playersParent);
    ASSERT_EQ(placement->TrampolineTransforms().size(), 3u);
    EXPECT_EQ(pools->Player.ActiveCount(), 2);
    EXPECT_EQ(Names(Platforms()), Numbered("Platform", 5));
    EXPECT_EQ(Shown(Platforms()), std::vector<int>{0});
    ASSERT_EQ(refs.enemysParent->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at = refs.enemysParent->GetChild(i)->position();
        const glm::vec3 spawn = level.enemies[static_cast<std::size_t>(i)].position;
        EXPECT_NEAR(glm::length(at - spawn), 0.0f, 1e-4f) << "enemy " << i << " at its spawn point";
    }

    BusSystem::CallBuyTrampoline();  // the fields are wired: the shop's trampoline lands and counts
    EXPECT_EQ(shared.TrampolineAmount.Value, 4);
    // A platform carries rows of three. Three trampolines fit platform 0, and the fourth begins a
    // second row, so platform 1 replaces it.
    EXPECT_EQ(Shown(Platforms()), std::vector<int>{1});
}

// Fifteen trampolines fill every slot, so each platform variant can be measured against all the
// positions, whichever one is currently shown.
TEST_F(PlacementBuilderTest, EachPlatformCarriesExactlyItsRowsOfTrampolinesJustUnderThem) {
    LoadLevel(15, {}, 0);

    const std::vector<engine::GameObject*> platforms = Platforms();
    ASSERT_EQ(platforms.size(), 5u);
    float previousLength = 0;
    for (int variant = 0; variant < 5; ++variant) {
        const engine::Transform& t = platforms[static_cast<std::size_t>(variant)]->transform();
        const auto* renderer = t.gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial(), nullptr);
        const glm::vec3 half = MeshLibrary::PlatformSize(variant) * 0.5f;
        // The platform's centre is brought into the space of the players' parent, because the
        // slots below are compared by their local positions there.
        const glm::vec3 center = refs.playersParent->InverseTransformPoint(t.position());
        EXPECT_FLOAT_EQ(center.y + half.y, -TRAMPOLINE_BED_SIZE.y) << "its top meets the trampolines' feet";
        for (int slot = 0; slot < 15; ++slot) {
            const glm::vec3 p = placement->TrampolineTransforms()[static_cast<std::size_t>(slot)]->localPosition();
            // A trampoline counts as carried when its whole bed lies within the platform on both
            // axes, not just its centre.
            const bool carried = std::abs(p.x - center.x) + TRAMPOLINE_BED_SIZE.x / 2 <= half.x &&
                                 std::abs(p.z - center.z) + TRAMPOLINE_BED_SIZE.z / 2 <= half.z;
            // Checks both directions: variant 0 must carry slots 0 to 2 and no others, variant 1
            // slots 0 to 5, and variant 4 all fifteen.
            EXPECT_EQ(carried, slot < 3 * (variant + 1)) << "platform " << variant << ", slot " << slot;
        }
        // Rows are added along x, so each variant must be longer than the one before.
        EXPECT_GT(half.x, previousLength);
        previousLength = half.x;
    }
}

struct FieldCase {
    const char* name;
    int archers;
    int enemies;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class ShippedEnemyLayoutTest : public PlacementBuilderTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ShippedEnemyLayoutTest, EnemiesStayOnTheirHalfClearOfThePlayersTrampolines) {
    const FieldCase& c = GetParam();
    // One trampoline per archer and all archers at the lowest rank, so the first number of the
    // case sets the size of the player's field.
    LoadLevel(c.archers, {c.archers}, c.enemies);

    // The enemies' places and the camera targets are read after this call, so they reflect the
    // army's size as announced on the bus.
    BusSystem::CallPlayerAmountChange();

    // Starts far below any position, then becomes the largest x edge of any bed: the line nearest
    // the enemy.
    float playerFront = -1e9f;
    for (const engine::Transform* trampoline : placement->TrampolineTransforms())
        playerFront = std::max(playerFront, trampoline->position().x + TRAMPOLINE_BED_SIZE.x / 2);
    ASSERT_EQ(refs.enemysParent->childCount(), c.enemies);
    for (int i = 0; i < c.enemies; ++i) {
        const glm::vec3 at = refs.enemysParent->GetChild(i)->position();
        EXPECT_GT(at.x, 0.5f) << "enemy " << i << " left the enemy's half";
        EXPECT_GT(at.x - playerFront, 5.0f) << "enemy " << i << " stands among the player's trampolines";
        // The last archer's slot is left out. With 7 archers, enemies 0 to 5 must share their
        // lanes; with a single archer no lane is checked.
        if (i < c.archers - 1) {  // opposite its archer, in its archer's lane
            EXPECT_FLOAT_EQ(at.z, placement->TrampolineTransforms()[static_cast<std::size_t>(i)]->position().z) << i;
        }
    }
    // The middle of the front row of the last pair of rows begun: slot 0, 3 or 6.
    engine::Transform* target = placement->TrampolineTransforms()[static_cast<std::size_t>((c.archers - 1) / 6 * 3)];
    // Integer division picks the slot: 1 archer gives 0 / 6 * 3 = 0, 7 give 6 / 6 * 3 = 3, and 13
    // and 15 both give 2 * 3 = 6. Both cameras must aim at that trampoline.
    EXPECT_EQ(refs.mergeCamera->Follow(), target) << "the cameras are wired";
    EXPECT_EQ(refs.playerCamera->LookAt(), target) << "the cameras are wired";
}

// The enemy side stays full while the player's field grows. 1, 7 and 13 archers each begin a new
// pair of rows, and 15 fills the last slot. The names become part of the test names, so they must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Fields, ShippedEnemyLayoutTest,
                         ::testing::Values(FieldCase{"OneArcherFifteenEnemies", 1, 15},
                                           FieldCase{"SevenArchersFifteenEnemies", 7, 15},
                                           FieldCase{"ThirteenArchersFifteenEnemies", 13, 15},
                                           FieldCase{"FifteenArchersFifteenEnemies", 15, 15}),
                         [](const ::testing::TestParamInfo<FieldCase>& test) { return std::string(test.param.name); });

}  // namespace
