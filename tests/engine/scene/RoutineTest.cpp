// Timed routines: game-time waits, resumed after Update (the frame steps on Scene), and the ways a routine ends.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

using namespace engine;
using namespace scenetest;

namespace {

/// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameSentinel {
    // Written through in the destructor without a null check, so it must be set and must outlive
    // the coroutine frame.
    bool* destroyed;
    ~FrameSentinel() { *destroyed = true; }
};

// Counts its resumes and notes the frame of the last timed one, so a test can tell a late, early,
// repeated or missing resume apart. -1 means that no timed wait has finished yet.
class Waiter : public Recorder {
public:
    using Recorder::Recorder;
    int resumedOnFrame = -1;
    int resumes = 0;

    Routine WaitThenMark(float seconds, bool* frameDestroyed = nullptr) {
        // Lives in the coroutine frame, so it dies both when the body finishes and when the frame
        // is destroyed during the wait. Without a flag pointer it stays empty and nothing is
        // written.
        std::unique_ptr<FrameSentinel> sentinel;
        if (frameDestroyed) sentinel.reset(new FrameSentinel{frameDestroyed});
        co_await WaitForSeconds(seconds);
        resumedOnFrame = Time::frameCount();
        ++resumes;
    }
    // Suspends once per count and then ends by itself; a count of zero finishes without
    // suspending.
    Routine EveryFrame(int times) {
        for (int i = 0; i < times; ++i) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

// One wait length and frame length, with the number of the frame that must resume the routine.
// Frames count from 1, the first Step after the routine was started.
struct WaitCase {
    float seconds;
    float dt;
    int expectedFrame;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter of a failing
// case instead of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.seconds << " s in frames of " << c.dt << " s -> frame " << c.expectedFrame;
}

class RoutineWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnFirstFrameAtOrAfterWakeTimeDespiteFloatRounding) {
    const WaitCase c = GetParam();
    Journal j;
    Scene scene;
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>(j, "W");
    w.StartRoutine(w.WaitThenMark(c.seconds));
    // Runs five frames past the expected one, so a routine that resumed twice would show up in the
    // count below.
    for (int f = 1; f <= c.expectedFrame + 5; ++f) {
        scene.Step(c.dt);
        if (f < c.expectedFrame) {
            ASSERT_EQ(w.resumes, 0) << "resumed early, on frame " << f;
        }
    }
    EXPECT_EQ(w.resumedOnFrame, c.expectedFrame);
    EXPECT_EQ(w.resumes, 1);
}

// The expected frame is the wait divided by the frame length, rounded up and at least 1: 2.2 s at
// 60 frames a second is 132. A wait of 0.01 s is shorter than a frame and ends on frame 1, and so
// does a wait of zero, which still suspends.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{2.2f, kFrame, 132}, WaitCase{0.5f, kFrame, 30},
                                           WaitCase{1.0f, kFrame, 60}, WaitCase{7.0f, kFrame, 420},
                                           WaitCase{0.01f, kFrame, 1}, WaitCase{0.0f, kFrame, 1},
                                           // 3 × 0.1f sums to just under 0.3f: the epsilon keeps it on frame 3
                                           WaitCase{0.3f, 0.1f, 3}, WaitCase{0.7f, 0.1f, 7}));

TEST(RoutineTest, WaitStartedDuringUpdateCountsFromThatFrame) {
    Journal j;
    Scene scene;
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>(j, "W");
    for (int i = 0; i < 10; ++i) scene.Step(kFrame);
    w.onUpdate = [&](Recorder&) {
        // True in just one of the 80 steps below, so one routine is started. Its wait begins at
        // the time of frame 11, and 60 frames later is frame 71.
        if (Time::frameCount() == 11) w.StartRoutine(w.WaitThenMark(1.0f));
    };
    for (int i = 0; i < 80; ++i) scene.Step(kFrame);
    EXPECT_EQ(w.resumedOnFrame, 71);
}

TEST(RoutineTest, ResumesAfterUpdateAndBeforeLateUpdate) {
    Journal j;
    Scene scene;
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>(j, "W");
    // A component of its own, so that the resume gets a line apart from the Recorder's callbacks.
    struct Marker : Component {
        Journal* j;
        Routine Run() {
            co_await NextFrame();
            j->Add("R", "Resume");
        }
    };
    Marker& m = w.gameObject().AddComponent<Marker>();
    m.j = &j;
    m.StartRoutine(m.Run());
    // Drops what was written while the objects were being set up; the comparison below covers
    // exactly one frame.
    j.Clear();
    scene.Step(kFrame);
    EXPECT_EQ(j.lines, (Lines{"W.Start", "W.Update", "R.Resume", "W.LateUpdate"}));
}

TEST(RoutineTest, RunsSynchronouslyUntilFirstSuspension) {
    Journal j;
    Scene scene;
    struct Sync : Component {
        int before = 0, after = 0;
        Routine Run() {
            ++before;
            co_await NextFrame();
            ++after;
        }
    };
    Sync& s = scene.CreateGameObject("s").AddComponent<Sync>();
    // StartRoutine itself runs the body up to its first co_await, so before is 1 with no Step
    // taken. The part behind the co_await needs a frame, and finishing it takes the routine off
    // the count.
    RoutineHandle h = s.StartRoutine(s.Run());
    EXPECT_TRUE(h);
    EXPECT_EQ(s.before, 1);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(s.routineCount(), 1);
    scene.Step(kFrame);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(s.routineCount(), 0);
}

TEST(RoutineTest, NextFrameResumesOncePerFrame) {
    Journal j;
    Scene scene;
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>(j, "W");
    w.StartRoutine(w.EveryFrame(3));
    scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 1);
    scene.Step(kFrame);
    scene.Step(kFrame);
    // The fourth step finds the routine finished: three waits give three resumes and no more.
    scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 3);
}

TEST(RoutineTest, DeactivatingTheObjectEndsItAndDestroysTheFrame) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("w");
    Waiter& w = go.AddComponent<Waiter>(j, "W");
    bool frameDestroyed = false;
    w.StartRoutine(w.WaitThenMark(0.5f, &frameDestroyed));
    scene.Step(kFrame);
    // The routine is suspended here, so its frame is destroyed within this call and not at the
    // next step.
    go.SetActive(false);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(w.routineCount(), 0);
    go.SetActive(true);
    // 60 frames are twice the 0.5 s wait, enough for a surviving timer to fire.
    for (int i = 0; i < 60; ++i) scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 0) << "reactivation does not bring a routine back";
}

TEST(RoutineTest, DeactivatingAnAncestorEndsDescendantRoutines) {
    Journal j;
    Scene scene;
    GameObject& top = scene.CreateGameObject("top");
    GameObject& child = scene.CreateGameObject("child", &top.transform());
    Waiter& w = child.AddComponent<Waiter>(j, "W");
    bool frameDestroyed = false;
    w.StartRoutine(w.WaitThenMark(0.1f, &frameDestroyed));
    // The child's own active flag is not touched; losing its active state through the parent is
    // enough to end the routine, and getting it back does not restart it.
    top.SetActive(false);
    EXPECT_TRUE(frameDestroyed);
    top.SetActive(true);
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 0);
}

TEST(RoutineTest, DisablingOnlyTheComponentKeepsItRunning) {
    Journal j;
    Scene scene;
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>(j, "W");
    w.StartRoutine(w.WaitThenMark(0.1f));
    // Disabling stops the component's own updates but not a routine already under way, whose life
    // hangs on the object being active. Starting a new one does need an enabled component, as
    // StartOnNonLiveComponentDoesNothing shows.
    w.SetEnabled(false);
    for (int i = 0; i < 10; ++i) scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 1);
}

TEST(RoutineTest, DestroyingTheObjectEndsItAndItNeverResumes) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("w");
    Waiter& w = go.AddComponent<Waiter>(j, "W");
    bool frameDestroyed = false;
    int resumes = 0;
    // Counts through a pointer to a local of the test, because the component's memory may be gone
    // by the time the result is read after 30 more frames.
    struct Counter : Component {
        int* n;
        Routine Run() {
            co_await WaitForSeconds(0.1f);
            ++*n;
        }
    };
    Counter& c = go.AddComponent<Counter>();
    c.n = &resumes;
    c.StartRoutine(c.Run());
    w.StartRoutine(w.WaitThenMark(0.1f, &frameDestroyed));
    // Ends the suspended routines of both components on the object at once; the sentinel shows it
    // for one, the count that stays 0 for the other.
    scene.DestroyImmediate(go);
    EXPECT_TRUE(frameDestroyed);
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    EXPECT_EQ(resumes, 0);
}

TEST(RoutineTest, DeferredDestroyInTheWakeFrameStillEndsIt) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("w");
    Waiter& w = go.AddComponent<Waiter>(j, "W");
    // Two frames long, so the wait falls due in the very step that carries out the deferred
    // destroy at its end.
    w.StartRoutine(w.WaitThenMark(2.0f / 60.0f));
    scene.Step(kFrame);
    scene.Destroy(go);  // outside a frame: happens at the end of the next one, after phase 6
    scene.Step(kFrame);
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(RoutineTest, StartOnNonLiveComponentDoesNothing) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("w");
    Waiter& w = go.AddComponent<Waiter>(j, "W");
    w.SetEnabled(false);
    struct Body : Component {
        bool ran = false;
        Routine Run(bool* destroyed) {
            FrameSentinel s{destroyed};
            ran = true;
            co_return;
        }
    };
    Body& b = go.AddComponent<Body>();
    b.SetEnabled(false);
    bool destroyed = false;
    // Calling Run only creates the coroutine, whose body waits for StartRoutine. The component is
    // disabled, so the start is refused, the handle comes back empty and not a line of the body
    // runs.
    RoutineHandle h = b.StartRoutine(b.Run(&destroyed));
    EXPECT_FALSE(h);
    EXPECT_FALSE(b.ran);
    // The opposite half of the rule: the component is enabled now but its object is inactive, and
    // that alone is also enough to refuse the start.
    go.SetActive(false);
    b.SetEnabled(true);
    EXPECT_FALSE(b.StartRoutine(b.Run(&destroyed)));
    EXPECT_FALSE(b.ran);
}

TEST(RoutineTest, StopRoutineEndsOnlyThatOne) {
    Journal j;
    Scene scene;
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>(j, "W");
    bool firstDestroyed = false, secondDestroyed = false;
    RoutineHandle first = w.StartRoutine(w.WaitThenMark(0.1f, &firstDestroyed));
    w.StartRoutine(w.WaitThenMark(0.1f, &secondDestroyed));
    // Destroys the first routine's frame within the call. The second has the same wait on the same
    // component and still runs, which gives the single resume counted below.
    w.StopRoutine(first);
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    for (int i = 0; i < 10; ++i) scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 1);
    w.StopRoutine(first);  // stale handle: no-op
}

TEST(RoutineTest, StopAllRoutinesEndsEveryOneOfThatComponent) {
    Journal j;
    Scene scene;
    GameObject& go = scene.CreateGameObject("w");
    Waiter& w = go.AddComponent<Waiter>(j, "W");
    // A second component on the same object: stopping all routines of one must leave the routine
    // of its neighbour running.
    Waiter& other = go.AddComponent<Waiter>(j, "O");
    w.StartRoutine(w.WaitThenMark(0.1f));
    w.StartRoutine(w.WaitThenMark(0.2f));
    other.StartRoutine(other.WaitThenMark(0.1f));
    w.StopAllRoutines();
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    EXPECT_EQ(w.resumes, 0);
    EXPECT_EQ(other.resumes, 1);
}

TEST(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextSuspension) {
    Journal j;
    Scene scene;
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            co_await NextFrame();
            ++steps;
            // The body is executing at this point, so its frame cannot be destroyed under it; the
            // end is put off until it suspends again.
            gameObject().SetActive(false);
            ++steps;  // deactivating only stops the routine at its next suspension: the rest of this step still runs
            co_await NextFrame();
            ++steps;
        }
    };
    GameObject& go = scene.CreateGameObject("s");
    SelfStopper& s = go.AddComponent<SelfStopper>();
    s.StartRoutine(s.Run());
    scene.Step(kFrame);
    // Reactivating must not bring the routine back: steps stays at 2, one from before the
    // deactivation and one from after it, and the third increment is never reached.
    go.SetActive(true);
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(s.routineCount(), 0);
}

TEST(RoutineTest, RoutineThatDestroysItsOwnObjectIsSafe) {
    Journal j;
    Scene scene;
    struct SelfDestroyer : Component {
        Routine Run() {
            co_await NextFrame();
            // Destroys the object whose routine is running this very line. Control returns into
            // the body, so the coroutine frame has to last until the co_await below hands control
            // back, and there the routine ends.
            scene().DestroyImmediate(gameObject());
            co_await NextFrame();
        }
    };
    GameObject& go = scene.CreateGameObject("s");
    SelfDestroyer& s = go.AddComponent<SelfDestroyer>();
    s.StartRoutine(s.Run());
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    Journal j;
    Scene scene;
    struct Thrower : Component {
        Routine Run() {
            co_await NextFrame();
            // Thrown while Step is resuming the routine, yet it does not leave Step: the scene
            // counts one error, keeps the message, and the routine is over.
            throw std::runtime_error("routine failed");
        }
    };
    Thrower& t = scene.CreateGameObject("t").AddComponent<Thrower>();
    t.StartRoutine(t.Run());
    scene.Step(kFrame);
    EXPECT_EQ(scene.ErrorCount(), 1);
    EXPECT_EQ(scene.LastError(), "routine failed");
    EXPECT_EQ(t.routineCount(), 0);
}

TEST(RoutineTest, RoutineStartedFromARoutineDoesNotResumeInTheSamePhase) {
    Journal j;
    Scene scene;
    struct Chain : Component {
        std::vector<int> frames;
        Routine Inner() {
            co_await WaitForSeconds(0.0f);
            frames.push_back(Time::frameCount());
        }
        Routine Outer() {
            co_await NextFrame();
            frames.push_back(Time::frameCount());
            // Inner runs up to its own co_await inside this call, during the resume phase of frame
            // 1.
            StartRoutine(Inner());
        }
    };
    Chain& c = scene.CreateGameObject("c").AddComponent<Chain>();
    c.StartRoutine(c.Outer());
    scene.Step(kFrame);
    scene.Step(kFrame);
    // A wait of zero still reaches into the next frame, hence 1 and 2 and not 1 twice. Otherwise a
    // routine that keeps starting new ones could hold the resume phase open without end.
    EXPECT_EQ(c.frames, (std::vector<int>{1, 2}));
}

}  // namespace
