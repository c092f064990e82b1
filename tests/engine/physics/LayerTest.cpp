/*
 * Checks the process-wide table that gives layers their names and decides which of them collide.
 * The first tests fill it from name pairs or from bit masks and read it back through name lookups,
 * masks and pair queries. Another feeds it bad tables and makes sure that the previous one
 * survives the exception. The last drops a box on the ground and changes its layer in mid-run, so
 * the table is also seen acting on live bodies and on ray masks. The fixture resets the table
 * around each test.
 */
#include <stdexcept>

#include "PhysicsTestSupport.h"
#include "support/Numbered.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsLayerTest : public PhysicsTest {};

TEST_F(PhysicsLayerTest, ConfiguredPairsCollideBothWaysAndNoOtherPairDoes) {
    // A name's place in the list is its layer number, so Grid is 1, MovementGrid 2 and PlayerArrow
    // 3. The pairs then refer to layers by name.
    PhysicsLayers::Configure({"Default", "Grid", "MovementGrid", "PlayerArrow", "EnemyArrow"},
                             {{"Default", "Default"}, {"PlayerArrow", "Default"}, {"EnemyArrow", "Default"}});
    const int def = LayerMask::NameToLayer("Default"), grid = LayerMask::NameToLayer("Grid");
    const int player = LayerMask::NameToLayer("PlayerArrow"), enemy = LayerMask::NameToLayer("EnemyArrow");
    EXPECT_EQ(def, 0);
    EXPECT_EQ(player, 3);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(2), "MovementGrid");
    EXPECT_TRUE(PhysicsLayers::Collide(def, def));
    EXPECT_TRUE(PhysicsLayers::Collide(player, def));
    EXPECT_TRUE(PhysicsLayers::Collide(def, player));
    EXPECT_FALSE(PhysicsLayers::Collide(player, enemy));
    EXPECT_FALSE(PhysicsLayers::Collide(player, player));
    EXPECT_FALSE(PhysicsLayers::Collide(grid, def));
    EXPECT_FALSE(PhysicsLayers::Collide(def, 40)) << "out of range collides with nothing";
    // Grid is layer 1 and MovementGrid layer 2, so the mask is (1 << 1) | (1 << 2) = 0b110.
    EXPECT_EQ(LayerMask::GetMask({"Grid", "MovementGrid"}), 0b110);
    EXPECT_EQ(LayerMask::GetMask({"Grid", "Typo"}), 0b10) << "an unknown name adds nothing";
}

TEST_F(PhysicsLayerTest, MasksFromDataMeanTheSameAsPairs) {
    // Entry i holds the layers that layer i collides with, one bit per layer. PlayerArrow's 0b001
    // names Default, though Default's own mask lacks bit 2.
    PhysicsLayers::ConfigureMasks({"Default", "Grid", "PlayerArrow"}, {0b001, 0b000, 0b001});
    EXPECT_TRUE(PhysicsLayers::Collide(0, 0));
    EXPECT_TRUE(PhysicsLayers::Collide(0, 2)) << "one side's bit is enough";
    EXPECT_FALSE(PhysicsLayers::Collide(1, 2));
    // Two names need two masks; one is refused.
    EXPECT_THROW(PhysicsLayers::ConfigureMasks({"Default", "Grid"}, {0b001}), std::invalid_argument);
    EXPECT_THROW(PhysicsLayers::ConfigureMasks({"Default", "Grid"}, {0b101, 0}), std::invalid_argument)
        << "bit 2 names no layer";
    EXPECT_EQ(PhysicsLayers::count(), 3) << "the good table stays";
}

TEST_F(PhysicsLayerTest, BadLayerTableIsRefusedWithAClearMessageAndTheOldTableStays) {
    // The known good table: two layers and one pair. The checks after each refused call look for
    // exactly this state.
    PhysicsLayers::Configure({"Default", "Grid"}, {{"Default", "Grid"}});
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<PhysicsLayers::NamePair> pairs;
        const char* message;
    };
    std::vector<std::string> tooMany{"Default"};
    // "Default" plus L1 to L32 makes 33 names, one over the limit.
    for (int i = 1; i < 33; ++i) tooMany.push_back(Numbered("L", i));
    const Case cases[] = {
        {"no names", {}, {}, "at least"},
        {"33 names", tooMany, {}, "at most 32"},
        {"layer 0 renamed", {"Ground", "Default"}, {}, "layer 0 must be \"Default\""},
        {"empty name", {"Default", ""}, {}, "empty name"},
        {"name twice", {"Default", "Grid", "Grid"}, {}, "\"Grid\" is used twice"},
        {"unknown pair", {"Default", "Grid"}, {{"Grid", "Gird"}}, "unknown layer \"Gird\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            PhysicsLayers::Configure(c.names, c.pairs);
            // Reached only if nothing was thrown. The failure is not fatal, so the table checks
            // below still run for this case.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(PhysicsLayers::count(), 2);
        EXPECT_EQ(LayerMask::NameToLayer("Grid"), 1);
        EXPECT_TRUE(PhysicsLayers::Collide(0, 1));
    }
}

TEST_F(PhysicsLayerTest, LayerChangedAtRunTimeChangesWhatTheBodyTouchesFromTheNextStep) {
    // The arrow's case: "PlayerArrow" in flight, back to "Default" in the pool.
    PhysicsLayers::Configure({"Default", "PlayerArrow"}, {{"Default", "Default"}});
    GameObject& ground = MakeGround();
    GameObject& box = MakeBox("Box", {0, 1, 0}, {1, 1, 1}, Kind::Dynamic);
    RunSeconds(1.0f);
    ASSERT_EQ(Log(box).enters, Names{"Ground"});

    // The box is resting on the ground here, so the new layer has to end a contact that already
    // exists. A second of free fall is about 4.9 m, far below the limit checked next.
    box.SetLayer(LayerMask::NameToLayer("PlayerArrow"));
    RunSeconds(1.0f);
    EXPECT_LT(box.transform().position().y, -1.5f) << "no longer held by the ground";
    EXPECT_EQ(Log(ground).enters.size(), 1u);
    RaycastHit hit;
    // The ray comes from below with a mask that leaves out Default, so the ground slab cannot be
    // the hit.
    EXPECT_TRUE(Physics::Raycast(scene, Ray({0, -30, 0}, {0, 1, 0}), 100.0f, LayerMask::GetMask({"PlayerArrow"}), hit));
    EXPECT_EQ(hit.transform, &box.transform()) << "ray masks see the new layer too";

    // Lifted above the slab before the layer goes back, so it lands on the top face again and the
    // ground logs a second enter.
    box.transform().SetPosition({0, 2, 0});
    box.SetLayer(0);
    RunSeconds(1.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "touches the ground again on Default";
    EXPECT_EQ(Log(ground).enters.size(), 2u);
}

}  // namespace
