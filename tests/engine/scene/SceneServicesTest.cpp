/*
 * Checks the services a scene owns: one instance per type, made on first use or handed in, and
 * destroyed with the scene. Small test services and Recorder components write into a shared
 * Journal, so the order of a teardown can be compared line by line. The physics world and the
 * tween manager are then held to the same rules as the test types. Where the end of a scene is
 * under test, the scene sits in an inner block whose closing brace starts the teardown, while the
 * journal is declared outside because destructors still write to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "SceneTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using namespace scenetest;

namespace {

/// A service that writes its birth and death into a journal and, when dying, what its scene still offers.
struct JournalService {
    // The journal is kept by reference and written to again in the destructor, so it must outlive
    // the scene that owns the service.
    JournalService(Journal& j, std::string n) : journal(j), name(std::move(n)) { journal.Add(name, "made"); }
    ~JournalService() { journal.Add(name, "destroyed"); }
    Journal& journal;
    std::string name;
};
// A type of its own because slots go by type; with SecondService it gives two slots whose order
// can be followed.
struct FirstService : JournalService {
    explicit FirstService(Journal& j) : JournalService(j, "First") {}
};
struct SecondService : JournalService {
    explicit SecondService(Journal& j) : JournalService(j, "Second") {}
};
/// Made with the scene it serves, the way Scene::Service builds a type that takes one.
struct SceneAwareService {
    explicit SceneAwareService(Scene& s) : scene(s) {}
    Scene& scene;
};
struct PlainService {
    int uses = 0;
};

TEST(SceneServicesTest, AServiceIsMadeOnFirstUseAndStaysTheOnlyOneOfItsType) {
    Scene scene;
    // FindService only looks: it returns null for an empty slot and leaves the count at 0, whereas
    // Service fills the slot.
    EXPECT_EQ(scene.FindService<PlainService>(), nullptr);
    EXPECT_EQ(scene.ServiceCount(), 0);

    PlainService& first = scene.Service<PlainService>();
    ++first.uses;
    EXPECT_EQ(&scene.Service<PlainService>(), &first);
    EXPECT_EQ(scene.FindService<PlainService>(), &first);
    // The increment made through the first reference is visible here, so this is the same object
    // and not a new one.
    EXPECT_EQ(scene.Service<PlainService>().uses, 1);
    EXPECT_EQ(&scene.Service<SceneAwareService>().scene, &scene);
    EXPECT_EQ(scene.ServiceCount(), 2);
    // The slot is taken, so AddService throws instead of replacing a service that others already
    // hold references to.
    EXPECT_THROW(scene.AddService(std::make_unique<PlainService>()), std::logic_error);
    EXPECT_EQ(scene.FindService<PlainService>(), &first) << "the refused one replaced nothing";

    // The engine's own subsystems are slots of the same kind.
    EXPECT_EQ(PhysicsWorld::Find(scene), nullptr);
    TweenManager& tweens = TweenManager::Of(scene);
    EXPECT_EQ(&TweenManager::Of(scene), &tweens);
    PhysicsWorld& world = PhysicsWorld::Attach(scene);
    EXPECT_EQ(&PhysicsWorld::Attach(scene), &world);
    EXPECT_EQ(PhysicsWorld::Find(scene), &world);
    // The two test services plus the tween manager and the physics world; the repeated Of and
    // Attach calls added nothing.
    EXPECT_EQ(scene.ServiceCount(), 4);
}

TEST(SceneServicesTest, TwoScenesHaveTheirOwnServicesAndOneEndingLeavesTheOtherWhole) {
    Scene outer;
    GameObject& mover = outer.CreateGameObject("Mover");
    // A tween of 1 s that makes no progress while the inner scene lives, since only inner is
    // stepped there. It must still be active afterwards.
    TweenManager::Of(outer).LocalMove(mover.transform(), {1, 0, 0}, 1.0f);
    outer.CreateGameObject("Box").AddComponent<BoxCollider>();
    outer.Service<PlainService>().uses = 7;
    {
        Scene inner;
        EXPECT_EQ(inner.FindService<PlainService>(), nullptr);
        EXPECT_NE(&TweenManager::Of(inner), &TweenManager::Of(outer));
        EXPECT_EQ(PhysicsWorld::Find(inner), nullptr) << "the outer scene's collider made only the outer world";
        inner.CreateGameObject("Box").AddComponent<BoxCollider>();
        ASSERT_NE(PhysicsWorld::Find(inner), nullptr);
        EXPECT_NE(PhysicsWorld::Find(inner), PhysicsWorld::Find(outer));
        EXPECT_EQ(TweenManager::Of(inner).ActiveCount(), 0);
        // One full frame before the end, so the inner scene's physics and tweens have run beside
        // the outer ones.
        inner.Step(kFrame);
    }
    EXPECT_EQ(outer.Service<PlainService>().uses, 7);
    EXPECT_EQ(TweenManager::Of(outer).ActiveCount(), 1);
    ASSERT_NE(PhysicsWorld::Find(outer), nullptr);
    EXPECT_EQ(PhysicsWorld::Find(outer)->bodyCount(), 1);
    // 60 frames make up the tween's 1 s, which brings x from 0 to 1.
    for (int i = 0; i < 60; ++i) outer.Step(kFrame);
    EXPECT_NEAR(mover.transform().localPosition().x, 1.0f, 1e-4f) << "the outer tween ran on after the inner scene";
}

// Teardown: every component's last callbacks first (they may still use a service, even make one), then the
// services, newest first. A service being destroyed is gone from its slot already.
TEST(SceneServicesTest, TeardownEndsEveryObjectBeforeTheServicesAndDestroysServicesNewestFirst) {
    Journal journal;
    bool probeOutOfSlot = false;
    {
        Scene scene;
        scene.AddService(std::make_unique<FirstService>(journal));
        scene.AddService(std::make_unique<SecondService>(journal));
        Recorder& early = scene.CreateGameObject("Early").AddComponent<Recorder>(journal, "Early");
        early.onDestroy = [&](Recorder& r) {
            journal.Add(r.label(), r.scene().FindService<FirstService>() ? "sees First" : "misses First");
        };
        Recorder& late = scene.CreateGameObject("Late").AddComponent<Recorder>(journal, "Late");
        // Fills a new slot while the scene is already ending its objects. That makes PlainService
        // the newest service, so it is the first to be destroyed.
        late.onDisable = [&](Recorder& r) { r.scene().Service<PlainService>(); };  // made during teardown
        late.onDestroy = [&](Recorder& r) {
            journal.Add(r.label(), r.scene().FindService<SecondService>() ? "sees Second" : "misses Second");
        };
        // Forgets the two "made" lines and the setup callbacks, leaving only the teardown to
        // compare.
        journal.Clear();
        struct Probe {
            explicit Probe(Scene& s) : scene(s) {}
            // Asks the scene for its own type while being destroyed; null shows that the slot was
            // emptied before the destructor ran.
            ~Probe() { *gone = scene.FindService<Probe>() == nullptr; }
            Scene& scene;
            bool* gone = nullptr;
        };
        // Must be set before the block ends, because the destructor writes through the pointer
        // unchecked.
        scene.Service<Probe>().gone = &probeOutOfSlot;
    }
    EXPECT_TRUE(probeOutOfSlot) << "a dying service is already out of its slot";
    // Objects end in creation order, each finishing OnDisable and OnDestroy before the next
    // begins. Services follow in reverse order of making, so Second goes before First;
    // PlainService and Probe go earlier but write no lines.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Early.OnDisable", "Early.OnDestroy", "Early.sees First",
                                                       "Late.OnDisable", "Late.OnDestroy", "Late.sees Second",
                                                       "Second.destroyed", "First.destroyed"}));
}

// The real subsystems keep their promise: components that leave them during teardown find them alive (the
// sanitizer build turns a broken order into a use after free).
TEST(SceneServicesTest, CollidersTweensAndAnimatorsLeaveTheirLiveServicesWhenTheSceneEnds) {
    Journal journal;
    {
        Scene scene;
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        GameObject& box = scene.CreateGameObject("Box");
        box.transform().SetPosition({0, 2, 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<RigidBody>();
        box.AddComponent<Animator>().head = &ground.transform();
        Tween spin = TweenManager::Of(scene).Scale(box.transform(), {2, 2, 2}, 5.0f);
        Recorder& killer = scene.CreateGameObject("Killer").AddComponent<Recorder>(journal, "Killer");
        killer.onDestroy = [&](Recorder& r) {
            spin.Kill();
            journal.Add(r.label(), TweenManager::Of(r.scene()).ActiveCount() == 0 ? "killed the tween" : "missed");
            journal.Add(r.label(), PhysicsWorld::Find(r.scene())->bodyCount() == 0 ? "world empty" : "world full");
        };
        for (int i = 0; i < 30; ++i) scene.Step(kFrame);
        // One body for Ground, which has only a collider, and one for Box, whose collider and
        // rigid body share it.
        ASSERT_EQ(PhysicsWorld::Find(scene)->bodyCount(), 2);
        journal.Clear();
    }
    // Killer was created last, so Ground and Box have already taken their bodies out when it
    // looks: the count has fallen from 2 to 0 while the world itself still exists.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Killer.OnDisable", "Killer.OnDestroy",
                                                       "Killer.killed the tween", "Killer.world empty"}));
}

}  // namespace
