// Meshes on the CPU: blend shapes deform the positions, flat shading unshares the vertices, faulty meshes are named.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshGeometry.h"

using namespace engine;

namespace {

/// One triangle whose blend shape 0 lifts vertex 2 by one unit and shape 1 moves vertex 0 along x by two.
Mesh Triangle() {
    Mesh m;
    m.name = "Triangle";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    m.blendShapes = {{{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    return m;
}

// Compares each component on its own within 1e-5, so a failure shows which axis is off; what names
// the case in the message.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

TEST(BlendShapesTest, WeightsOnTheHundredScaleMoveVerticesByTheirShareOfEachShape) {
    struct Case {
        const char* name;
        std::vector<float> weights;
        glm::vec3 vertex0, vertex2;
    };
    // A vertex moves by weight / 100 times its offset, summed over the shapes. Weights of 50 and
    // 100 lift vertex 2 by 0.5 and shift vertex 0 by the full 2 along x.
    const Case cases[] = {
        {"no weights", {}, {0, 0, 0}, {1, 0, 0}},
        {"shape 0 full", {100}, {0, 0, 0}, {1, 1, 0}},
        {"shape 0 at 36, the trampoline's deepest squash", {36}, {0, 0, 0}, {1, 0.36f, 0}},
        {"both shapes add up", {50, 100}, {2, 0, 0}, {1, 0.5f, 0}},
        {"a weight past the mesh's shapes is ignored", {0, 0, 100}, {0, 0, 0}, {1, 0, 0}},
        {"a negative weight pushes the other way", {-100}, {0, 0, 0}, {1, -1, 0}},
    };
    const Mesh mesh = Triangle();
    // The same vector serves all the cases, so ApplyBlendShapes must start again from the mesh's
    // positions; offsets left from an earlier case would show up in the next.
    std::vector<glm::vec3> out;
    for (const Case& c : cases) {
        ApplyBlendShapes(mesh, c.weights, out);
        ASSERT_EQ(out.size(), 3u) << c.name;
        ExpectVec(out[0], c.vertex0, c.name);
        // Neither shape moves vertex 1, so it has to stay in place whatever the weights are.
        ExpectVec(out[1], {0, 1, 0}, c.name);
        ExpectVec(out[2], c.vertex2, c.name);
    }
}

TEST(BlendShapesTest, OnlyANonZeroWeightOfAShapeTheMeshHasCountsAsActive) {
    const Mesh mesh = Triangle();
    EXPECT_FALSE(HasActiveBlendShapes(mesh, {}));
    EXPECT_FALSE(HasActiveBlendShapes(mesh, {0, 0}));
    EXPECT_FALSE(HasActiveBlendShapes(mesh, {0, 0, 50})) << "index 2 is past the mesh's two shapes";
    EXPECT_TRUE(HasActiveBlendShapes(mesh, {0, 6}));
}

TEST(FlatVerticesTest, EveryTriangleGetsItsOwnCornersWithItsFaceNormal) {
    // Two triangles sharing an edge, folded: a shared vertex would smooth the crease away.
    Mesh m;
    // Both triangles use vertices 0 and 1, the edge of the fold. The first lies in the plane z = 0
    // and the second in x = 0.
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    m.indices = {0, 1, 2, 0, 3, 1};
    std::vector<FlatVertex> out;
    BuildFlatVertices(m, m.positions, out);
    // Two triangles give six separate corners although the mesh has only four positions.
    ASSERT_EQ(out.size(), 6u);
    // cross(b − a, c − a): clockwise seen from −z faces −z, the side the default camera looks from.
    for (int i = 0; i < 3; ++i) ExpectVec(out[i].normal, {0, 0, -1}, "first face");
    // For the corners 0, 3, 1 the edges from the first corner are (0, 0, 1) and (0, 1, 0), and
    // their cross product is (-1, 0, 0).
    for (int i = 3; i < 6; ++i) ExpectVec(out[i].normal, {-1, 0, 0}, "second face");
    // out[4] is the middle corner of the second triangle, which is index 3 of the mesh.
    ExpectVec(out[4].position, {0, 0, 1}, "corners keep their order");
    EXPECT_EQ(out[0].color, glm::vec4(1.0f)) << "no vertex colours means white, so the material shows";
}

TEST(FlatVerticesTest, AuthoredNormalsAndColoursWinAndASliverStaysLitInsteadOfNaN) {
    Mesh m;
    // The three points lie on one line, so the cross product is zero and normalising it would
    // divide by zero. The builder is expected to fall back to an upward normal.
    m.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};  // no area
    m.indices = {0, 1, 2};
    std::vector<FlatVertex> out;
    BuildFlatVertices(m, m.positions, out);
    for (const FlatVertex& v : out) ExpectVec(v.normal, {0, 1, 0}, "degenerate face");

    // The triangle still has no area, so a normal along x can only come from the authored array.
    m.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    m.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    BuildFlatVertices(m, m.positions, out);
    ExpectVec(out[1].normal, {1, 0, 0}, "authored normal");
    EXPECT_EQ(out[1].color, glm::vec4(0, 1, 0, 1));
}

TEST(MeshProblemsTest, AFaultyMeshIsNamedInsteadOfReadingPastItsArrays) {
    struct Case {
        const char* name;
        // Each entry breaks one thing in a fresh triangle, so the faults cannot mix. The lambdas
        // capture nothing and therefore convert to a plain function pointer.
        void (*spoil)(Mesh&);
        const char* says;
    };
    const Case cases[] = {
        {"index past the positions", [](Mesh& m) { m.indices[2] = 7; }, "index 2 is 7 but there are only 3 positions"},
        {"half a triangle", [](Mesh& m) { m.indices.push_back(0); }, "4 indices is not a whole number of triangles"},
        {"too few normals", [](Mesh& m) { m.normals = {{0, 1, 0}}; }, "1 normals for 3 positions"},
        {"too many colours", [](Mesh& m) { m.colors.assign(4, glm::vec4(1)); }, "4 colours for 3 positions"},
        {"a short blend shape", [](Mesh& m) { m.blendShapes[1].pop_back(); }, "blend shape 1 has 2 offsets"},
    };
    EXPECT_EQ(MeshProblem(Triangle()), "");
    Mesh empty;
    EXPECT_EQ(MeshProblem(empty), "") << "an empty mesh draws nothing and is no fault";
    for (const Case& c : cases) {
        Mesh m = Triangle();
        c.spoil(m);
        // The search is for a part of the message, so MeshProblem may put other text around it.
        // The case name and the full message are printed on failure.
        EXPECT_NE(MeshProblem(m).find(c.says), std::string::npos) << c.name << ": " << MeshProblem(m);
    }
}
