// Scene-level behaviour: lookups, weak handles, ids, systems and the frame order, pause, notifications.
#include <gtest/gtest.h>

#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "support/Numbered.h"

using namespace engine;
using namespace scenetest;

namespace {

// Base and Derived show that a lookup by a base type also finds derived components; Other is
// unrelated to both and stands for a type with no match.
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

TEST(SceneTest, FindObjectOfTypeReturnsFirstOnActiveObjectInCreationOrder) {
    Scene scene;
    // Created first, so by creation order alone it would win every lookup below; being inactive
    // rules it out.
    GameObject& off = scene.CreateGameObject("off");
    off.AddComponent<Derived>();
    off.SetActive(false);
    GameObject& a = scene.CreateGameObject("a");
    Derived& first = a.AddComponent<Derived>();
    GameObject& b = scene.CreateGameObject("b");
    b.AddComponent<Derived>();
    EXPECT_EQ(scene.FindObjectOfType<Derived>(), &first);
    EXPECT_EQ(scene.FindObjectOfType<Base>(), &first) << "derived types count";
    EXPECT_EQ(scene.FindObjectOfType<Other>(), nullptr);
    std::vector<Base*> all;
    scene.FindObjectsOfType(all);
    // The components on a and b, both found through their base type; the one on the inactive
    // object is left out.
    EXPECT_EQ(all.size(), 2u);
    // Takes effect for lookups at once, without a Step in between: the search moves on to b.
    scene.DestroyImmediate(a);
    EXPECT_EQ(scene.FindObjectOfType<Derived>(), b.GetComponent<Derived>()) << "a destroyed one is no instance";
    EXPECT_EQ(scene.Find("b"), &b);
    EXPECT_EQ(scene.Find("off"), nullptr);
}

TEST(SceneTest, RefSeesDestructionOfObjectsAndComponents) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Other& c = go.AddComponent<Other>();
    Ref<GameObject> objectRef(go);
    Ref<Other> componentRef(&c);
    // A handle to a derived type converts to one of its base, and both follow the same component:
    // after the destruction baseRef is null as well.
    Ref<Component> baseRef = componentRef;
    Ref<Other> copy = componentRef;
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(componentRef.get(), &c);
    EXPECT_TRUE(copy == componentRef);
    scene.DestroyImmediate(go);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_EQ(baseRef.get(), nullptr);
    EXPECT_TRUE(copy == nullptr);
    // A handle that was never given a target behaves like one whose target has died.
    EXPECT_FALSE(Ref<Other>());
}

TEST(SceneTest, RefIsAlreadyDeadInsideOnDisableOfADestruction) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& r = go.AddComponent<Recorder>(j, "A");
    Ref<Recorder> ref(r);
    bool deadInOnDisable = false;
    // The component is still there to run its callback, but handles to it already read as dead.
    // Code in OnDisable therefore cannot tell a destruction's victim by a live Ref.
    r.onDisable = [&](Recorder&) { deadInOnDisable = !ref; };
    scene.DestroyImmediate(go);
    EXPECT_TRUE(deadInOnDisable);
}

TEST(SceneTest, DeferredDestroyKeepsRefAliveUntilFrameEnd) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Ref<GameObject> ref(go);
    // Only requests the destruction; the object stays alive, and its handles valid, until the end
    // of the next Step.
    scene.Destroy(go);
    EXPECT_TRUE(ref);
    scene.Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST(SceneTest, InstanceIdsAreUniqueAndIncreasingAcrossScenes) {
    // Kept across both rounds, so the ids of the second scene must go on above those of the first,
    // which is gone by then. Objects and components draw from the same sequence, and starting at 0
    // requires ids to be positive.
    int last = 0;
    for (int round = 0; round < 2; ++round) {
        Scene scene;
        for (int i = 0; i < 3; ++i) {
            GameObject& go = scene.CreateGameObject("go");
            EXPECT_GT(go.instanceId(), last);
            last = go.instanceId();
            Other& c = go.AddComponent<Other>();
            EXPECT_GT(c.instanceId(), last);
            last = c.instanceId();
        }
    }
}

TEST(SceneTest, ObjectCountFollowsCreationAndDestruction) {
    Scene scene;
    GameObject& a = scene.CreateGameObject("a");
    scene.CreateGameObject("b", &a.transform());
    scene.CreateGameObject("c");
    EXPECT_EQ(scene.ObjectCount(), 3);
    // Takes the child b along with a, so 3 objects drop to 1.
    scene.DestroyImmediate(a);
    EXPECT_EQ(scene.ObjectCount(), 1);
}

TEST(SceneTest, ManyDestroysAndCreationsKeepLookupsRight) {
    Scene scene;
    std::vector<GameObject*> keep;
    for (int i = 0; i < 500; ++i) {
        GameObject& g = scene.CreateGameObject(Numbered("g", i));
        g.AddComponent<Other>();
        // Keeps every fifth object, 100 of 500, and destroys the other 400 without a Step in
        // between. Lookups have to stay right amid the many gaps; g495 is the last one kept.
        if (i % 5 == 0)
            keep.push_back(&g);
        else
            scene.DestroyImmediate(g);
    }
    EXPECT_EQ(scene.ObjectCount(), 100);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), keep.front()->GetComponent<Other>());
    EXPECT_EQ(scene.Find("g495"), keep.back());
}

TEST(SceneTest, FramePhasesRunInTheDesignOrder) {
    Journal j;
    Scene scene;
    // Registered out of order on purpose: the phase decides when a system runs. Registration order
    // counts only within one phase, as the two Input systems show.
    scene.AddSystem(FramePhase::Render, [&](float) { j.Add("sys", "Render"); });
    scene.AddSystem(FramePhase::Camera, [&](float) { j.Add("sys", "Camera"); });
    scene.AddSystem(FramePhase::Tweens, [&](float) { j.Add("sys", "Tweens"); });
    scene.AddSystem(FramePhase::Animation, [&](float) { j.Add("sys", "Animation"); });
    scene.AddSystem(FramePhase::Physics, [&](float) { j.Add("sys", "Physics"); });
    scene.AddSystem(FramePhase::Input, [&](float) { j.Add("sys", "Input"); });
    scene.AddSystem(FramePhase::Input, [&](float) { j.Add("sys", "Input2"); });
    struct R : Recorder {
        using Recorder::Recorder;
        Routine Run(Journal& j) {
            co_await NextFrame();
            j.Add("routine", "Resume");
        }
    };
    GameObject& go = scene.CreateGameObject("go");
    R& r = go.AddComponent<R>(j, "A");
    r.onDestroy = [&](Recorder&) { j.Add("end", "Destroyed"); };
    r.StartRoutine(r.Run(j));
    // Requested before the frame, so the object still goes through the whole frame and its last
    // callbacks come after Render.
    scene.Destroy(go);
    j.Clear();
    scene.Step(kFrame);
    // Start comes after input and before physics, and the routine resumes between Update and the
    // tweens. The Recorder writes its own OnDestroy line before it calls the hook that adds
    // "end.Destroyed".
    EXPECT_EQ(j.lines, (Lines{"sys.Input", "sys.Input2", "A.Start", "sys.Physics", "sys.Animation", "A.Update",
                              "routine.Resume", "sys.Tweens", "A.LateUpdate", "sys.Camera", "sys.Render",
                              "A.OnDisable", "A.OnDestroy", "end.Destroyed"}));
}

TEST(SceneTest, SystemsGetTheFrameDurationAndCanBeRemovedFromInside) {
    Scene scene;
    float seen = 0;
    int calls = 0;
    // Declared ahead of the system and captured by reference, because the id is known only once
    // AddSystem returns; the lambda first reads it during Step.
    SystemId id = 0;
    id = scene.AddSystem(FramePhase::Physics, [&](float dt) {
        seen = dt;
        ++calls;
        // Removes the system while it is running. It must finish this call undisturbed and be
        // absent from the second frame, so calls stays at 1.
        scene.RemoveSystem(id);
    });
    scene.Step(0.25f);
    scene.Step(0.25f);
    EXPECT_EQ(seen, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST(SceneTest, TimeAdvancesByEachFrameAndStandsStillWhilePaused) {
    Journal j;
    Scene scene;
    // Time is read through static functions, yet a new scene starts at frame 0 and time 0 whatever
    // earlier tests have stepped.
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    scene.CreateGameObject("go").AddComponent<Recorder>(j, "A");
    scene.Step(0.5f);
    scene.Step(0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::time(), 0.75f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    scene.SetPaused(true);
    j.Clear();
    // A paused step changes neither the frame count nor the time.
    scene.Step(0.5f);
    EXPECT_TRUE(j.lines.empty()) << "no Update while paused";
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::time(), 0.75f);
    scene.SetPaused(false);
    scene.Step(0.5f);
    // 0.75 plus the 0.5 of this frame; the 0.5 passed to the paused step is not made up for later.
    EXPECT_FLOAT_EQ(Time::time(), 1.25f);
}

TEST(SceneTest, NotificationsReachLiveComponentsInLiveOrder) {
    Journal j;
    Scene scene;
    GameObject& a = scene.CreateGameObject("a");
    Recorder& ra = a.AddComponent<Recorder>(j, "A");
    scene.CreateGameObject("b").AddComponent<Recorder>(j, "B");
    GameObject& off = scene.CreateGameObject("off");
    off.AddComponent<Recorder>(j, "Off");
    off.SetActive(false);
    // Switching A off and on again puts it at the end of the live order, so B is notified first
    // although A was created earlier.
    ra.SetEnabled(false);
    ra.SetEnabled(true);
    j.Clear();
    scene.NotifyApplicationPause(true);
    scene.NotifyApplicationFocus(false);
    scene.NotifyApplicationQuit();
    EXPECT_EQ(j.lines, (Lines{"B.Pause(true)", "A.Pause(true)", "B.Focus(false)", "A.Focus(false)", "B.Quit",
                              "A.Quit"}));
}

// The event is static and outlives each scene, so an OnDisable that failed to remove its listener
// would leave the event calling a destroyed component.
struct Listener : Component {
    static inline Event<int> OnPing{"OnPing"};
    int got = 0;
    void OnEnable() override { OnPing.Add(this, &Listener::Handle); }
    void OnDisable() override { OnPing.Remove(this, &Listener::Handle); }
    void Handle(int v) { got += v; }
};

TEST(SceneTest, TeardownLeavesNoBusSubscriptionBehind) {
    {
        Scene scene;
        scene.CreateGameObject("a").AddComponent<Listener>();
        GameObject& b = scene.CreateGameObject("b");
        // Sits on a child object, so the teardown has to reach nested objects too and not just
        // those at the top.
        scene.CreateGameObject("c", &b.transform()).AddComponent<Listener>();
        EXPECT_EQ(Listener::OnPing.ListenerCount(), 2);
        // Both listeners are called once while the scene lives, so the event has been in use
        // before the teardown removes them.
        Listener::OnPing.Raise(1);
    }
    EXPECT_EQ(Listener::OnPing.ListenerCount(), 0);
}

TEST(SceneTest, GetComponentInChildrenSearchesSelfFirstThenDepthFirst) {
    Scene scene;
    GameObject& root = scene.CreateGameObject("root");
    GameObject& a = scene.CreateGameObject("a", &root.transform());
    GameObject& a1 = scene.CreateGameObject("a1", &a.transform());
    GameObject& b = scene.CreateGameObject("b", &root.transform());
    // a1 is one level deeper than b, but its parent a comes before b under root. Depth-first
    // search finishes the branch of a before it looks at b.
    Other& deep = a1.AddComponent<Other>();
    Other& shallow = b.AddComponent<Other>();
    EXPECT_EQ(root.GetComponentInChildren<Other>(), &deep) << "depth-first, not breadth-first";
    // a1 keeps its own active flag but is inactive through its parent, so the default search
    // passes over it; passing true brings it back.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Other>(), &shallow) << "inactive objects are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), &deep);
    Other& own = root.AddComponent<Other>();
    EXPECT_EQ(root.GetComponentInChildren<Other>(), &own) << "self first";
    // Starts with a stale entry to show that the search replaces the contents of the vector and
    // does not append to them.
    std::vector<Other*> all{nullptr};
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Other*>{&own, &shallow}));
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all, (std::vector<Other*>{&own, &deep, &shallow}));
}

TEST(SceneTest, TagAndLayerDefaults) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    EXPECT_EQ(go.tag(), "Untagged");
    EXPECT_EQ(go.layer(), 0);
    go.SetTag("Player");
    go.SetLayer(7);
    EXPECT_TRUE(go.CompareTag("Player"));
    EXPECT_EQ(go.layer(), 7);
    EXPECT_EQ(&go.scene(), &scene);
}


TEST(SceneTest, GetComponentInParentSearchesSelfThenAncestors) {
    Scene scene;
    GameObject& root = scene.CreateGameObject("root");
    GameObject& mid = scene.CreateGameObject("mid", &root.transform());
    GameObject& leaf = scene.CreateGameObject("leaf", &mid.transform());
    Other& top = root.AddComponent<Other>();
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &top);
    // Closer to leaf than the one on root, so the same lookup now stops here.
    Other& near = mid.AddComponent<Other>();
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &near);
    // Null when neither the object nor an ancestor has the type.
    EXPECT_EQ(leaf.GetComponentInParent<Derived>(), nullptr);
}

TEST(SceneTest, ComponentThatDestroysItselfInAwakeLeavesAValidButDeadReference) {
    struct Quitter : Component {
        // Runs inside AddComponent, so the object is already destroyed when that call returns.
        void Awake() override { scene().DestroyImmediate(gameObject()); }
    };
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    // The reference is still valid to hold because the memory is kept for a while, even though the
    // component is dead.
    Quitter& q = go.AddComponent<Quitter>();
    Ref<Quitter> ref(q);
    EXPECT_FALSE(ref) << "dead at once";
    EXPECT_EQ(q.gameObject().name(), "go") << "memory stays until the end of the next frame";
    EXPECT_EQ(scene.ObjectCount(), 0);
    // Lets the frame end that releases the memory take place; go and q must not be used after it.
    scene.Step(kFrame);
}

}  // namespace
