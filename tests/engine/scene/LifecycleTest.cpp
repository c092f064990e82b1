// The object and component lifecycle, pinned as ordered journals of callbacks.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

using namespace engine;
using namespace scenetest;

namespace {

// Puts small scenes through creation, activation, enabling, frames and destruction, and compares
// the callbacks that ran with an exact expected list. Each Recorder writes to a shared Journal
// under its own label, and its optional actions let a test create, destroy or throw from inside a
// callback. Tests often clear the journal after their set-up so that the comparison covers just
// the step in question. The journal is declared before the scene because tearing the scene down
// still runs callbacks that write to it.
TEST(LifecycleTest, PlainCreationRunsAwakeEnableThenStartBeforeFirstUpdateThenDisableDestroy) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    go.AddComponent<Recorder>(j, "A");
    EXPECT_EQ(j.lines, (Lines{"A.Awake", "A.OnEnable"})) << "Awake and OnEnable run inside AddComponent";
    j.Clear();
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
    j.Clear();
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"A.Update", "A.LateUpdate"})) << "Start runs once";
    j.Clear();
    scene.DestroyImmediate(go);
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "A.OnDestroy"}));
    j.Clear();
    scene.Step(kFrame);
    EXPECT_TRUE(j.lines.empty()) << "a destroyed component is never called again";
}

TEST(LifecycleTest, AddComponentOnInactiveObjectDefersAwakeUntilFirstActivation) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    go.SetActive(false);
    go.AddComponent<Recorder>(j, "A");
    // A whole frame passes without waking A: stepping the scene does not stand in for activation.
    scene.Step(kFrame);
    EXPECT_TRUE(j.lines.empty());
    go.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"A.Awake", "A.OnEnable"}));
    j.Clear();
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "A.OnEnable"})) << "Awake runs once ever";
    j.Clear();
    // Start was still owed after the off and on above, and it comes once, in the first frame A is
    // live for.
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST(LifecycleTest, NeverActivatedComponentGetsNoOnDestroy) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    go.SetActive(false);
    go.AddComponent<Recorder>(j, "A");
    // OnDisable is missing as well, since A never had an OnEnable to pair it with.
    scene.DestroyImmediate(go);
    EXPECT_TRUE(j.lines.empty()) << "OnDestroy pairs with Awake: a component that never woke has nothing to clean up";
}

TEST(LifecycleTest, InstantiateHoldsCallbacksDuringBuildThenInterleavesAwakeAndEnableDepthFirst) {
    Journal j;
    Scene scene;
    Lines duringBuild;
    Template tmpl = [&](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("root");
        root.AddComponent<Recorder>(j, "A");
        root.AddComponent<Recorder>(j, "B");
        GameObject& child = s.CreateGameObject("child", &root.transform());
        child.AddComponent<Recorder>(j, "C");
        GameObject& off = s.CreateGameObject("off", &root.transform());
        off.AddComponent<Recorder>(j, "Off");
        // Switched off after its component was added. Outside a build that component would already
        // have woken inside AddComponent; here it has not, so it can still be kept asleep.
        off.SetActive(false);
        GameObject& sibling = s.CreateGameObject("sibling", &root.transform());
        sibling.AddComponent<Recorder>(j, "D").SetEnabled(false);
        // Copied inside the builder, because by the time Instantiate returns the callbacks have
        // already been written.
        duringBuild = j.lines;
        return root;
    };
    GameObject& root = scene.Instantiate(tmpl);
    EXPECT_TRUE(duringBuild.empty()) << "no callback runs while the template builds";
    EXPECT_EQ(j.lines, (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable", "D.Awake"}))
        << "per component Awake then OnEnable, depth-first; a disabled one only wakes; an inactive one sleeps";
    j.Clear();
    scene.Step(kFrame);
    // The phases run across the whole scene: the Starts come first, then the Updates, then the
    // LateUpdates. D is disabled and Off is inactive, so neither appears.
    EXPECT_EQ(j.lines, (Lines{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                              "B.LateUpdate", "C.LateUpdate"}));
    j.Clear();
    // The build is long over, yet Off still owes its Awake and pays it at its first activation.
    root.transform().Find("off")->gameObject().SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"Off.Awake", "Off.OnEnable"}));
}

TEST(LifecycleTest, InstantiateUnderInactiveParentWakesNothingUntilParentActivates) {
    Journal j;
    Scene scene;
    GameObject& holder = scene.CreateGameObject("holder");
    holder.SetActive(false);
    scene.Instantiate([&](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("root");
        root.AddComponent<Recorder>(j, "A");
        return root;
    }, &holder.transform());
    // The new root is active in itself, but its parent is not, so the end of the build wakes
    // nothing.
    EXPECT_TRUE(j.lines.empty());
    holder.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"A.Awake", "A.OnEnable"}));
}

TEST(LifecycleTest, ActivatingAncestorEnablesDescendantsAndDeactivatingDisablesThemDepthFirst) {
    Journal j;
    Scene scene;
    GameObject& top = scene.CreateGameObject("top");
    top.SetActive(false);
    top.AddComponent<Recorder>(j, "Top");
    GameObject& mid = scene.CreateGameObject("mid", &top.transform());
    mid.AddComponent<Recorder>(j, "Mid");
    GameObject& leaf = scene.CreateGameObject("leaf", &mid.transform());
    leaf.AddComponent<Recorder>(j, "Leaf");
    GameObject& offLeaf = scene.CreateGameObject("offLeaf", &mid.transform());
    offLeaf.SetActive(false);
    offLeaf.AddComponent<Recorder>(j, "OffLeaf");
    EXPECT_TRUE(j.lines.empty());
    // The two flags differ here: leaf's own switch was never touched, but top, two levels up, is
    // off.
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());

    top.SetActive(true);
    // OffLeaf is absent because its own switch is off, and activating an ancestor does not
    // override that.
    EXPECT_EQ(j.lines, (Lines{"Top.Awake", "Top.OnEnable", "Mid.Awake", "Mid.OnEnable", "Leaf.Awake", "Leaf.OnEnable"}));
    j.Clear();
    mid.SetActive(false);
    EXPECT_EQ(j.lines, (Lines{"Mid.OnDisable", "Leaf.OnDisable"}));
    j.Clear();
    scene.Step(kFrame);
    // Mid and Leaf went off before their first frame, so they get no Start here; only Top is live.
    EXPECT_EQ(j.lines, (Lines{"Top.Start", "Top.Update", "Top.LateUpdate"}));
}

TEST(LifecycleTest, DisablingComponentCallsOnDisableAndStopsItsUpdates) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    scene.Step(kFrame);
    j.Clear();
    a.SetEnabled(false);
    EXPECT_FALSE(a.isLive());
    // This frame runs while A is disabled, and adds nothing between the OnDisable and the OnEnable
    // in the journal.
    scene.Step(kFrame);
    a.SetEnabled(true);
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "A.OnEnable"}));
    EXPECT_TRUE(a.isLive());
}

TEST(LifecycleTest, ComponentsRunInTheOrderTheyBecameLiveNotCreationOrder) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    go.AddComponent<Recorder>(j, "B");
    scene.Step(kFrame);
    // Going off and on again gives up A's place and puts it at the end, so the order A, B becomes
    // B, A for Update and LateUpdate alike.
    a.SetEnabled(false);
    a.SetEnabled(true);
    j.Clear();
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}));
}

/// Has a LateUpdate but no Update: the scene stops asking it for an Update after the first frame.
class LateOnly : public Component {
public:
    LateOnly(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void LateUpdate() override { journal_.Add(name_, "LateUpdate"); }

private:
    // Held by reference, so the journal must outlive the component.
    Journal& journal_;
    std::string name_;
};

/// Has neither: it costs the frame nothing once the scene has seen it.
class Idle : public Component {};

TEST(LifecycleTest, ComponentsWithoutUpdateDropOutAndTheOthersKeepTheirOrderThroughReEnabling) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    go.AddComponent<Idle>();
    go.AddComponent<LateOnly>(j, "L");
    Idle& idle = go.AddComponent<Idle>();
    go.AddComponent<Recorder>(j, "B");
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);  // the no-op callbacks have run once and dropped out
    // One component with an Update and one without leave together, so the lists lose a real entry
    // while the idle ones have already dropped out.
    a.SetEnabled(false);
    idle.SetEnabled(false);
    scene.Step(kFrame);  // the lists close their gaps at the end of a frame
    a.SetEnabled(true);
    idle.SetEnabled(true);
    j.Clear();
    scene.Step(kFrame);
    scene.Step(kFrame);
    // L stayed live and keeps its place ahead of B, while A comes back behind B in both phases.
    // The two Idle components leave no trace.
    const Lines frame{"B.Update", "A.Update", "L.LateUpdate", "B.LateUpdate", "A.LateUpdate"};
    Lines two = frame;
    // Two identical frames in a row show that the order holds, and is not just right in the first
    // frame after the re-enabling.
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(j.lines, two);
}

TEST(LifecycleTest, ComponentAddedInsideAwakeWakesBeforeTheAddersOnEnable) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    GameObject& other = scene.CreateGameObject("other");
    other.SetActive(false);
    // The action can be set after AddComponent returns only because the object is inactive. On an
    // active one, Awake would already have run by then.
    other.AddComponent<Recorder>(j, "A").onAwake = [&](Recorder& self) {
        self.gameObject().AddComponent<Recorder>(j, "B");
    };
    (void)go;
    other.SetActive(true);
    // B joins an object that is already active, so its Awake and OnEnable both run inside A's
    // Awake, before A reaches its own OnEnable.
    EXPECT_EQ(j.lines, (Lines{"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable"}));
}

TEST(LifecycleTest, ComponentMadeLiveDuringUpdateStartsNextFrameAndSkipsThisFramesUpdates) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    scene.Step(kFrame);
    // Limits the action to one new object. Without it the second frame's Update would create
    // another N and add its lines to the journal.
    bool spawned = false;
    a.onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        GameObject& n = self.scene().CreateGameObject("new");
        n.AddComponent<Recorder>(j, "N");
    };
    j.Clear();
    scene.Step(kFrame);
    // N wakes at once, inside A's Update, but gets no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(j.lines, (Lines{"A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate"}));
    j.Clear();
    scene.Step(kFrame);
    // N.Start comes before A.Update although A is the older component, because the Starts are run
    // ahead of the Updates.
    EXPECT_EQ(j.lines, (Lines{"N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"}));
}

TEST(LifecycleTest, ComponentMadeLiveDuringStartStartsInTheSameFrame) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    // Setting the action after AddComponent is early enough here: Awake and OnEnable have run, but
    // Start waits for the first Step.
    go.AddComponent<Recorder>(j, "A").onStart = [&](Recorder& self) {
        self.gameObject().AddComponent<Recorder>(j, "B");
    };
    j.Clear();
    scene.Step(kFrame);
    // B goes live while the Starts are still being run, so it is started in the same pass and
    // takes part in the rest of the frame. One made live during Update has to wait for the next
    // frame.
    EXPECT_EQ(j.lines, (Lines{"A.Start", "B.Awake", "B.OnEnable", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                              "B.LateUpdate"}));
}

TEST(LifecycleTest, StartWaitsWhileComponentIsDisabledBeforeItsFirstFrame) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    // A was enabled inside AddComponent but has seen no frame yet, so its Start is still owed when
    // it goes off.
    a.SetEnabled(false);
    j.Clear();
    scene.Step(kFrame);
    EXPECT_TRUE(j.lines.empty());
    a.SetEnabled(true);
    scene.Step(kFrame);
    // The owed Start arrives in the first frame after the re-enabling, ahead of the Update.
    EXPECT_EQ(j.lines, (Lines{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST(LifecycleTest, DestroyImmediateOfLaterComponentInsideUpdateSkipsItsUpdate) {
    Journal j;
    Scene scene;
    GameObject& first = scene.CreateGameObject("first");
    Recorder& a = first.AddComponent<Recorder>(j, "A");
    GameObject& second = scene.CreateGameObject("second");
    second.AddComponent<Recorder>(j, "B");
    scene.Step(kFrame);
    // B's turn comes after A's, so B is gone before its Update is due. Step only once with this
    // action set: afterwards the captured reference points to a destroyed object.
    a.onUpdate = [&](Recorder& self) { self.scene().DestroyImmediate(second); };
    j.Clear();
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}));
    // The count has already dropped from 2 to 1, leaving the first object.
    EXPECT_EQ(scene.ObjectCount(), 1);
}

TEST(LifecycleTest, DestroyImmediateOfOwnObjectInsideUpdateIsSafe) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    GameObject& other = scene.CreateGameObject("other");
    other.AddComponent<Recorder>(j, "B");
    scene.Step(kFrame);
    // A destroys its own object while its Update is still running. It gets no LateUpdate, and B,
    // next in order, still gets its full frame.
    a.onUpdate = [](Recorder& self) { self.scene().DestroyImmediate(self.gameObject()); };
    j.Clear();
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"A.Update", "A.OnDisable", "A.OnDestroy", "B.Update", "B.LateUpdate"}));
}

TEST(LifecycleTest, DeferredDestroyLetsTheObjectFinishItsFrame) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    scene.Step(kFrame);
    a.onUpdate = [](Recorder& self) { self.scene().Destroy(self.gameObject()); };
    j.Clear();
    scene.Step(kFrame);
    // Destroy only marks the object: A still has its LateUpdate, and the disable and destroy
    // callbacks follow before Step returns.
    EXPECT_EQ(j.lines, (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(LifecycleTest, DestroyImmediateTakesChildrenAndMarksAllDeadBeforeAnyCallback) {
    Journal j;
    Scene scene;
    GameObject& parent = scene.CreateGameObject("parent");
    parent.AddComponent<Recorder>(j, "P");
    GameObject& child = scene.CreateGameObject("child", &parent.transform());
    // A Ref tests false once its object is dead, which a plain reference could not show.
    Ref<GameObject> childRef(child);
    bool childDeadDuringParentDisable = false;
    // Runs in the parent's OnDisable, before the child's own. Finding the child already dead there
    // proves that the marking comes before the first callback.
    parent.GetComponent<Recorder>()->onDisable = [&](Recorder&) { childDeadDuringParentDisable = !childRef; };
    child.AddComponent<Recorder>(j, "C");
    j.Clear();
    scene.DestroyImmediate(parent);
    // The whole hierarchy is disabled before the first OnDestroy, parent ahead of child in both
    // rounds.
    EXPECT_EQ(j.lines, (Lines{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_TRUE(childDeadDuringParentDisable);
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_TRUE(scene.roots().empty());
}

TEST(LifecycleTest, DestroyImmediateOfOneComponentLeavesTheOthers) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Recorder& a = go.AddComponent<Recorder>(j, "A");
    go.AddComponent<Recorder>(j, "B");
    j.Clear();
    scene.DestroyImmediate(a);
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "A.OnDestroy"}));
    // The lookup by type now finds B, so the destroyed A, which was added first, no longer hides
    // it.
    EXPECT_EQ(go.GetComponent<Recorder>()->label(), "B");
    int n = 0;
    // Counts by walking the list, so an entry left behind by A would make this 2.
    for (Component& c : go.components()) {
        (void)c;
        ++n;
    }
    EXPECT_EQ(n, 1);
    j.Clear();
    scene.Step(kFrame);
    // B had seen no frame before A went, and its Start is unaffected.
    EXPECT_EQ(j.lines, (Lines{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST(LifecycleTest, SceneTeardownDisablesAndDestroysEverything) {
    Journal j;
    {
        Scene scene;
        GameObject& go = scene.CreateGameObject("go");
        go.AddComponent<Recorder>(j, "A");
        GameObject& child = scene.CreateGameObject("child", &go.transform());
        child.AddComponent<Recorder>(j, "B");
        // Cleared as the last act in the block, so the journal then holds only what the scene's
        // destructor causes.
        j.Clear();
    }
    // Teardown keeps the order of DestroyImmediate: the disables first, then the destroys, parent
    // before child.
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
}

TEST(LifecycleTest, ReparentingUnderInactiveParentDisablesAndBackEnables) {
    Journal j;
    Scene scene;
    GameObject& off = scene.CreateGameObject("off");
    off.SetActive(false);
    GameObject& go = scene.CreateGameObject("go");
    go.AddComponent<Recorder>(j, "A");
    j.Clear();
    // The object's own switch stays on; moving it under an inactive parent is enough to disable
    // its component.
    go.transform().SetParent(&off.transform());
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable"}));
    // A null parent makes it a root again. A is enabled without a second Awake, as it has already
    // woken once.
    go.transform().SetParent(nullptr);
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "A.OnEnable"}));
}

TEST(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    go.AddComponent<Recorder>(j, "A").onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    go.AddComponent<Recorder>(j, "B");
    j.Clear();
    scene.Step(kFrame);
    // The exception ends A's Update alone: B still updates, and A itself still gets its
    // LateUpdate.
    EXPECT_EQ(j.lines, (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    // Step returned normally, so the failure is visible only through the scene's error count and
    // last message.
    EXPECT_EQ(scene.ErrorCount(), 1);
    EXPECT_EQ(scene.LastError(), "boom");
}

TEST(LifecycleTest, ComponentConstructorAlreadySeesItsObject) {
    struct Peek : Component {
        std::string seen;
        // The constructor is handed no object, yet it can ask for one, so the link must be in
        // place before the constructor body runs.
        Peek() { seen = gameObject().name(); }
    };
    Scene scene;
    GameObject& go = scene.CreateGameObject("holder");
    EXPECT_EQ(go.AddComponent<Peek>().seen, "holder");
}


TEST(LifecycleTest, TemplateInstantiatedInsideABuilderWakesWithTheOuterHierarchy) {
    Journal j;
    Scene scene;
    Template inner = [&](Scene& s) -> GameObject& {
        GameObject& r = s.CreateGameObject("inner");
        r.AddComponent<Recorder>(j, "I");
        return r;
    };
    Lines duringBuild;
    scene.Instantiate([&](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("outer");
        root.AddComponent<Recorder>(j, "O");
        // The end of a nested Instantiate must not release the held callbacks; they wait until the
        // outermost builder has returned.
        s.Instantiate(inner, &root.transform());
        GameObject& loose = s.Instantiate(inner);  // made a root first, parented by the builder afterwards
        loose.transform().SetParent(&root.transform());
        root.AddComponent<Recorder>(j, "O2");
        duringBuild = j.lines;
        return root;
    });
    EXPECT_TRUE(duringBuild.empty());
    // O2 was added last but wakes before both copies of I: the order follows the finished
    // hierarchy, the root's components first and then the children, not the order of creation.
    EXPECT_EQ(j.lines, (Lines{"O.Awake", "O.OnEnable", "O2.Awake", "O2.OnEnable", "I.Awake", "I.OnEnable", "I.Awake",
                              "I.OnEnable"}));
}

TEST(LifecycleTest, InstantiateFromInsideOnEnableRunsTheNewCallbacksAtOnce) {
    Journal j;
    Scene scene;
    Template pooled = [&](Scene& s) -> GameObject& {
        GameObject& r = s.CreateGameObject("pooled");
        r.AddComponent<Recorder>(j, "P");
        return r;
    };
    scene.Instantiate([&](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("pool");
        // The action is set in time because the build holds back OnEnable until the builder
        // returns.
        root.AddComponent<Recorder>(j, "Pool").onEnable = [&](Recorder& self) {
            // By now the outer build is over, so P wakes before this Instantiate returns and
            // SetActive(false) finds it enabled. Had its callbacks been held back, P would have
            // been switched off first and left no lines.
            self.scene().Instantiate(pooled, &self.transform()).SetActive(false);
        };
        return root;
    });
    EXPECT_EQ(j.lines, (Lines{"Pool.Awake", "Pool.OnEnable", "P.Awake", "P.OnEnable", "P.OnDisable"}));
}

TEST(LifecycleTest, BuilderThatThrowsLeavesNothingBehind) {
    Journal j;
    Scene scene;
    EXPECT_THROW(scene.Instantiate([&](Scene& s) -> GameObject& {
        GameObject& r = s.CreateGameObject("half");
        r.AddComponent<Recorder>(j, "H");
        // Thrown once the object and its component exist, so Instantiate has something to take
        // down before the error reaches the caller.
        throw std::runtime_error("bad template");
    }),
                 std::runtime_error);
    EXPECT_EQ(scene.ObjectCount(), 0);
    // H never woke, so removing it runs no OnDisable or OnDestroy.
    EXPECT_TRUE(j.lines.empty());
}

}  // namespace

namespace {

/// Listens to one event while it is live, the way every game component does: added in OnEnable, never removed by
/// hand; on disable it records whether it was still listening, so the test sees that the release comes after.
struct Listening : Component {
    Listening(Event<>& e, int& counter) : event(e), heard(counter) {}
    // Adds on each enable with no check for an earlier entry; that stays at one entry only because
    // the previous one was released on disable.
    void OnEnable() override { subscriptions.Add(event, this, &Listening::Hear); }
    void OnDisable() override { listenersAtDisable = event.ListenerCount(); }
    void Hear() { ++heard; }

    // The event and the counter are held by reference and must outlive the component, so the test
    // declares both before its scene.
    Event<>& event;
    int& heard;
    // No listener count can be -1, so this value means that OnDisable has not run yet.
    int listenersAtDisable = -1;
};

TEST(LifecycleTest, ListenersAddedInOnEnableLeaveRightAfterOnDisableAndComeBackWithTheNextEnable) {
    Event<> ping{"Ping"};
    int heard = 0;
    Scene scene;
    GameObject& go = scene.CreateGameObject("go");
    Listening& listening = go.AddComponent<Listening>(ping, heard);
    ping.Raise();
    EXPECT_EQ(heard, 1);

    go.SetActive(false);
    // OnDisable saw 1 listener, while the event has 0 once SetActive returns, so the release falls
    // between the two.
    EXPECT_EQ(listening.listenersAtDisable, 1) << "OnDisable still runs with its listeners in place";
    EXPECT_EQ(ping.ListenerCount(), 0) << "a disabled component hears nothing";
    ping.Raise();
    EXPECT_EQ(heard, 1);

    go.SetActive(true);
    EXPECT_EQ(ping.ListenerCount(), 1) << "enabling again listens once, not twice";
    ping.Raise();
    EXPECT_EQ(heard, 2);

    // The object is live again here, so its one listener has to go with it. The reference to the
    // component must not be used after this.
    scene.DestroyImmediate(go);
    EXPECT_EQ(ping.ListenerCount(), 0) << "destroying the object releases its listeners too";
}

}  // namespace
