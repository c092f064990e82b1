// The object pools, the Pooling holder and the single-instance base, on a real scene.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "game/core/BusTestSupport.h"
#include "game/core/Pool.h"
#include "game/core/Pooling.h"
#include "game/core/OnePerScene.h"

namespace {

// Exercises object pools and a one-per-scene registration on a live scene, judging them from
// outside through lifecycle counts, parents, and waiting and taken counts. The fixtures own the
// counters, probe components inside the pooled objects write to them through plain pointers, and
// the scene is declared after them so that its teardown still finds them in place. A pool here
// moves from configuration to Setup, then hands objects out inactive and takes them back. The
// later tests check which instance a scene has registered, and that a holder built from four
// configured pools sets them up under itself exactly once.
struct Counts {
    int awake = 0;
    int enable = 0;
    int disable = 0;
    int destroy = 0;
};

/// Counts the lifecycle callbacks of a pooled object.
class Probe : public engine::Component {
public:
    // The pointer is borrowed, so the struct must outlive the scene, whose destruction still
    // reaches OnDestroy and its write.
    explicit Probe(Counts* counts) : counts_(counts) {}
    void Awake() override { ++counts_->awake; }
    void OnEnable() override { ++counts_->enable; }
    void OnDisable() override { ++counts_->disable; }
    void OnDestroy() override { ++counts_->destroy; }

private:
    Counts* counts_;
};

/// A two-object template (a root with a child) whose root carries a Probe.
engine::Template Pooled(std::string name, Counts* counts) {
    // Captures the name and the counter pointer by value, because the pool calls this long after
    // Pooled has returned. The child gets no Probe, so one pooled object adds exactly one to
    // awake, and awake can be read as the number of objects made.
    return [name, counts](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateGameObject(name);
        root.AddComponent<Probe>(counts);
        scene.CreateGameObject(name + "Bow", &root.transform());
        return root;
    };
}

// Returns a pool that is configured but holds no objects until Setup is called, which leaves room
// for a test to change the amounts first.
Pool MakePool(std::string name, Counts* counts, int preload = 5, int increment = 5) {
    Pool pool;
    pool.Name = name + "Pool";
    pool.Prefab = Pooled(name, counts);
    pool.PreloadAmount = preload;
    pool.IncrementSize = increment;
    return pool;
}

// Compares within 1e-4 per axis, since positions and directions that went through a rotation or a
// parent change are not bit-exact.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PoolTest : public test::BusCleanTest {
protected:
    PoolTest() {
        // The holder sits 50 units below the origin so that world and local coordinates differ: an
        // object at local zero under it would show up at (0, -50, 0), not at the world origin.
        holder.transform().SetPosition(glm::vec3(0.0f, -50.0f, 0.0f));
        // Setup is left to the tests, because several of them change PreloadAmount, IncrementSize
        // or Prefab beforehand and those values must be in place when the objects are created.
        pool = MakePool("Archer", &counts);
    }

    /// Names of the holder's children that are waiting (inactive), in sibling order.
    int ParkedUnderHolder() const {
        int parked = 0;
        // Looks at direct children and at their own active flag, so the Bow child inside a pooled
        // object is not counted.
        for (engine::Transform* child : holder.transform().children())
            if (!child->gameObject().activeSelf()) ++parked;
        return parked;
    }

    // The counts come first: the scene destroys its objects (and their probes write the counts) when it goes.
    Counts counts;
    Counts otherCounts;  // for a second pool's objects, which live in the same scene
    engine::Scene scene;
    engine::GameObject& holder = scene.CreateGameObject("Pooling");
    engine::GameObject& level = scene.CreateGameObject("Level");
    Pool pool;
};

// --- Setup and growth ---

TEST_F(PoolTest, SetupCreatesPreloadAmountWaitingObjectsUnderTheHolder_CatchesAnEmptyOrUnparkedPool) {
    pool.Setup(&holder.transform());

    EXPECT_EQ(pool.WaitingCount(), 5);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(holder.transform().childCount(), 5);
    EXPECT_EQ(ParkedUnderHolder(), 5);
    EXPECT_EQ(pool.Parent(), &holder.transform());
}

TEST_F(PoolTest, CreatedObjectRunsItsEnableAndDisableHandlersOnceEach_CatchesAPoolThatSkipsActivation) {
    pool.PreloadAmount = 1;
    pool.Setup(&holder.transform());

    EXPECT_EQ(counts.awake, 1);
    // One enable followed by one disable means the new object was really active for a moment
    // before being parked, so its handlers have run before anyone takes it.
    EXPECT_EQ(counts.enable, 1);
    EXPECT_EQ(counts.disable, 1);
    EXPECT_EQ(counts.destroy, 0);
}

TEST_F(PoolTest, CreatedObjectSitsAtTheOriginUnrotated_CatchesAnObjectLeftWhereTheTemplatePutIt) {
    // The template leaves its object at (3, 4, 5), turned 90 degrees so that it faces +X. A pool
    // that kept this pose would fail both checks below.
    pool.Prefab = [](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& go = s.CreateGameObject("Tilted");
        go.transform().SetPosition(glm::vec3(3.0f, 4.0f, 5.0f));
        go.transform().SetEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
        return go;
    };
    pool.PreloadAmount = 1;
    pool.Setup(&holder.transform());

    engine::GameObject& go = pool.GetItem();
    // This is the world position: resetting only the local position under the lowered holder would
    // give y = -50 here.
    ExpectNear(go.transform().position(), glm::vec3(0.0f));
    ExpectNear(go.transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f));
}

struct GrowthCase {
    const char* name;
    int preload;
    int increment;
    int takes;
    int waiting;  // after the takes
    int created;  // objects the pool made in all
};

// Inherits the whole pool fixture, so each row starts from a fresh scene, fresh counters and a
// pool not yet set up.
class PoolGrowthTest : public PoolTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PoolGrowthTest, TakesGrowThePoolByIncrementSizeWhenItRunsDry) {
    const GrowthCase& c = GetParam();
    pool.PreloadAmount = c.preload;
    pool.IncrementSize = c.increment;
    pool.Setup(&holder.transform());

    // The returned references are dropped on purpose: an object counts as taken until it is put
    // back, whether or not anyone still holds it.
    for (int i = 0; i < c.takes; ++i) pool.GetItem();

    // The three numbers are tied together: waiting equals created minus takes, as in 10 - 6 = 4
    // for the first row.
    EXPECT_EQ(pool.WaitingCount(), c.waiting);
    EXPECT_EQ(pool.ActiveCount(), c.takes);
    EXPECT_EQ(counts.awake, c.created);
}

// Growth happens on the take that finds nothing waiting, not on the one that empties the pool.
// With 5 and 5, the fifth take leaves 0 waiting and 5 made, the sixth makes 5 more, and the
// eleventh brings the total to 15 with 4 waiting. In the third case, 2 preloaded plus 3 gives 5,
// less 3 takes leaves 2. Row names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pool, PoolGrowthTest,
    ::testing::Values(GrowthCase{"SixthTakeOfDefaults_GrowsByOneNotFive", 5, 5, 6, 4, 10},
                      GrowthCase{"FifthTakeOfDefaults_GrowsTooEarly", 5, 5, 5, 0, 5},
                      GrowthCase{"EleventhTake_GrowsOnlyOnce", 5, 5, 11, 4, 15},
                      GrowthCase{"IncrementThree_GrowsByPreload", 2, 3, 3, 2, 5},
                      GrowthCase{"NoPreload_FirstTakeFails", 0, 1, 1, 0, 1},
                      GrowthCase{"NoIncrementWhileStocked_TakeFails", 2, 0, 2, 0, 2}),
    [](const ::testing::TestParamInfo<GrowthCase>& row) { return std::string(row.param.name); });

TEST_F(PoolTest, WarmAddsWaitingObjects_CatchesAWarmThatReplacesThePool) {
    pool.Setup(&holder.transform());
    pool.Warm(3);
    EXPECT_EQ(pool.WaitingCount(), 8);
    EXPECT_EQ(holder.transform().childCount(), 8);
}

TEST_F(PoolTest, TakeFromAnEmptyPoolThatCannotGrowFailsClearly_CatchesPoppingAnEmptyStack) {
    pool.PreloadAmount = 1;
    // With an increment of 0, growing adds nothing, so the second take has no object to give.
    pool.IncrementSize = 0;
    pool.Setup(&holder.transform());
    pool.GetItem();

    try {
        pool.GetItem();
        ADD_FAILURE() << "the take returned";
    } catch (const PoolError& e) {
        // rfind with start position 0 can match only at the beginning, so this tests a prefix and
        // leaves the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("object pool is empty: ArcherPool", 0), 0u) << e.what();
    }
    // The failed take must not record an entry: the count still stands for the one object taken
    // before it.
    EXPECT_EQ(pool.ActiveCount(), 1);
}

// --- taking and returning ---

TEST_F(PoolTest, TakeHandsOutAnInactiveObjectThatStaysInactive_CatchesAPoolThatActivatesForTheCaller) {
    pool.Setup(&holder.transform());
    engine::GameObject& go = pool.GetItem();

    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(go.transform().parent(), &holder.transform());
    // Two frames are run so that an activation postponed to a later step would show up as well.
    scene.Step(1.0f / 60.0f);
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(counts.enable, 5);  // only the creations
    EXPECT_EQ(pool.WaitingCount(), 4);
    EXPECT_EQ(pool.ActiveCount(), 1);
}

TEST_F(PoolTest, ObjectReturnedLastIsTakenFirst_CatchesAQueueInsteadOfAStack) {
    pool.Setup(&holder.transform());
    engine::GameObject& a = pool.GetItem();
    engine::GameObject& b = pool.GetItem();
    EXPECT_NE(&a, &b);

    pool.PutItem(a);
    pool.PutItem(b);

    // Two returns are needed to tell the orders apart: a queue would hand back a before b.
    EXPECT_EQ(&pool.GetItem(), &b);
    EXPECT_EQ(&pool.GetItem(), &a);
}

TEST_F(PoolTest, ObjectsAreTakenInReverseCreationOrder_CatchesAStackReadFromTheBottom) {
    pool.Setup(&holder.transform());
    std::vector<engine::GameObject*> created;
    for (engine::Transform* child : holder.transform().children()) created.push_back(&child->gameObject());

    // Sibling order serves as creation order here, so the last of the five children, index 4, is
    // expected first.
    for (int i = 4; i >= 0; --i) EXPECT_EQ(&pool.GetItem(), created[i]) << i;
}

TEST_F(PoolTest, ReturnDeactivatesAndParksUnderTheHolderKeepingTheWorldPose_CatchesALostPosition) {
    pool.Setup(&holder.transform());
    engine::GameObject& go = pool.GetItem();
    level.transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    // Passing false keeps the local pose; the local values set next then combine with the level's
    // offset, (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
    go.transform().SetParent(&level.transform(), false);
    go.transform().SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    go.transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    go.SetActive(true);
    // Five enables come from the preload and the sixth from the activation just above. The disable
    // count after the return adds up the same way.
    ASSERT_EQ(counts.enable, 6);

    pool.PutItem(go);

    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(counts.disable, 6);
    EXPECT_EQ(go.transform().parent(), &holder.transform());
    // The holder is at y = -50, so keeping the local pose instead of the world pose across the
    // move would change this position.
    ExpectNear(go.transform().position(), glm::vec3(11.0f, 2.0f, 3.0f));
    ExpectNear(go.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.WaitingCount(), 5);
}

TEST_F(PoolTest, ReturningTheSameObjectTwiceFailsNamingIt_CatchesADuplicateOnTheStack) {
    pool.Setup(&holder.transform());
    engine::GameObject& go = pool.GetItem();
    // The rename shows that the error uses the object's current name, not the template's or the
    // pool's.
    go.SetName("Archer(Clone)");
    pool.PutItem(go);

    try {
        pool.PutItem(go);
        ADD_FAILURE() << "the second return was accepted";
    } catch (const PoolError& e) {
        EXPECT_STREQ(e.what(), "object pool does not containArcher(Clone)");
    }
    EXPECT_EQ(pool.WaitingCount(), 5);
    EXPECT_EQ(pool.ActiveCount(), 0);
    // A duplicate on the stack would stay hidden in the counts of one take. Taking twice exposes
    // it, because the second take would give the same object again.
    EXPECT_EQ(&pool.GetItem(), &go);
    EXPECT_NE(&pool.GetItem(), &go);
}

TEST_F(PoolTest, ReturningAForeignObjectFailsAndLeavesItAsItWas_CatchesAPoolThatAdoptsStrangers) {
    pool.Setup(&holder.transform());
    engine::GameObject& stranger = scene.CreateGameObject("Stranger", &level.transform());

    EXPECT_THROW(pool.PutItem(stranger), std::runtime_error);

    // The stranger is still active and under the level, so the ownership check has to come before
    // any deactivation or reparenting.
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.transform().parent(), &level.transform());
    EXPECT_EQ(pool.WaitingCount(), 5);
}

TEST_F(PoolTest, ObjectTakenFromOnePoolCannotBeReturnedToAnother_CatchesALookupByNameInsteadOfId) {
    // Both pools have the same Name and their objects the same names, so only the identity of the
    // object can tell them apart.
    Pool other = MakePool("Archer", &otherCounts);  // same template name, other pool
    pool.Setup(&holder.transform());
    other.Setup(&holder.transform());
    engine::GameObject& go = pool.GetItem();

    EXPECT_THROW(other.PutItem(go), PoolError);
    // The owner still accepts the object, so the refused return changed nothing that this depends
    // on.
    pool.PutItem(go);
}

// --- PutAll ---

TEST_F(PoolTest, PutAllWithNothingTakenChangesNothing_CatchesAPutAllThatDuplicatesWaitingObjects) {
    pool.Setup(&holder.transform());
    pool.PutAll();

    EXPECT_EQ(pool.WaitingCount(), 5);
    EXPECT_EQ(pool.ActiveCount(), 0);
    // The five disables date from the preload; a sixth would mean that a waiting object had been
    // put through a return.
    EXPECT_EQ(counts.disable, 5);
    EXPECT_EQ(holder.transform().childCount(), 5);
}

TEST_F(PoolTest, PutAllReturnsEveryTakenObjectUnderTheHolder_CatchesATakenObjectLeftInTheLevel) {
    pool.Setup(&holder.transform());
    // Seven takes from a pool of five also force one growth, so returned objects come from both
    // batches: 10 made, 7 in the level, 3 still waiting.
    for (int i = 0; i < 7; ++i) {
        engine::GameObject& go = pool.GetItem();
        go.transform().SetParent(&level.transform(), true);
        go.transform().SetPosition(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
        go.SetActive(true);
    }
    ASSERT_EQ(level.transform().childCount(), 7);

    pool.PutAll();

    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.WaitingCount(), 10);
    EXPECT_EQ(level.transform().childCount(), 0);
    EXPECT_EQ(holder.transform().childCount(), 10);
    EXPECT_EQ(ParkedUnderHolder(), 10);
    // Ten disables from creation and seven from the return. The three objects that were never
    // taken must not be disabled again.
    EXPECT_EQ(counts.disable, 10 + 7);
    // A second PutAll finds nothing taken.
    pool.PutAll();
    EXPECT_EQ(pool.WaitingCount(), 10);
}

TEST_F(PoolTest, PutAllRefillsTheStackInTakeOrder_CatchesAnOrderThatDependsOnHashing) {
    pool.Setup(&holder.transform());
    engine::GameObject& a = pool.GetItem();
    engine::GameObject& b = pool.GetItem();
    engine::GameObject& c = pool.GetItem();
    pool.PutItem(b);                           // frees b's slot...
    engine::GameObject& d = pool.GetItem();    // ...which the next take reuses: entries a, d(=b), c
    EXPECT_EQ(&d, &b);

    pool.PutAll();  // pushes a, b, c: c is on top

    // Entries are returned by slot, not by the moment of taking. By moment the order would be a,
    // c, b, with b on top, since b was taken again last.
    EXPECT_EQ(&pool.GetItem(), &c);
    EXPECT_EQ(&pool.GetItem(), &b);
    EXPECT_EQ(&pool.GetItem(), &a);
}

TEST_F(PoolTest, ObjectDestroyedWhileTakenKeepsItsEntryAndPutAllSkipsIt_CatchesATouchOfAFreedObject) {
    pool.Setup(&holder.transform());
    engine::GameObject& inLevel = pool.GetItem();
    engine::GameObject& kept = pool.GetItem();
    // Only this one moves into the level; the other taken object stays under the holder and
    // survives the level.
    inLevel.transform().SetParent(&level.transform(), true);
    inLevel.SetActive(true);
    kept.SetActive(true);

    scene.DestroyImmediate(level);  // the level instance goes, with the archer standing in it
    scene.Step(1.0f / 60.0f);       // and its memory is freed

    EXPECT_EQ(pool.ActiveCount(), 2);
    int dead = 0;
    // A destroyed object is reported as a null pointer while its entry still counts as taken, so a
    // callback has to check before using it.
    pool.ForEachActive([&](int, engine::GameObject* go) { dead += go == nullptr; });
    EXPECT_EQ(dead, 1);

    pool.PutAll();

    EXPECT_EQ(pool.ActiveCount(), 0);
    // Three were never taken and one came back, which makes four; the destroyed object is dropped,
    // not replaced.
    EXPECT_EQ(pool.WaitingCount(), 4);
    EXPECT_FALSE(kept.activeSelf());
    // Exactly four takes empty the pool without growing it, so the objects checked are the
    // survivors and not new ones.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pool.GetItem().alive());
}

TEST_F(PoolTest, WarmTakeAndReturnDoNotAllocate_CatchesAHeapAllocationPerShot) {
    pool.Setup(&holder.transform());
    // One full round trip, including the move to the level and back, so child lists on both sides
    // are part of what is measured.
    auto cycle = [&] {
        engine::GameObject& go = pool.GetItem();
        go.transform().SetParent(&level.transform(), true);
        go.SetActive(true);
        pool.PutItem(go);
    };
    for (int i = 0; i < 3; ++i) cycle();  // warm: slots, child lists, live lists

    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 50; ++i) cycle();
        // Copied out before the scope ends and checked afterwards, which keeps the assertion's own
        // work out of the measured stretch.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(PoolTest, CopyCarriesTheConfigurationButNoObjects_CatchesTwoPoolsSharingAnObject) {
    pool.PreloadAmount = 2;
    pool.IncrementSize = 3;
    pool.Setup(&holder.transform());
    // Leaves the source with one taken and one waiting object, so a copy that carried over either
    // kind would show a count above zero.
    pool.GetItem();

    Pool copy(pool);

    EXPECT_EQ(copy.PreloadAmount, 2);
    EXPECT_EQ(copy.IncrementSize, 3);
    EXPECT_EQ(copy.Name, "ArcherPool");
    EXPECT_EQ(copy.WaitingCount(), 0);
    EXPECT_EQ(copy.ActiveCount(), 0);
    EXPECT_EQ(copy.Parent(), nullptr);
    copy.Setup(&holder.transform());
    EXPECT_EQ(copy.WaitingCount(), 2);
    // The source had 2 objects and gave out 1. Setting up the copy under the same holder must not
    // add to that.
    EXPECT_EQ(pool.WaitingCount(), 1);
}

// --- OnePerScene and Pooling ---

/// A one-per-scene component that counts its Initialize calls.
class Registry : public OnePerScene<Registry> {
public:
    int initialized = 0;

protected:
    void Initialize() override { ++initialized; }
};

class OnePerSceneTest : public test::BusCleanTest {
protected:
    engine::Scene scene;
};

TEST_F(OnePerSceneTest, FirstInstanceRegistersAndIsInitializedOnce_CatchesAMissingInitialize) {
    EXPECT_EQ(Registry::Find(scene), nullptr);  // none yet
    engine::GameObject& go = scene.CreateGameObject("Registry");
    go.AddComponent<Registry>();

    Registry* registered = go.GetComponent<Registry>();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(Registry::Find(scene), registered);
    EXPECT_EQ(registered->initialized, 1);
    // Stepping a frame shows that the start of the simulation does not initialize the instance a
    // second time.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(registered->initialized, 1);
}

TEST_F(OnePerSceneTest, SecondInstanceRemovesItselfButNotItsObject_CatchesTwoRegisteredInstances) {
    engine::GameObject& first = scene.CreateGameObject("First");
    first.AddComponent<Registry>();
    Registry* registered = first.GetComponent<Registry>();
    engine::GameObject& second = scene.CreateGameObject("Second");
    second.AddComponent<Registry>();  // the returned reference is to a destroyed component: not used

    EXPECT_EQ(second.GetComponent<Registry>(), nullptr);
    EXPECT_TRUE(second.alive());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(Registry::Find(scene), registered);
    EXPECT_EQ(registered->initialized, 1);
    // Checked again after a frame, in case something postponed would bring the component back.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(second.GetComponent<Registry>(), nullptr);
}

TEST_F(OnePerSceneTest, DestroyedInstanceCountsAsNoneAndTheNextRegisters_CatchesADanglingInstance) {
    engine::GameObject& first = scene.CreateGameObject("First");
    first.AddComponent<Registry>();
    scene.DestroyImmediate(first);
    // No frame is stepped in between, so the registration has to be gone as soon as the object is
    // destroyed.
    EXPECT_EQ(Registry::Find(scene), nullptr);

    engine::GameObject& next = scene.CreateGameObject("Next");
    next.AddComponent<Registry>();

    Registry* registered = next.GetComponent<Registry>();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(Registry::Find(scene), registered);
    EXPECT_EQ(registered->initialized, 1);
}

TEST_F(OnePerSceneTest, InstanceCreatedInactiveRegistersWhenFirstActive_CatchesRegistrationBeforeAwake) {
    engine::GameObject& go = scene.CreateGameObject("Sleeping");
    // Must come before AddComponent, since on an active object the component would register while
    // being added.
    go.SetActive(false);
    go.AddComponent<Registry>();
    EXPECT_EQ(Registry::Find(scene), nullptr);

    go.SetActive(true);

    EXPECT_EQ(Registry::Find(scene), go.GetComponent<Registry>());
}

TEST_F(OnePerSceneTest, EachSceneRegistersItsOwnAndNeverSeesTheOthers_CatchesARegistrationSharedByScenes) {
    // Keeping the returned reference is fine here because this is the first instance in its scene
    // and therefore stays.
    Registry& outer = scene.CreateGameObject("Outer").AddComponent<Registry>();
    {
        // Lives in its own block, so it is destroyed before the last two checks, which look at
        // what its teardown does to the outer scene.
        engine::Scene other;
        EXPECT_EQ(Registry::Find(other), nullptr);
        other.CreateGameObject("Inner").AddComponent<Registry>();
        Registry* inner = Registry::Find(other);
        ASSERT_NE(inner, nullptr) << "the outer scene's instance did not make this one a duplicate";
        EXPECT_NE(inner, &outer);
        EXPECT_EQ(inner->initialized, 1);
        EXPECT_EQ(Registry::Find(scene), &outer);
    }
    EXPECT_EQ(Registry::Find(scene), &outer) << "the other scene's end left this registration alone";
    EXPECT_EQ(outer.initialized, 1);
}

class PoolingTest : public test::BusCleanTest {
protected:
    PoolingTest()
        : arrowAsset(MakePool("Arrow", &arrows, 2, 5)),
          trampolineAsset(MakePool("Trampoline", &trampolines, 3, 5)),
          playerAsset(MakePool("PlayerArcher", &players, 4, 5)),
          enemyAsset(MakePool("EnemyArcher", &enemies, 1, 5)) {}

    /// The persistent scene's pool holder, configured from the four data assets.
    engine::Template PoolHolder() {
        // Captures the fixture itself, so the template may be used only while the fixture exists.
        // The pools are filled in after AddComponent, so their set-up has to wait until the
        // template has returned; run any earlier, it would find them unconfigured.
        return [this](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& go = s.CreateGameObject("PoolHolder");
            Pooling& pooling = go.AddComponent<Pooling>();
            pooling.Arrow = arrowAsset;
            pooling.Trampoline = trampolineAsset;
            pooling.Player = playerAsset;
            pooling.Enemy = enemyAsset;
            return go;
        };
    }

    // Declaration order matters: the counters come first because the assets take their addresses,
    // and the scene comes last so that it is destroyed before the counters its probes write to.
    Counts arrows, trampolines, players, enemies;
    Pool arrowAsset, trampolineAsset, playerAsset, enemyAsset;
    engine::Scene scene;
};

TEST_F(PoolingTest, InitializeSetsUpTheFourPoolsInOrderUnderItsOwnTransform_CatchesAPoolLeftUnset) {
    engine::GameObject& holder = scene.Instantiate(PoolHolder());
    Pooling* pooling = Pooling::Find(scene);

    ASSERT_NE(pooling, nullptr);
    EXPECT_EQ(pooling, holder.GetComponent<Pooling>());
    EXPECT_EQ(pooling->Arrow.WaitingCount(), 2);
    EXPECT_EQ(pooling->Trampoline.WaitingCount(), 3);
    EXPECT_EQ(pooling->Player.WaitingCount(), 4);
    EXPECT_EQ(pooling->Enemy.WaitingCount(), 1);
    std::vector<std::string> order;
    // Sibling order reveals the order of set-up: 2 arrows, 3 trampolines, 4 players, then 1 enemy,
    // ten children in all.
    for (engine::Transform* child : holder.transform().children()) order.push_back(child->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Arrow", "Arrow", "Trampoline", "Trampoline", "Trampoline",
                                               "PlayerArcher", "PlayerArcher", "PlayerArcher", "PlayerArcher",
                                               "EnemyArcher"}));
    EXPECT_EQ(pooling->Player.GetItem().name(), "PlayerArcher");
    EXPECT_EQ(pooling->Enemy.GetItem().transform().parent(), &holder.transform());
}

TEST_F(PoolingTest, ConfiguredDataAssetsAreNeverChanged_CatchesPoolsSetUpInPlace) {
    scene.Instantiate(PoolHolder());
    // Taking an object makes the running pool's state differ from its configuration in both
    // counts, so any sharing with the asset would show below.
    Pooling::Find(scene)->Arrow.GetItem();

    for (const Pool* asset : {&arrowAsset, &trampolineAsset, &playerAsset, &enemyAsset}) {
        EXPECT_EQ(asset->WaitingCount(), 0) << asset->Name;
        EXPECT_EQ(asset->ActiveCount(), 0) << asset->Name;
        EXPECT_EQ(asset->Parent(), nullptr) << asset->Name;
    }
}

TEST_F(PoolingTest, SecondPoolingRemovesItselfAtOnceAndIsNotInitialized_CatchesADuplicateSetOfPools) {
    engine::GameObject& first = scene.Instantiate(PoolHolder());
    Pooling* registered = Pooling::Find(scene);
    // Marks the registered set: with 1 arrow taken and 1 waiting, a reset or replacement by the
    // second holder would be visible at the end.
    registered->Arrow.GetItem();
    const int objectsBefore = scene.ObjectCount();
    const int arrowsMade = arrows.awake;

    engine::GameObject& second = scene.Instantiate(PoolHolder());

    EXPECT_EQ(second.GetComponent<Pooling>(), nullptr);
    EXPECT_TRUE(second.alive());
    EXPECT_EQ(second.transform().childCount(), 0);
    // A second set would add 2 + 3 + 4 + 1 = 10 pooled objects, each with a child, so 20 more
    // scene objects than this.
    EXPECT_EQ(scene.ObjectCount(), objectsBefore + 1);  // only the second holder object itself
    // Both holders are built from the same assets and so share this counter, which would rise if
    // the duplicate had made any arrows.
    EXPECT_EQ(arrows.awake, arrowsMade);
    EXPECT_EQ(Pooling::Find(scene), registered);
    EXPECT_EQ(first.GetComponent<Pooling>(), registered);
    EXPECT_EQ(registered->Arrow.ActiveCount(), 1);
    EXPECT_EQ(registered->Arrow.WaitingCount(), 1);
}

TEST_F(PoolingTest, PooledObjectsOutliveALevelInstance_CatchesWaitingObjectsParentedIntoTheLevel) {
    scene.Instantiate(PoolHolder());
    // Bound by reference because a copied pool carries no objects and could not see what the
    // holder's pool has waiting.
    Pool& trampolinePool = Pooling::Find(scene)->Trampoline;
    engine::GameObject& level = scene.CreateGameObject("Level");
    engine::GameObject& taken = trampolinePool.GetItem();
    taken.transform().SetParent(&level.transform(), true);
    taken.SetActive(true);
    // The return has to move the object back under the holder before the level is destroyed, since
    // destroying a parent takes its children with it.
    trampolinePool.PutItem(taken);

    scene.DestroyImmediate(level);

    EXPECT_TRUE(taken.alive());
    EXPECT_EQ(trampolinePool.WaitingCount(), 3);
}

}  // namespace
