// Batching: renderers that share a mesh and a material take one draw call; what cannot share is kept apart.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Every mesh made here holds exactly one triangle, so a test can read the triangle count as the
// number of instances drawn. Each blend shape asked for lifts all three vertices by one unit in y;
// with the default of 0 the mesh has nothing to deform.
Mesh MakeTriangle(const char* name, int blendShapes = 0) {
    Mesh m;
    m.name = name;
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    for (int i = 0; i < blendShapes; ++i) m.blendShapes.push_back({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    return m;
}

// Tests fill the scene through Add, call Build to turn it into a draw list, then read the batches
// directly or through InstancesOf. Batches are looked up by the addresses of the mesh and the
// material, so two renderers count as sharing only when they point at the same objects, not at
// equal copies.
class BatchingTest : public ::testing::Test {
protected:
    // R picks the renderer type, so a test that needs blend shape weights can ask for a
    // SkinnedMeshRenderer. The mesh is kept as a bare pointer and must outlive every Build that
    // follows; null is allowed for both mesh and material and is used to test renderers that lack
    // one.
    template <class R = MeshRenderer>
    R& Add(const char* name, const Mesh* mesh, Material* material, glm::vec3 position = {0, 0, 0}) {
        GameObject& o = scene.CreateGameObject(name);
        o.transform().SetPosition(position);
        R& r = o.AddComponent<R>();
        r.mesh = mesh;
        r.SetSharedMaterial(material);
        return r;
    }
    const DrawList& Build() {
        // The view starts at z = -10 and looks along +z, so a larger z is farther away: an object
        // at z = 1 is 11 units off and one at z = 20 is 30 units off. The depth order tests depend
        // on this.
        list.Build(scene, {0, 0, -10}, {0, 0, 1});
        return list;
    }
    /// Instances of the batch drawn with this mesh and material, -1 when there is none.
    int InstancesOf(const Mesh* mesh, const Material* material) const {
        // Deformed batches are skipped because they may carry the same mesh and material as the
        // shared one; without the check a squashed copy could be reported in place of the resting
        // instances.
        for (const MeshBatch& b : list.batches())
            if (b.key.mesh == mesh && b.key.material == material && !b.key.deformed) return b.instanceCount;
        return -1;
    }

    Scene scene;
    DrawList list;
    Mesh crate = MakeTriangle("Crate");
    Mesh barrel = MakeTriangle("Barrel");
    Mesh trampoline = MakeTriangle("Trampoline", 1);
    Material red{"Red", {1, 0, 0, 1}};
    Material blue{"Blue", {0, 0, 1, 1}};
};

}  // namespace

TEST_F(BatchingTest, RenderersSharingMeshAndMaterialTakeOneCallAndOthersTheirOwn) {
    for (int i = 0; i < 15; ++i) Add("Crate", &crate, &red, {float(i), 0, 0});
    Add("Blue crate", &crate, &blue);
    Add("Barrel", &barrel, &red);
    Build();
    // Three different pairs of mesh and material give three batches. They hold 15 + 1 + 1 = 17
    // instances, and with one triangle per mesh the triangle count is 17 as well.
    EXPECT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(InstancesOf(&crate, &red), 15);
    EXPECT_EQ(InstancesOf(&crate, &blue), 1);
    EXPECT_EQ(InstancesOf(&barrel, &red), 1);
    EXPECT_EQ(list.models().size(), 17u);
    EXPECT_EQ(list.triangleCount(), 17);
}

TEST_F(BatchingTest, InstancesOfABatchCarryTheirOwnWorldMatrices) {
    Add("Left", &crate, &red, {-3, 0, 0});
    Add("Right", &crate, &red, {4, 0, 0});
    Build();
    ASSERT_EQ(list.batches().size(), 1u);
    const MeshBatch& b = list.batches()[0];
    // firstInstance is the batch's offset into the list's shared array of matrices, and its
    // instances follow one after another from there. Column 3 of a glm matrix is the translation,
    // so [3].x is the world x of the instance.
    EXPECT_FLOAT_EQ(list.models()[b.firstInstance][3].x, -3.0f) << "instances keep the order they became live";
    EXPECT_FLOAT_EQ(list.models()[b.firstInstance + 1][3].x, 4.0f);
}

TEST_F(BatchingTest, ABlendShapedRendererDrawsAloneOnlyWhileAWeightMovesIt) {
    Add("Resting", &trampoline, &red);
    SkinnedMeshRenderer& squashed = Add<SkinnedMeshRenderer>("Squashed", &trampoline, &red);
    SkinnedMeshRenderer& other = Add<SkinnedMeshRenderer>("Other squashed", &trampoline, &red);
    // Both copies get the same weight on purpose: even equal deformations must not be merged. The
    // result is one shared batch holding the resting renderer plus one deformed batch for each
    // squashed copy.
    squashed.SetBlendShapeWeight(0, 30);
    other.SetBlendShapeWeight(0, 30);
    Build();
    ASSERT_EQ(list.batches().size(), 3u) << "two deformed copies cannot share one mesh buffer";
    EXPECT_EQ(InstancesOf(&trampoline, &red), 1);

    // The same list is built again after the weights return to zero, so this also checks that
    // Build replaces the earlier batches rather than adding to them.
    squashed.SetBlendShapeWeight(0, 0);
    other.SetBlendShapeWeight(0, 0);
    Build();
    EXPECT_EQ(list.batches().size(), 1u) << "at rest they join the shared batch again";
    EXPECT_EQ(InstancesOf(&trampoline, &red), 3);
}

TEST_F(BatchingTest, TransparentMaterialsComeAfterOpaqueOnesFromFarToNear) {
    // The alpha of 0.5 is what sets this material apart from the opaque red one; nothing else is
    // set on it.
    Material glass{"Glass", {1, 1, 1, 0.5f}};
    Add("Near glass", &crate, &glass, {0, 0, 1});
    Add("Far glass", &crate, &glass, {0, 0, 20});
    Add("Wall", &barrel, &red, {0, 0, 5});
    // This one has a different mesh and lies between the two glass crates. Drawing from far to
    // near needs the order crate at 20, barrel at 8, crate at 1, so the crates cannot share a call
    // although their mesh and material match. With the wall that makes four batches.
    Add("Middle glass", &barrel, &glass, {0, 0, 8});
    Build();
    ASSERT_EQ(list.batches().size(), 4u);
    EXPECT_FALSE(list.batches()[0].key.transparent);
    const float expectedZ[] = {20, 8, 1};
    for (int i = 0; i < 3; ++i) {
        // Batch 0 is the opaque wall, so the transparent batches start at index 1.
        const MeshBatch& b = list.batches()[i + 1];
        EXPECT_TRUE(b.key.transparent);
        EXPECT_FLOAT_EQ(list.models()[b.firstInstance][3].z, expectedZ[i]) << "transparent batch " << i;
    }
}

TEST_F(BatchingTest, OpaqueBatchesAndTheirInstancesRunFromNearToFar) {
    // Each layout is tried both ways round, so the order cannot come from where the objects live in memory.
    for (bool crateNear : {true, false}) {
        // A local scene and list keep the objects of one layout out of the other pass.
        Scene layout;
        const auto add = [&](const Mesh& mesh, Material& material, float z) {
            GameObject& o = layout.CreateGameObject(mesh.name);
            o.transform().SetPosition({0, 0, z});
            MeshRenderer& r = o.AddComponent<MeshRenderer>();
            r.mesh = &mesh;
            r.SetSharedMaterial(&material);
        };
        // With crateNear the crates stand at z = 7 and 2 and the barrel at 30; in the other pass
        // the crates stand at 35 and 30 and the barrel at 2.
        const float crateZ = crateNear ? 2.0f : 30.0f, barrelZ = crateNear ? 30.0f : 2.0f;
        // The farther crate is added first, so keeping the order of creation would fail the check
        // on the instances below.
        add(crate, red, crateZ + 5);
        add(crate, red, crateZ);
        add(barrel, blue, barrelZ);
        DrawList drawn;
        drawn.Build(layout, {0, 0, -10}, {0, 0, 1});
        ASSERT_EQ(drawn.batches().size(), 2u);
        EXPECT_EQ(drawn.batches()[0].key.mesh, crateNear ? &crate : &barrel) << "the nearer batch is drawn first";
        const MeshBatch& crates = drawn.batches()[crateNear ? 0 : 1];
        ASSERT_EQ(crates.instanceCount, 2);
        EXPECT_FLOAT_EQ(drawn.models()[crates.firstInstance][3].z, crateZ) << "the nearer crate first";
    }
}

TEST_F(BatchingTest, WhatCannotBeDrawnIsLeftOutAndAMissingMaterialDrawsWhite) {
    Add("Disabled", &crate, &red).SetEnabled(false);
    Add("Inactive", &crate, &red).gameObject().SetActive(false);
    Add("No mesh", nullptr, &red);
    Mesh broken = MakeTriangle("Broken");
    // The mesh has three positions, so index 99 points past them and the whole renderer has to be
    // left out.
    broken.indices[1] = 99;
    Add("Broken", &broken, &red);
    Add("No material", &barrel, nullptr);
    // A renderer in a second scene shows that Build collects only from the scene it is given.
    Scene other;
    other.CreateGameObject("Elsewhere").AddComponent<MeshRenderer>().mesh = &crate;
    Build();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].key.mesh, &barrel);
    // The key holds the address of the default material instead of null, so code that reads the
    // batch finds a material there.
    EXPECT_EQ(list.batches()[0].key.material, &DrawList::DefaultMaterial());
}

TEST_F(BatchingTest, AMeshRepairedAfterItWasFirstSeenIsDrawn) {
    Mesh late;
    late.name = "Filled in later";
    // Three indices refer to a single position, so the first Build has to reject the mesh.
    late.positions = {{0, 0, 0}};
    late.indices = {0, 1, 2};
    Add("Late", &late, &red);
    Build();
    EXPECT_TRUE(list.batches().empty());
    // The mesh is mended in place and keeps its address. A verdict remembered for that address
    // alone would keep it hidden, so the second Build must notice that the contents have changed.
    late.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    Build();
    EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(BatchingTest, AModelOnASimulatedBodyIsDrawnAtANewPlaceEveryFrame) {
    // An arrow's model hangs below its rigid body; physics steps five frames in six, the drawn model moves in all.
    GameObject& arrow = scene.CreateGameObject("Arrow");
    arrow.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 1.0f});
    RigidBody& body = arrow.AddComponent<RigidBody>();
    // Without gravity the body keeps its 12 units per second along z, which makes the expected
    // shift the same in each frame.
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 12});
    GameObject& model = scene.CreateGameObject("Model", &arrow.transform());
    MeshRenderer& r = model.AddComponent<MeshRenderer>();
    r.mesh = &crate;
    r.SetSharedMaterial(&red);
    scene.Step(1.0f / 60.0f);
    scene.Step(1.0f / 60.0f);
    // The model is the only renderer in the scene, so its matrix is at index 0; at() throws if the
    // list came out empty instead of reading past it.
    float last = Build().models().at(0)[3].z;
    for (int frame = 0; frame < 12; ++frame) {
        scene.Step(1.0f / 60.0f);
        const float z = Build().models().at(0)[3].z;
        // The expected shift is 12 / 60 = 0.2 units per frame. Five physics steps in six frames
        // means 50 steps a second, so the raw body position would jump by 12 / 50 = 0.24 in five
        // frames and by 0 in the sixth. Both miss the tolerance, so the drawn position has to be
        // smoothed between steps.
        EXPECT_NEAR(z - last, 12.0f / 60.0f, 1e-3f) << "frame " << frame;
        last = z;
    }
}
