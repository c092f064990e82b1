/*
 * Fires a thin box fast enough to cross several metres per physics step and checks whether
 * obstacles in its path stop it. The first test steps a fresh scene for each pairing of target
 * kind and continuous flag, so no contact carries over from one case to the next. The second uses
 * the fixture's scene and a custom layer table to see what the sweep passes over. Both judge the
 * result by the names in the contact logs and by the arrow's final z.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsContinuousCollisionTest : public PhysicsTest {};

// An arrow-sized box (0.1 × 0.1 × 1, flying nose first) at 150 m/s covers 3 m per step. Started 4.5 m before a
// 0.5 m box, its steps land 1.5 m before and 1.5 m past it, never overlapping it: without a sweep it passes through.
TEST_F(PhysicsContinuousCollisionTest, FastArrowTunnelsWithoutContinuousCollisionAndIsCaughtWithIt) {
    struct Case {
        Kind target;
        bool continuous;
        bool hits;
    };
    const Case cases[] = {
        {Kind::Static, false, false},
        {Kind::Static, true, true},
        {Kind::Kinematic, false, false},
        {Kind::Kinematic, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.target)) + (c.continuous ? " target, continuous" : " target, discrete"));
        Scene local;
        GameObject& target = local.CreateGameObject("Target");
        target.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        if (c.target == Kind::Kinematic) target.AddComponent<RigidBody>().SetKinematic(true);
        ContactLog& targetLog = target.AddComponent<ContactLog>();

        GameObject& arrow = local.CreateGameObject("Arrow");
        arrow.transform().SetPosition({0, 0, -4.5f});
        arrow.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 1.0f});
        RigidBody& rb = arrow.AddComponent<RigidBody>();
        rb.SetContinuousCollision(c.continuous);
        rb.SetVelocity({0, 0, 150});
        ContactLog& arrowLog = arrow.AddComponent<ContactLog>();

        // Twelve frames are 0.2 s, about ten steps of 3 m, so an unhindered arrow ends near z =
        // 25, well past the 10 m limit below.
        for (int i = 0; i < 12; ++i) local.Step(kFrame);
        EXPECT_EQ(targetLog.enters.size(), c.hits ? 1u : 0u);
        EXPECT_EQ(arrowLog.enters.size(), c.hits ? 1u : 0u);
        if (c.hits)
            EXPECT_LT(arrow.transform().position().z, 1.0f) << "stopped at the target";
        else
            EXPECT_GT(arrow.transform().position().z, 10.0f) << "flew on";
    }
}

TEST_F(PhysicsContinuousCollisionTest, SweepIgnoresLayersThatDoNotCollideAndTriggers) {
    // Ghost is named but stands in no pair, so it collides with nothing, while PlayerArrow meets
    // only Default.
    PhysicsLayers::Configure({"Default", "PlayerArrow", "Ghost"}, {{"Default", "PlayerArrow"}, {"Default", "Default"}});
    GameObject& ghost = MakeBox("Ghost", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Kind::Static);
    ghost.SetLayer(LayerMask::NameToLayer("Ghost"));
    GameObject& volume = MakeBox("Volume", {0, 0, 6}, {0.5f, 0.5f, 0.5f}, Kind::Static);
    // The volume stays on Default, a layer the arrow does collide with, so being a trigger is all
    // that lets the arrow through.
    Box(volume).SetTrigger(true);
    GameObject& wall = MakeBox("Wall", {0, 0, 12}, {0.5f, 0.5f, 0.5f}, Kind::Static);
    GameObject& arrow = MakeBox("Arrow", {0, 0, -4.5f}, {0.1f, 0.1f, 1.0f}, Kind::Dynamic);
    arrow.SetLayer(LayerMask::NameToLayer("PlayerArrow"));
    Body(arrow).SetContinuousCollision(true);
    Body(arrow).SetUseGravity(false);
    Body(arrow).SetVelocity({0, 0, 150});
    RunFrames(12);
    EXPECT_EQ(Log(arrow).enters, Names{"Wall"}) << "only the wall stops it";
    EXPECT_EQ(Log(wall).enters, Names{"Arrow"});
    EXPECT_TRUE(Log(ghost).enters.empty());
    // The wall's near face is at 11.75, so an arrow whose centre is still short of 12 has not gone
    // through.
    EXPECT_LT(arrow.transform().position().z, 12.0f);
}

}  // namespace
