// Transforms and angles: left-handed axes, Euler angles applied z, x, y, eulerAngles in [0, 360), parenting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// q and -q are the same rotation.
void ExpectSameRotation(glm::quat a, glm::quat b, float eps = kEps) {
    // For unit quaternions the dot product is 1 when they are equal and -1 when one is the
    // negative of the other, so the absolute value accepts both signs.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, eps);
}

// Shortest distance around the circle, so 359.99 and 0 differ by about 0.01, and -10 and 350 by 0.
float AngleDiff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(TransformAngles, Yaw90TurnsForwardToPlusX) {
    Scene scene;
    Transform& t = scene.CreateGameObject("t").transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectVec(t.forward(), {1, 0, 0});
    // In left-handed axes a yaw that takes +z to +x also takes +x to -z. A right vector of +z here
    // would mean the handedness had flipped.
    ExpectVec(t.right(), {0, 0, -1});
    ExpectVec(t.up(), {0, 1, 0});
}

TEST(TransformAngles, PositiveXTiltsForwardDown) {
    Scene scene;
    Transform& t = scene.CreateGameObject("t").transform();
    t.SetEulerAngles({30, 0, 0});
    // Forward becomes (0, -sin 30, cos 30), so a positive pitch looks down.
    ExpectVec(t.forward(), {0, -0.5f, std::sqrt(3.0f) / 2});
}

TEST(TransformAngles, AppliesZThenXThenY) {
    Scene scene;
    Transform& t = scene.CreateGameObject("t").transform();
    const glm::vec3 e{20, 50, 70};
    t.SetLocalEulerAngles(e);
    // A quaternion product applies its rightmost factor first, so this reads z, then x, then y.
    const glm::quat expected = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
    ExpectSameRotation(t.localRotation(), expected);
    // Pitch then yaw: a bow raised 30 and turned 90 points up-right, not up-forward.
    t.SetLocalEulerAngles({-30, 90, 0});
    // Pitch -30 lifts forward to (0, 0.5, 0.866), and yaw 90 then carries the z part onto x. In
    // the opposite order forward would already lie on the x axis, and the pitch about that axis
    // would leave it level.
    ExpectVec(t.forward(), {std::sqrt(3.0f) / 2, 0.5f, 0});
}

class RaisedBow : public ::testing::TestWithParam<float> {};

// A negative pitch is stored but read back wrapped: -30 comes out as 330. Code that compares a
// raised angle must expect the wrapped value. The object has no parent, so the local and world
// readings agree.
TEST_P(RaisedBow, ReadsThreeSixtyMinusPhi) {
    const float phi = GetParam();
    Scene scene;
    Transform& t = scene.CreateGameObject("bow").transform();
    t.SetLocalEulerAngles({-phi, 0, 0});
    EXPECT_GT(t.forward().y, 0.0f) << "raised means forward points up";
    EXPECT_NEAR(t.localEulerAngles().x, 360.0f - phi, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().x, 360.0f - phi, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
}

// Every angle stays below 90, because at 90 yaw and roll are no longer unique and the zero checks
// on them would lose their meaning.
INSTANTIATE_TEST_SUITE_P(Angles, RaisedBow, ::testing::Values(1.0f, 10.0f, 30.0f, 45.0f, 80.0f));

class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameAnglesWrappedIntoZeroTo360) {
    const glm::vec3 e = GetParam();
    Scene scene;
    Transform& t = scene.CreateGameObject("t").transform();
    t.SetLocalEulerAngles(e);
    const glm::vec3 back = t.localEulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
        // Compared around the circle, since an input of -10 reads back as 350.
        EXPECT_LT(AngleDiff(back[i], e[i]), 1e-2f) << "axis " << i;
    }
    // And what it reads builds the same rotation.
    ExpectSameRotation(EulerToQuat(back), t.localRotation());
}

// Pitches stay strictly between -90 and 90. Beyond that, one rotation has a second triple, for
// example (100, 0, 0) equals (80, 180, 180), and the reading could differ from the input while
// being correct.
INSTANTIATE_TEST_SUITE_P(Triples, EulerRoundTrip,
                         ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(-10, -20, -30),
                                           glm::vec3(45, 135, 270), glm::vec3(-89, 359, 1), glm::vec3(80, -170, 179),
                                           glm::vec3(0, 90, 0), glm::vec3(0, 270, 0), glm::vec3(0, 0, 180)));

TEST(TransformAngles, GimbalLockStillGivesAnEquivalentRotation) {
    Scene scene;
    Transform& t = scene.CreateGameObject("t").transform();
    // At pitch 90 yaw and roll turn about the same vertical axis, so only their difference
    // survives, here 30 - 40 = -10. The test therefore checks the pitch and the rebuilt rotation,
    // not y and z one by one.
    t.SetLocalEulerAngles({90, 30, 40});
    const glm::vec3 back = t.localEulerAngles();
    EXPECT_NEAR(back.x, 90.0f, 1e-2f);
    ExpectSameRotation(EulerToQuat(back), t.localRotation(), 1e-3f);
}

TEST(TransformAngles, LookAtFacesThePointWithUpKept) {
    Scene scene;
    Transform& t = scene.CreateGameObject("t").transform();
    t.SetPosition({1, 2, 3});
    // The offset from (1, 2, 3) is (10, 0, 0), level along +x, hence yaw 90.
    t.LookAt({11, 2, 3});
    ExpectVec(t.forward(), {1, 0, 0});
    ExpectVec(t.up(), {0, 1, 0});
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    t.LookAt({1, 12, 13});  // up and forward at 45°: pitch -45
    EXPECT_NEAR(t.eulerAngles().x, 315.0f, 1e-3f);
    t.LookAt({1, 2, 3});  // at itself: unchanged
    EXPECT_NEAR(t.eulerAngles().x, 315.0f, 1e-3f);
    // The offset (0, 18, 0) is parallel to the up axis, so a cross product of the two is zero and
    // gives no right vector. Only forward is checked, since roll is arbitrary in this pose.
    t.LookAt({1, 20, 3});  // straight up: still a valid rotation with forward +y
    ExpectVec(t.forward(), {0, 1, 0});
}

TEST(TransformHierarchy, WorldPoseComposesParentRotationScaleAndPosition) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("p").transform();
    Transform& child = scene.CreateGameObject("c", &parent).transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Scale first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns
    // it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectVec(child.position(), {12, 0, 0});
    ExpectVec(child.forward(), {1, 0, 0});
    ExpectVec(child.lossyScale(), {2, 2, 2});
    ExpectVec(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
    // The same steps undone in reverse: subtract 10, turn back to (0, 0, 2), halve to (0, 0, 1).
    ExpectVec(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated and keeps its length, while TransformVector below also applies
    // the scale of 2. Neither adds the position.
    ExpectVec(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVec(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectVec(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    // glm matrices are indexed column first, so m[c][r] is column c, row r.
    const glm::mat4 m = child.localToWorldMatrix() * child.worldToLocalMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, kEps);
}

TEST(TransformHierarchy, MovingParentAfterReadingChildUpdatesTheCachedChildPose) {
    Scene scene;
    Transform& a = scene.CreateGameObject("a").transform();
    Transform& b = scene.CreateGameObject("b", &a).transform();
    Transform& c = scene.CreateGameObject("c", &b).transform();
    c.SetLocalPosition({0, 1, 0});
    // This read has to come before the moves: it gives the child a chance to store its world pose,
    // which the later checks would expose as stale.
    ExpectVec(c.position(), {0, 1, 0});
    a.SetPosition({5, 0, 0});
    ExpectVec(c.position(), {5, 1, 0});
    // Changes the middle link and then the top one without a read between them, so c must pick up
    // both: x 6 from a, y 1 of its own, z 2 from b.
    b.SetLocalPosition({0, 0, 2});
    a.SetPosition({6, 0, 0});
    ExpectVec(c.position(), {6, 1, 2});
}

TEST(TransformHierarchy, SetParentKeepsWorldPoseWhenWorldPositionStays) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("p").transform();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& t = scene.CreateGameObject("t").transform();
    t.SetPosition({5, 0, 4});
    t.SetEulerAngles({0, 90, 0});
    t.SetParent(&parent, true);
    ExpectVec(t.position(), {5, 0, 4});
    ExpectVec(t.forward(), {1, 0, 0});
    ExpectVec(t.lossyScale(), {1, 1, 1});
    // The world offset from the parent is (0, 0, 4). Under yaw 90 the parent's right axis is world
    // -z, so that is -4 along local x, halved by the scale to -2.
    ExpectVec(t.localPosition(), {-2, 0, 0});
    // Parent and child both have yaw 90, so nothing is left for the local rotation. glm::quat
    // takes w first, which makes this the identity.
    ExpectSameRotation(t.localRotation(), glm::quat(1, 0, 0, 0));
    // Under the parent's scale of 2 the local scale had to be 0.5 to keep world size 1, so
    // detaching must bring it back to 1.
    t.SetParent(nullptr, true);
    ExpectVec(t.position(), {5, 0, 4});
    ExpectVec(t.localScale(), {1, 1, 1});
}

TEST(TransformHierarchy, SetParentKeepsLocalPoseWithoutWorldPositionStays) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("p").transform();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Transform& t = scene.CreateGameObject("t").transform();
    t.SetPosition({0, 0, 1});
    t.SetParent(&parent, false);
    ExpectVec(t.localPosition(), {0, 0, 1});
    // The local (0, 0, 1) is now read in the parent's frame: yaw 90 turns it to (1, 0, 0), and the
    // parent's x of 5 is added.
    ExpectVec(t.position(), {6, 0, 0});
}

TEST(TransformHierarchy, InstantiateUnderParentKeepsTemplateWorldPoseOrLocalPose) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("p").transform();
    parent.SetPosition({0, 10, 0});
    Template tmpl = [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("root");
        root.transform().SetPosition({1, 0, 0});
        return root;
    };
    // With true the template's world pose wins over the parent's height of 10. With false the same
    // numbers are taken as local, so y becomes 10.
    ExpectVec(scene.Instantiate(tmpl, &parent, true).transform().position(), {1, 0, 0});
    ExpectVec(scene.Instantiate(tmpl, &parent, false).transform().position(), {1, 10, 0});
    // The overload with an explicit pose takes it in world space even though a parent is given.
    GameObject& placed = scene.Instantiate(tmpl, glm::vec3(3, 4, 5), EulerToQuat({0, 90, 0}), &parent);
    ExpectVec(placed.transform().position(), {3, 4, 5});
    ExpectVec(placed.transform().forward(), {1, 0, 0});
    EXPECT_EQ(placed.transform().parent(), &parent);
}

TEST(TransformHierarchy, ChildrenKeepOrderAndSiblingIndexMovesThem) {
    Scene scene;
    Transform& p = scene.CreateGameObject("p").transform();
    Transform& a = scene.CreateGameObject("a", &p).transform();
    Transform& b = scene.CreateGameObject("b", &p).transform();
    Transform& c = scene.CreateGameObject("c", &p).transform();
    ASSERT_EQ(p.childCount(), 3);
    EXPECT_EQ(p.GetChild(0), &a);
    EXPECT_EQ(p.GetChild(2), &c);
    EXPECT_EQ(p.GetChild(3), nullptr);
    // Moving c to the front shifts a and b up by one and keeps their relative order.
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(p.GetChild(1), &a);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    EXPECT_EQ(p.Find("b"), &b);
    EXPECT_EQ(p.Find("zzz"), nullptr);
    Transform& deep = scene.CreateGameObject("deep", &b).transform();
    EXPECT_EQ(p.Find("deep"), nullptr) << "Find looks at direct children";
    EXPECT_EQ(p.Find("b/deep"), &deep);
    EXPECT_EQ(&deep.gameObject().transform(), &deep);
    EXPECT_EQ(&deep.root(), &p);
}

TEST(TransformHierarchy, SetParentRefusesToMakeACycle) {
    Scene scene;
    Transform& a = scene.CreateGameObject("a").transform();
    Transform& b = scene.CreateGameObject("b", &a).transform();
    // b is already below a, so this call would close a loop. It must leave both links exactly as
    // they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(TransformHierarchy, DestroyedChildLeavesItsParentsList) {
    Scene scene;
    Transform& p = scene.CreateGameObject("p").transform();
    GameObject& c = scene.CreateGameObject("c", &p);
    // The parent's list is checked with no frame run in between, so the removal has to be complete
    // when the call returns.
    scene.DestroyImmediate(c);
    EXPECT_EQ(p.childCount(), 0);
}

}  // namespace
