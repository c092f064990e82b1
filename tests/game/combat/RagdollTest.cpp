// The ragdoll switch on a small jointed body in a real scene with physics: what it turns off, how it pushes the bones,
// and that the joints hold the body together while it falls.
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "game/combat/Ragdoll.h"
#include "game/core/BusTestSupport.h"

namespace {

// One step is a sixtieth of a second, so Frames(60) covers about one simulated second and the
// 120-step loop about two.
constexpr float kFrame = 1.0f / 60.0f;

/// A body of hips, spine and head stacked 0.4 m apart and joined bottom to top, standing on a ground slab, with
/// a rig object, an animator and a body mesh. The whole body faces `yaw`.
class RagdollTest : public test::BusCleanTest {
protected:
    // Builds the whole body inside one Instantiate callback and fills in the Ragdoll's references
    // before the callback hands back the root. With `joined` false only the joints are left out;
    // `yaw` turns the root, and the bones follow as its descendants.
    explicit RagdollTest(float yaw = 0.0f, bool joined = true) {
        scene = std::make_unique<engine::Scene>();
        engine::PhysicsWorld::Attach(*scene);
        engine::GameObject& ground = scene->CreateGameObject("Ground");
        // The slab is 1 m thick, so centring it at -0.5 puts its top at height 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});

        scene->Instantiate([this, yaw, joined](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Archer");
            root.transform().SetLocalEulerAngles({0, yaw, 0});
            // The rig hangs beside the bones under the root, not above them, so deactivating it
            // leaves the bones active.
            rig = &s.CreateGameObject("Rig", &root.transform());
            animator = &root.AddComponent<engine::Animator>();
            engine::Transform* parent = &root.transform();
            engine::RigidBody* parentBody = nullptr;
            for (const char* name : {"Hips", "Spine", "Head"}) {
                engine::GameObject& bone = s.CreateGameObject(name, parent);
                // Positions are relative to the parent: hips at 1.0 m, spine at 1.4 m, head at 1.8
                // m.
                bone.transform().SetLocalPosition({0, parentBody ? 0.4f : 1.0f, 0});
                auto& body = bone.AddComponent<engine::RigidBody>();
                // Bones start as they are on a living archer: kinematic, without gravity, body and
                // collider disabled. ChangeRagdoll(true) has to undo each of these settings.
                body.SetKinematic(true);
                body.SetUseGravity(false);
                body.SetEnabled(false);
                auto& box = bone.AddComponent<engine::BoxCollider>();
                box.SetSize({0.3f, 0.3f, 0.2f});
                box.SetEnabled(false);
                // The hips have no body below them to join, so three bones get two joints.
                if (parentBody && joined) {
                    auto& joint = bone.AddComponent<engine::CharacterJoint>();
                    joint.SetConnectedBody(parentBody);
                    // Half the 0.4 m spacing below the bone's centre. For the spine at 1.4 m the
                    // joint sits at 1.2 m, the middle of the 0.1 m gap between the two boxes.
                    joint.SetAnchor({0, -0.2f, 0});
                    joint.SetAxis({0, 1, 0});
                }
                bones.push_back(&body);
                colliders.push_back(&box);
                parent = &bone.transform();
                parentBody = &body;
            }
            renderer = &bones[0]->gameObject().AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(&cloth);
            ragdoll = &root.AddComponent<Ragdoll>();
            ragdoll->animator = animator;
            ragdoll->rig = rig;
            ragdoll->meshRenderer = renderer;
            ragdoll->original = &cloth;
            ragdoll->gray = &gray;
            ragdoll->ragdollPart = bones;
            ragdoll->ragdollColliders = colliders;
            return root;
        });
    }
    // The scene goes first, while the materials its renderer points to still exist.
    ~RagdollTest() override { scene.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(kFrame);
    }
    // Read straight after ChangeRagdoll, with no step between, these are the bare pushes, before
    // gravity or contacts change them.
    std::vector<glm::vec3> Velocities() const {
        std::vector<glm::vec3> v;
        for (const engine::RigidBody* b : bones) v.push_back(b->velocity());
        return v;
    }

    engine::Material cloth{"Cloth"};
    engine::Material gray{"Gray"};
    std::unique_ptr<engine::Scene> scene;
    // Borrowed pointers to objects the scene owns; they dangle once the scene is reset.
    engine::GameObject* rig = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    Ragdoll* ragdoll = nullptr;
    // Runs parallel to `colliders`, so an index names the same bone in both; index 2 is the head.
    std::vector<engine::RigidBody*> bones;
    std::vector<engine::Collider*> colliders;
};

TEST_F(RagdollTest, OnStopsTheAnimationHidesTheRigGraysTheBodyAndDropsTheBones) {
    ragdoll->ChangeRagdoll(true);

    EXPECT_FALSE(rig->activeSelf());
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(renderer->sharedMaterial(), &gray);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        EXPECT_TRUE(bones[i]->inWorld()) << i;
        EXPECT_TRUE(colliders[i]->inWorld()) << i;
        EXPECT_FALSE(bones[i]->isKinematic()) << i;
        EXPECT_TRUE(bones[i]->useGravity()) << i;
    }
    // Taken before the first step, at about 1.8 m, so after one second the head has to be below
    // about 1.3 m.
    const float standing = bones[2]->transform().position().y;
    Frames(60);
    EXPECT_LT(bones[2]->transform().position().y, standing - 0.5f) << "the head falls";
}

// The bodies and colliders already start disabled, so this also covers switching off a ragdoll
// that was never on.
TEST_F(RagdollTest, BonesOfTheLivingArcherAreOutOfTheWorld) {
    ragdoll->ChangeRagdoll(false);

    EXPECT_TRUE(rig->activeSelf());
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(renderer->sharedMaterial(), &cloth);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        EXPECT_FALSE(bones[i]->inWorld()) << i;
        EXPECT_FALSE(colliders[i]->inWorld()) << i;
        EXPECT_TRUE(bones[i]->isKinematic()) << i;
        EXPECT_FALSE(bones[i]->useGravity()) << i;
    }
}

TEST_F(RagdollTest, FacingPlusZPushesEveryBoneBackwardsSevenToThirteenAndSidewaysUpToFive) {
    // Twenty rounds sample the random range. With no switching off between them, they also show
    // that a push replaces the old velocity: two added pushes would come to at least 14 backwards,
    // beyond the limit of 13.
    for (int round = 0; round < 20; ++round) {
        ragdoll->ChangeRagdoll(true);
        for (const glm::vec3& v : Velocities()) {
            EXPECT_GE(v.z, -13.0f);
            EXPECT_LE(v.z, -7.0f);
            EXPECT_GE(v.x, -5.0f);
            EXPECT_LE(v.x, 5.0f);
            EXPECT_NEAR(v.y, 0.0f, 1e-5f);
        }
    }
}

TEST_F(RagdollTest, PushesAreDrawnBackwardsThenSidewaysForEachBoneInListOrder) {
    // The same seed repeats the same sequence, so drawing here in the expected order predicts the
    // pushes. A draw of a = 10, b = 2 gives (2, 0, -10) for a body facing +z.
    engine::Random::Seed(77);
    std::vector<glm::vec3> expected;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const float a = engine::Random::Range(7.0f, 13.0f);
        const float b = engine::Random::Range(-5.0f, 5.0f);
        expected.push_back({b, 0.0f, -a});
    }
    // The loop above used up six numbers, two for each bone, so the generator is set back before
    // the real draws.
    engine::Random::Seed(77);

    ragdoll->ChangeRagdoll(true);

    const std::vector<glm::vec3> pushed = Velocities();
    for (std::size_t i = 0; i < bones.size(); ++i) EXPECT_NEAR(glm::length(pushed[i] - expected[i]), 0.0f, 1e-5f) << i;
}

TEST_F(RagdollTest, SwitchingOnTwiceGivesFreshPushes) {
    ragdoll->ChangeRagdoll(true);
    const std::vector<glm::vec3> first = Velocities();

    // No step runs between the two calls, so a changed velocity comes from new draws and not from
    // the simulation.
    ragdoll->ChangeRagdoll(true);

    const std::vector<glm::vec3> second = Velocities();
    for (std::size_t i = 0; i < bones.size(); ++i) EXPECT_NE(first[i], second[i]) << i;
}

TEST_F(RagdollTest, OffRestoresTheOriginalMaterialWhateverWasWornAndStandsTheBonesBackUp) {
    const glm::vec3 headRest = bones[2]->transform().position();
    ragdoll->ChangeRagdoll(true);
    Frames(60);
    // A third material tells restoring `original` apart from putting back what was worn last. It
    // is a local, and switching off takes it off the renderer before it goes out of scope.
    engine::Material other{"Other"};
    renderer->SetSharedMaterial(&other);

    ragdoll->ChangeRagdoll(false);

    EXPECT_EQ(renderer->sharedMaterial(), &cloth);
    EXPECT_NEAR(glm::length(bones[2]->transform().position() - headRest), 0.0f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(glm::length(bones[2]->transform().position() - headRest), 0.0f, 1e-4f) << "and they stay there";
}

TEST_F(RagdollTest, JointsKeepTheBonesTogetherWhileTheBodyFalls) {
    ragdoll->ChangeRagdoll(true);

    // Keeps the largest gap of the whole fall, since a joint could stretch on impact and recover
    // before the end. The limit leaves 0.15 m of slack over the spacing.
    float worst = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        scene->Step(kFrame);
        for (std::size_t i = 1; i < bones.size(); ++i) {
            const float apart =
                glm::distance(bones[i]->transform().position(), bones[i - 1]->transform().position());
            worst = std::max(worst, apart);
        }
    }
    EXPECT_LT(worst, 0.55f) << "bones 0.4 m apart must not drift away from each other";
}

/// The same body without joints, to show that the pushes alone would scatter it.
class UnjoinedRagdollTest : public RagdollTest {
protected:
    // GoogleTest creates fixtures without arguments, so each variant of the body is a subclass
    // that passes its own values.
    UnjoinedRagdollTest() : RagdollTest(0.0f, false) {}
};

TEST_F(UnjoinedRagdollTest, WithoutJointsThePushesScatterTheBones) {
    // A fixed seed repeats the same pushes on each run. The limit below is the one the jointed
    // body must stay under.
    engine::Random::Seed(3);
    ragdoll->ChangeRagdoll(true);
    Frames(60);

    float worst = 0.0f;
    for (std::size_t i = 1; i < bones.size(); ++i)
        worst = std::max(worst, glm::distance(bones[i]->transform().position(), bones[i - 1]->transform().position()));
    EXPECT_GT(worst, 0.55f);
}

/// The body turned to face +x, as the player's archers stand.
class FacingPlusXRagdollTest : public RagdollTest {
protected:
    // A yaw of 90 degrees turns forward from +z to +x, so backwards becomes -x.
    FacingPlusXRagdollTest() : RagdollTest(90.0f) {}
};

TEST_F(FacingPlusXRagdollTest, PushDirectionsTurnWithTheBody) {
    ragdoll->ChangeRagdoll(true);
    for (const glm::vec3& v : Velocities()) {
        EXPECT_GE(v.x, -13.0f);
        EXPECT_LE(v.x, -7.0f);
        // Turning by 90 degrees in single precision is not exact, so a trace of the backward push
        // can leak into z; the margin absorbs it.
        EXPECT_GE(v.z, -5.0f - 1e-4f) << "right is −z for an archer facing +x";
        EXPECT_LE(v.z, 5.0f + 1e-4f);
    }
}

}  // namespace
