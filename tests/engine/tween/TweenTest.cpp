// Tweens driven by a real Scene at 1/60 s frames: values at known frames, callbacks, kills, loops, sequences,
// rotations, the shake, and targets that die while tweened.
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenProperties.h"

namespace {

using engine::AnimationCurve;
using engine::Ease;
using engine::RotateMode;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using Lines = std::vector<std::string>;

// Sixty steps make one second, so a duration of d seconds ends at frame 60 × d.
constexpr float kFrame = 1.0f / 60.0f;

// Each test has its own scene with one object in it and the manager that belongs to that scene.
// The members depend on each other in the order they are declared: manager and object come from
// the scene, and the transform from the object.
class TweenTest : public testing::Test {
protected:
    engine::Scene scene;
    TweenManager& tweens = TweenManager::Of(scene);
    engine::GameObject& object = scene.CreateGameObject("Tweened");
    engine::Transform& transform = object.transform();
    // Callbacks made with Note add their text here as they run, so a test can check which ones
    // ran, how often and in what order.
    Lines journal;

    // Steps whole frames at the fixed length. Frames(0) leaves a tween exactly as it was created.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(kFrame);
    }
    // The returned callback keeps its own copy of the text and a pointer to the fixture, so it is
    // valid for as long as the test runs.
    engine::TweenCallback Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
};

// A plain Tracked object whose value a generic tween writes; it counts the writes.
struct Probe : engine::Tracked {
    float value = 0.0f;
    // Lets a test see that the setter runs once for each frame, and that it is not called again
    // after the end.
    int writes = 0;
};

// --- values at known frames ---

struct MoveCase {
    const char* name;
    // False leaves the default ease of a new tween in place, and `ease` is then ignored.
    bool setEase;
    Ease ease;
    int frames;
    float fraction;  // of the way from 0 to 10
};

class TweenMoveTest : public TweenTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(TweenMoveTest, OneSecondMove_AtFrame) {
    const MoveCase& c = GetParam();
    Tween t = tweens.LocalMove(transform, {10, 0, 0}, 1.0f);
    if (c.setEase) t.SetEase(c.ease);
    Frames(c.frames);
    // The object starts at x = 0, so the expected position is simply the eased fraction of 10.
    EXPECT_NEAR(transform.localPosition().x, 10.0f * c.fraction, 1e-4f);
    EXPECT_EQ(transform.localPosition().y, 0.0f);
}

// At frame 30 of 60 the progress is 0.5: Linear expects x = 5, InQuad 0.5² × 10 = 2.5, and the
// default OutQuad (1 − 0.5²) × 10 = 7.5. At frame 90 the move is over and must rest on its end
// value.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenMoveTest,
    testing::Values(MoveCase{"LinearHalfway_TimeNotGameTime", true, Ease::Linear, 30, 0.5f},
                    MoveCase{"LinearQuarter_TimeNotGameTime", true, Ease::Linear, 15, 0.25f},
                    MoveCase{"DefaultEase_NotOutQuad", false, Ease::Linear, 30, 0.75f},
                    MoveCase{"InQuad_EaseIgnored", true, Ease::InQuad, 30, 0.25f},
                    MoveCase{"NotStartedBeforeFirstFrame_StartedEarly", true, Ease::Linear, 0, 0.0f},
                    MoveCase{"End_NotReachedAtFrame60", true, Ease::Linear, 60, 1.0f},
                    MoveCase{"PastEnd_Overshoots", true, Ease::Linear, 90, 1.0f}),
    [](const testing::TestParamInfo<MoveCase>& test) { return std::string(test.param.name); });

TEST_F(TweenTest, FinishedMove_EndValueNotExactOrStillActive) {
    transform.SetLocalPosition({0.1f, 0.2f, 0.3f});
    Tween t = tweens.LocalMove(transform, {0.7f, -0.3f, 1.9f}, 0.5f);
    // 0.5 s is 30 frames, so the tween is still active after 29 and must end in the 30th, despite
    // the rounding in thirty added steps of 1/60.
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    // Compared exactly: start + (end − start) can differ from the end value by a rounding step, so
    // the finished tween has to land on the given numbers.
    EXPECT_EQ(transform.localPosition(), glm::vec3(0.7f, -0.3f, 1.9f));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, WorldMove_LocalTakenForWorld) {
    engine::GameObject& parent = scene.CreateGameObject("Parent");
    parent.transform().SetPosition({5, 0, 0});
    // With false the child keeps its local position of 0 and so begins at world x = 5. Halfway to
    // 10 is therefore 7.5, and the end is local x = 5.
    transform.SetParent(&parent.transform(), false);
    tweens.Move(transform, {10, 2, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(transform.position().x, 7.5f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(transform.position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(transform.position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-5f);
}

TEST_F(TweenTest, LocalMoveY_OtherAxesOverwritten) {
    transform.SetLocalPosition({1, 0, 2});
    tweens.LocalMoveY(transform, 4.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(transform.localPosition().y, 2.0f, 1e-4f);
    // Something else moves x and z meanwhile: the y tween must leave them alone.
    transform.SetLocalPosition({-3, transform.localPosition().y, 9});
    Frames(30);
    // For x and z to keep −3 and 9, each update has to read the current position and replace y
    // alone, not restore a position remembered from the start.
    EXPECT_EQ(transform.localPosition(), glm::vec3(-3, 4, 9));
}

TEST_F(TweenTest, Scale_WrongPropertyOrValue) {
    transform.SetLocalScale({1.2f, 1.2f, 1.2f});
    tweens.Scale(transform, {0.3f, 0.3f, 0.3f}, 0.65f).SetEase(Ease::Linear);
    // 0.65 s is 39 frames. The duration has no exact float value, yet the tween must end in this
    // frame and not one later.
    Frames(39);
    EXPECT_EQ(transform.localScale(), glm::vec3(0.3f));
}

TEST_F(TweenTest, CurveEase_CurveIgnoredOrTimeRangeWrong) {
    // A curve over 0 … 2 s of its own time, used as the ease of a 1 s tween: half the tween reads the curve at 1.
    const AnimationCurve curve({{0, 0, 0, 0}, {1, 0.9f, 0, 0}, {2, 1, 0, 0}});
    tweens.LocalMoveY(transform, 10.0f, 1.0f).SetEase(curve);
    Frames(30);
    // The curve's middle key gives 0.9, so y is 9. Using the progress of 0.5 directly as curve
    // time would read the rise halfway, at 0.45, and give 4.5.
    EXPECT_NEAR(transform.localPosition().y, 9.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(transform.localPosition().y, 10.0f);
}

TEST_F(TweenTest, YoyoCurve_EndsWhereTheCurveEnds) {
    // Scale eased by a curve that goes out and back: the tween ends on the start value, not the end value.
    const AnimationCurve yoyo({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    tweens.Scale(transform, {0.3f, 0.3f, 0.3f}, 1.0f).SetEase(yoyo);
    Frames(30);
    EXPECT_NEAR(transform.localScale().x, 0.3f, 1e-3f);
    Frames(30);
    // The curve's last value is 0, so the scale ends at its start of 1. Finishing must write the
    // eased value and not jump to the target of 0.3.
    EXPECT_EQ(transform.localScale(), glm::vec3(1.0f));
}

// --- callbacks ---

TEST_F(TweenTest, Callbacks_OrderOrCountWrong) {
    Tween t = tweens.LocalMove(transform, {1, 0, 0}, 0.5f);
    t.SetDelay(0.51f)
        .OnStart([this] {
            // Start values are taken before OnStart, and nothing has moved yet.
            journal.push_back("start x=" + std::to_string(transform.localPosition().x));
        })
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Frames(30);  // 0.5 s: still in the delay
    EXPECT_EQ(journal, Lines{});
    EXPECT_EQ(transform.localPosition().x, 0.0f);
    // A tween waiting out its delay counts as playing, although nothing has moved and OnStart has
    // not run.
    EXPECT_TRUE(t.IsPlaying());
    Frames(1);  // 0.5167 s: the delay is over in this frame
    EXPECT_EQ(journal, Lines{"start x=0.000000"});
    EXPECT_GT(transform.localPosition().x, 0.0f);
    // 61 frames are 1.0167 s, past the 0.51 s delay plus 0.5 s of movement, so the tween has
    // ended. Its end runs OnComplete first and then OnKill.
    Frames(30);
    EXPECT_EQ(journal, (Lines{"start x=0.000000", "complete", "kill"}));
    // A second more must add nothing: an ended tween does not repeat its callbacks.
    Frames(60);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(TweenTest, DelayRemainder_LostOrDoubled) {
    // 31 frames: the delay of 0.51 s ends 0.00667 s into frame 31, which the tween plays.
    tweens.LocalMove(transform, {60, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.51f);
    Frames(31);
    // 31 frames are 0.51667 s, which leaves 0.00667 s after the delay; at 60 units per second x is
    // 0.4. Dropping the remainder would give 0, and playing the whole frame would give 1.
    EXPECT_NEAR(transform.localPosition().x, 60.0f * (31.0f / 60.0f - 0.51f), 1e-3f);
}

TEST_F(TweenTest, KillWithoutComplete_ValueJumpsOrCompleteRuns) {
    Tween t = tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    t.OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(30);
    // A plain Kill leaves the value where frame 30 put it and runs OnKill without OnComplete.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(journal, Lines{"kill"});
    t.Kill(true);  // stale handle: nothing happens
    EXPECT_EQ(journal, Lines{"kill"});
}

TEST_F(TweenTest, KillWithComplete_EndValueOrCallbacksMissing) {
    Tween t = tweens.LocalMove(transform, {10, 0, 0}, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(10);
    // Completing jumps to the end value first and then runs the callbacks in the same order as a
    // natural end.
    t.Kill(true);
    EXPECT_EQ(transform.localPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(journal, (Lines{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteBeforeFirstUpdate_StartValueNotTaken) {
    transform.SetLocalScale({2, 2, 2});
    tweens.Scale(transform, {1.2f, 1.2f, 1.2f}, 1.0f).OnStart(Note("start")).OnComplete(Note("complete"));
    // No frame has run, so the tween has not begun and has not taken its start value. The jump
    // must still work: the end value is set and OnComplete runs, but OnStart does not.
    EXPECT_EQ(tweens.KillAll(transform, true), 1);
    EXPECT_EQ(transform.localScale(), glm::vec3(1.2f));
    EXPECT_EQ(journal, Lines{"complete"});  // a jump is not a start
}

TEST_F(TweenTest, KillAll_OtherTargetsKilledOrOwnMissed) {
    engine::GameObject& other = scene.CreateGameObject("Other");
    tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnKill(Note("move killed"));
    tweens.Scale(transform, {3, 3, 3}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("scale completed"));
    Tween keep = tweens.LocalMove(other.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Tweens are matched by target. Both on this transform are completed, in the order they were
    // made, and the return value counts them; the one on the other transform goes on.
    EXPECT_EQ(tweens.KillAll(transform, true), 2);
    EXPECT_EQ(transform.localPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(transform.localScale(), glm::vec3(3, 3, 3));
    EXPECT_EQ(journal, (Lines{"move killed", "scale completed"}));
    EXPECT_TRUE(keep.IsActive());
    Frames(30);
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(10, 0, 0));
    // The tweens completed above are already gone, so nothing is left to count.
    EXPECT_EQ(tweens.KillAll(transform), 0);
}

TEST_F(TweenTest, KillAllWithoutComplete_ValuesJump) {
    tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(tweens.KillAll(transform, false), 1);
    Frames(30);
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, KillAllGenericTarget_WrongTweensKilled) {
    Probe a, b;
    // The last argument names the target. Getter and setter are plain functions that say nothing
    // about the object behind them, so this pointer is what KillAll matches.
    tweens.To<float>([&] { return a.value; }, [&](float v) { a.value = v; }, 1.0f, 1.0f, &a);
    Tween tb = tweens.To<float>([&] { return b.value; }, [&](float v) { b.value = v; }, 1.0f, 1.0f, &b);
    EXPECT_EQ(tweens.KillAll(a), 1);
    EXPECT_TRUE(tb.IsActive());
}

// --- loops and sequences ---

TEST_F(TweenTest, EndlessRestartLoop_DoesNotWrap) {
    Tween t = tweens.LocalMoveY(transform, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    t.OnComplete(Note("complete"));
    Frames(45);  // 0.75 s: halfway through the second loop
    EXPECT_NEAR(transform.localPosition().y, 0.5f, 1e-3f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    // 645 frames are 10.75 s, which at 0.5 s a loop makes 21 finished loops and half of the next
    // one.
    EXPECT_EQ(t.CompletedLoops(), 21);
    EXPECT_EQ(journal, Lines{});
    t.Kill(true);  // an endless loop has no end to jump to
    EXPECT_NEAR(transform.localPosition().y, 0.5f, 1e-3f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, FiniteLoops_WrongCount) {
    Tween t = tweens.LocalMoveY(transform, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(3).OnComplete(Note("done"));
    // One loop of 0.25 s is 15 frames, so all three end at frame 45. At frame 44 two are finished
    // and the third is a frame short.
    Frames(44);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 2);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    // OnComplete belongs to the whole tween, so it runs once after the last loop and not after
    // each.
    EXPECT_EQ(journal, Lines{"done"});
    EXPECT_EQ(transform.localPosition().y, 1.0f);
}

TEST_F(TweenTest, Sequence_TimelineWrong) {
    engine::GameObject& other = scene.CreateGameObject("Other");
    Sequence s = tweens.NewSequence();
    // Append adds at the current end, Insert places a tween at a fixed time without moving the
    // rest, and PrependInterval then shifts everything by 0.25 s. The result is up from 0.25 to
    // 0.75, the callback at 0.75, a pause until 1.0 and down until 1.5, with the inserted tween
    // running from 0.5 to 1.0.
    s.Append(tweens.LocalMoveY(transform, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Note("after up"))
        .AppendInterval(0.25f)
        .Append(tweens.LocalMoveY(transform, 0.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, tweens.LocalMoveY(other.transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(0.25f)
        .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(15);  // 0.25 s: the prepended interval
    EXPECT_NEAR(transform.localPosition().y, 0.0f, 1e-5f);
    Frames(15);  // 0.5 s: up halfway; the inserted tween (at 0.25 + 0.25) begins
    EXPECT_NEAR(transform.localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(other.transform().localPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(journal, Lines{});
    Frames(15);  // 0.75 s: up done, callback run, interval begins
    EXPECT_NEAR(transform.localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(other.transform().localPosition().y, 1.0f, 1e-3f);
    EXPECT_EQ(journal, Lines{"after up"});
    Frames(15);  // 1.0 s: still the interval
    EXPECT_NEAR(transform.localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(other.transform().localPosition().y, 2.0f, 1e-5f);
    Frames(15);  // 1.25 s: down halfway
    EXPECT_NEAR(transform.localPosition().y, 0.5f, 1e-3f);
    EXPECT_TRUE(s.IsActive());
    // Frame 90 is 1.5 s, the full duration, so the sequence ends in this step.
    Frames(15);
    EXPECT_EQ(transform.localPosition().y, 0.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(journal, (Lines{"after up", "complete"}));
}

// The archers' bobbing: a callback, up, down, looping without end from the first tween's start values.
TEST_F(TweenTest, BobbingRestartLoop_WrongStartOrCallbackCount) {
    int bounces = 0;
    transform.SetLocalPosition({0, 0.2f, 0});
    const AnimationCurve moveUp = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve moveDown = AnimationCurve::Linear(0, 0, 1, 1);
    Sequence bob = tweens.NewSequence();
    bob.AppendCallback([&] { ++bounces; })
        .Append(tweens.LocalMoveY(transform, 1.2f, 0.5f).SetEase(moveUp))
        .Append(tweens.LocalMoveY(transform, 0.0f, 0.25f).SetEase(moveDown))
        .SetLoops(-1, engine::LoopType::Restart);
    // A callback at time 0 runs with the first step, not when the sequence is built.
    Frames(1);
    EXPECT_EQ(bounces, 1);
    Frames(29);  // 0.5 s: at the top
    EXPECT_NEAR(transform.localPosition().y, 1.2f, 1e-3f);
    Frames(14);  // 0.733 s: nearly at the bottom
    EXPECT_EQ(bounces, 1);
    Frames(1);  // 0.75 s: the first loop is done and the second begins in the same frame, callback first
    EXPECT_EQ(bounces, 2);
    Frames(15);  // 1.0 s: the second loop restarted from 0.2 and rose halfway, to 0.2 + 1.0 × 0.5
    EXPECT_EQ(bounces, 2);
    EXPECT_NEAR(transform.localPosition().y, 0.2f + 1.0f * (0.25f / 0.5f), 1e-3f);
    // One loop lasts 0.75 s, or 45 frames, so this adds four loops and four callbacks to the two
    // counted so far.
    Frames(45 * 4);
    EXPECT_EQ(bounces, 6);
    EXPECT_TRUE(bob.IsActive());
    // An endless sequence has no last loop to jump to, so asking for completion still just ends
    // it.
    bob.Kill(true);
    EXPECT_FALSE(bob.IsActive());
    bob.Kill(true);  // already killed: nothing
}

// The bobbing beside tweens that are made, put into sequences and killed every frame (the list of running tweens
// changes under it) moves exactly as it does alone.
TEST_F(TweenTest, BobbingBesideChurningTweens_MovesDifferently) {
    // Builds the same endless 0.7 s sequence for whichever transform it gets, so the two can be
    // compared frame by frame.
    const auto bob = [&](engine::Transform& t) {
        const AnimationCurve moveUp = AnimationCurve::EaseInOut(0, 0, 1, 1);
        const AnimationCurve moveDown = AnimationCurve::Linear(0, 0, 1, 1);
        tweens.NewSequence()
            .Append(tweens.LocalMoveY(t, 1.2f, 0.4f).SetEase(moveUp))
            .Append(tweens.LocalMoveY(t, 0.0f, 0.3f).SetEase(moveDown))
            .SetLoops(-1, engine::LoopType::Restart);
    };
    engine::Transform& alone = scene.CreateGameObject("Alone").transform();
    engine::Transform& busy = scene.CreateGameObject("Busy").transform();
    engine::Transform& churned = scene.CreateGameObject("Churned").transform();
    bob(alone);
    bob(busy);
    Tween last;
    for (int frame = 0; frame < 200; ++frame) {
        // The three kinds of change take turns: a move of three frames is made, a short sequence
        // is started, and the move is killed before its third step. The last line alternates
        // between completing and not completing, since frame 2 is even and frame 5 is odd.
        if (frame % 3 == 0) last = tweens.LocalMove(churned, glm::vec3(static_cast<float>(frame)), 0.05f);
        if (frame % 3 == 1) tweens.NewSequence().Append(tweens.Scale(churned, glm::vec3(2.0f), 0.1f));
        if (frame % 3 == 2) last.Kill(frame % 2 == 0);
        Frames(1);
        // Compared exactly, because both run the same arithmetic. Any difference means that one of
        // them was skipped or stepped twice while the list of tweens changed.
        ASSERT_EQ(busy.localPosition().y, alone.localPosition().y) << "frame " << frame;
    }
    // Two objects that both stood still at 0 would also have compared equal, so this shows that
    // there was movement.
    EXPECT_GT(alone.localPosition().y, 0.0f);
}

TEST_F(TweenTest, SequenceDelayAndComplete_CoinNotDestroyed) {
    // A coin: scatter, fall into the counter, after a delay; destroyed by its own OnComplete.
    engine::GameObject& coin = scene.CreateGameObject("Coin");
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Move(coin.transform(), {100, 50, 0}, 0.5f).SetEase(Ease::OutSine))
        .Append(tweens.Move(coin.transform(), {0, 300, 0}, 0.5f).SetEase(Ease::InCubic))
        .SetDelay(0.25f)
        .OnComplete([&] { scene.DestroyImmediate(coin); })
        .OnKill(Note("coin sequence killed"));
    // 14 frames are 0.233 s, just short of the 0.25 s delay.
    Frames(14);  // still in the delay
    EXPECT_EQ(coin.transform().position(), glm::vec3(0));
    Frames(31);  // 0.75 s: 0.5 s into the sequence, the scatter is done
    EXPECT_NEAR(coin.transform().position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(coin.transform().position().y, 50.0f, 1e-3f);
    const int before = scene.ObjectCount();
    // Brings the total to 75 frames, or 1.25 s: the delay plus both moves. The sequence ends in
    // the last of these steps and destroys its own target from inside OnComplete.
    Frames(30);
    EXPECT_EQ(scene.ObjectCount(), before - 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(journal, Lines{});  // the target died in OnComplete: no OnKill reaches it
}

// --- rotations ---

struct RotateCase {
    const char* name;
    RotateMode mode;
    int frames;
    // Angles are read back without whole turns, which is why the case at the end of a full turn
    // expects 0 and not 360.
    float yaw;  // read back in [0, 360)
};

class TweenRotateTest : public TweenTest, public testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotateTest, FullTurn_Yaw) {
    const RotateCase& c = GetParam();
    tweens.LocalRotate(transform, {0, 360, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
    Frames(c.frames);
    const float yaw = transform.localEulerAngles().y;
    // The remainder folds the difference into −180 to 180, so a yaw of 359.99 counts as 0.01 away
    // from 0.
    const float diff = std::fabs(std::remainder(yaw - c.yaw, 360.0f));
    EXPECT_LT(diff, 0.05f) << "yaw " << yaw;
}

// FastBeyond360 turns through the whole 360°, so a quarter of the time gives 90°. Fast takes the
// shortest way, and as 360° is the same direction as the start, the object does not turn at all.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenRotateTest,
    testing::Values(RotateCase{"Beyond360Quarter_ShortestPathTaken", RotateMode::FastBeyond360, 15, 90},
                    RotateCase{"Beyond360Half_ShortestPathTaken", RotateMode::FastBeyond360, 30, 180},
                    RotateCase{"Beyond360ThreeQuarters_DoesNotPass360", RotateMode::FastBeyond360, 45, 270},
                    RotateCase{"Beyond360End_NotBackHome", RotateMode::FastBeyond360, 60, 0},
                    RotateCase{"FastHalf_TurnedTheLongWay", RotateMode::Fast, 30, 0}),
    [](const testing::TestParamInfo<RotateCase>& test) { return std::string(test.param.name); });

TEST_F(TweenTest, FastRotate_LongWayRound) {
    transform.SetLocalEulerAngles({0, 350, 0});
    // No mode is passed, so this also pins the default: from 350 to 10 is a turn of +20° and not
    // −340°.
    tweens.LocalRotate(transform, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(transform.localEulerAngles().y, 0.0f, 0.05f);  // through 0, not back through 180
    Frames(30);
    EXPECT_NEAR(transform.localEulerAngles().y, 10.0f, 0.05f);
}

TEST_F(TweenTest, BlendableSpin_NotAFullTurn) {
    transform.SetLocalEulerAngles({0, 90, 0});
    tweens.BlendableLocalRotateBy(transform, {0, 360, 0}, 2.0f).SetEase(Ease::Linear);
    // Unwrap the yaw frame by frame: the total must be one whole turn, and halfway it faces the other way.
    float total = 0.0f;
    float previous = transform.localEulerAngles().y;
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        const float yaw = transform.localEulerAngles().y;
        // Each frame turns 3°. When yaw goes from 357 to 0 the plain difference is −357, and the
        // remainder makes it 3 again, so the sum counts the turn correctly.
        total += std::remainder(yaw - previous, 360.0f);
        previous = yaw;
        if (frame == 60) {
            EXPECT_NEAR(yaw, 270.0f, 0.05f);
        }
    }
    EXPECT_NEAR(total, 360.0f, 0.05f);
    // The end yaw equals the start yaw, so it could not tell a full turn from none; the total
    // above does that.
    EXPECT_NEAR(transform.localEulerAngles().y, 90.0f, 0.05f);
}

TEST_F(TweenTest, BlendableRotations_DoNotAdd) {
    transform.SetLocalEulerAngles({0, 90, 0});
    tweens.BlendableLocalRotateBy(transform, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.BlendableLocalRotateBy(transform, {0, 45, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(30);
    // After 0.5 s the first tween has added half of its 90° and the second all of its 45°. If each
    // wrote an absolute rotation, the later one would erase the other's share.
    EXPECT_NEAR(transform.localEulerAngles().y, 90.0f + 45.0f + 45.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(transform.localEulerAngles().y, 90.0f + 90.0f + 45.0f, 0.05f);
}

TEST_F(TweenTest, BlendableWithOutsideTurn_OutsideTurnLost) {
    tweens.BlendableLocalRotateBy(transform, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Other code turns the object from 45° to 75° halfway through. The blendable tween adds its
    // remaining 45° to whatever it finds, so the end is 120° and not 90°.
    transform.SetLocalEulerAngles(transform.localEulerAngles() + glm::vec3(0, 30, 0));
    Frames(30);
    EXPECT_NEAR(transform.localEulerAngles().y, 120.0f, 0.05f);
}

// The merge animation: kill everything on the transform completing it, then shake and spin with end callbacks.
TEST_F(TweenTest, MergeAnimation_EndStateWrong) {
    transform.SetLocalScale({1.2f, 1.2f, 1.2f});
    transform.SetLocalEulerAngles({0, 90, 0});
    auto merge = [&] {
        // Must come first: completing the running tweens calls their end callbacks, which restore
        // scale 1.2 and yaw 90 before the new shake and spin take their start values.
        tweens.KillAll(transform, true);
        tweens.ShakeScale(transform, 1.0f, {1, 1, 1}, 10, 90, true)
            .OnStart([&] { transform.SetLocalScale({1.2f, 1.2f, 1.2f}); })
            .OnComplete([&] { transform.SetLocalScale({1.2f, 1.2f, 1.2f}); })
            .OnKill([&] { transform.SetLocalScale({1.2f, 1.2f, 1.2f}); });
        tweens.BlendableLocalRotateBy(transform, {0, 360, 0}, 2.0f)
            .SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1))
            .OnStart([&] { transform.SetLocalEulerAngles({0, 90, 0}); })
            .OnComplete([&] { transform.SetLocalEulerAngles({0, 90, 0}); })
            .OnKill([&] { transform.SetLocalEulerAngles({0, 90, 0}); });
    };
    merge();
    // 40 frames are 0.667 s, so the 1 s shake and the 2 s spin are both still running when the
    // second merge begins.
    Frames(40);
    merge();  // a second merge mid-way snaps the first one's end state first
    EXPECT_EQ(transform.localScale(), glm::vec3(1.2f));
    EXPECT_NEAR(transform.localEulerAngles().y, 90.0f, 1e-3f);
    // Longer than the 2 s spin, so both tweens end by themselves and their callbacks leave the
    // same state as a kill does.
    Frames(200);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(transform.localScale(), glm::vec3(1.2f));
    EXPECT_NEAR(transform.localEulerAngles().y, 90.0f, 1e-3f);
}

// --- the shake ---

TEST_F(TweenTest, Shake_DoesNotDecayOrEndOffTheOriginalScale) {
    // The shake draws from the engine's random numbers, so a fixed seed makes each run produce the
    // same offsets.
    engine::Random::Seed(7);
    const glm::vec3 original(1.2f, 1.2f, 1.2f);
    transform.SetLocalScale(original);
    Tween shake = tweens.ShakeScale(transform, 1.0f, {1, 1, 1}, 10, 90, true);
    float earlyMax = 0.0f;
    float lateMax = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        const float deviation = glm::length(transform.localScale() - original);
        if (frame <= 15) earlyMax = std::max(earlyMax, deviation);
        // Compares frames 45 to 59 with the first 15. Frame 60 is left out, because there the
        // scale is back at the original, which is checked exactly below.
        if (frame >= 45 && frame < 60) lateMax = std::max(lateMax, deviation);
    }
    // Makes sure there was a shake at all; without it, a scale that hardly moved could not be told
    // from one that decays.
    EXPECT_GT(earlyMax, 0.3f);
    EXPECT_LT(lateMax, earlyMax * 0.5f);
    EXPECT_EQ(transform.localScale(), original);
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, ShakeStrengthPerAxis_AxisLimitIgnored) {
    engine::Random::Seed(3);
    // The strength is given per axis: x may stray up to 0.5 from its start of 1, while 0 on y and
    // z must keep them at exactly 1.
    tweens.ShakeScale(transform, 1.0f, {0.5f, 0, 0}, 20, 90, false);
    for (int frame = 1; frame < 60; ++frame) {
        Frames(1);
        EXPECT_LE(std::fabs(transform.localScale().x - 1.0f), 0.5f + 1e-5f);
        EXPECT_EQ(transform.localScale().y, 1.0f);
        EXPECT_EQ(transform.localScale().z, 1.0f);
    }
}

// --- generic values ---

TEST_F(TweenTest, GenericValues_WrongDimensionOrValue) {
    float f = 1.0f;
    glm::vec3 v(0.0f);
    glm::vec4 c(1, 1, 1, 1);
    // No target is passed to these three tweens, so nothing ends them if the captured variables go
    // away. The locals therefore have to live until the tweens finish, here at frame 30.
    tweens.To<float>([&] { return f; }, [&](float x) { f = x; }, 0.5f, 0.5f).SetEase(Ease::Linear);
    tweens.To<glm::vec3>([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(2, 4, 6), 0.5f)
        .SetEase(Ease::Linear);
    tweens.To<glm::vec4>([&] { return c; }, [&](glm::vec4 x) { c = x; }, glm::vec4(0, 0, 0, 0), 0.5f)
        .SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(f, 0.75f, 1e-4f);
    EXPECT_NEAR(v.z, 3.0f, 1e-4f);
    EXPECT_NEAR(c.w, 0.5f, 1e-4f);
    Frames(15);
    // At the end each type must hold its exact target, with every component written.
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(v, glm::vec3(2, 4, 6));
    EXPECT_EQ(c, glm::vec4(0));
}

// A stand-in for a UI image: colour and fill amount behind accessors.
struct FakeImage : engine::Tracked {
    glm::vec4 colour{1, 0, 0, 1};
    float fill = 1.0f;
    // The property helpers work through these getter and setter pairs, so the names and types here
    // have to fit the calls they make.
    glm::vec4 color() const { return colour; }
    void SetColor(glm::vec4 c) { colour = c; }
    float fillAmount() const { return fill; }
    void SetFillAmount(float f) { fill = f; }
};

TEST_F(TweenTest, PropertyHelpers_WrongChannelOrTarget) {
    FakeImage image;
    // The headshot label: fade after a delay; the health bar: fill with the default ease.
    engine::TweenFade(tweens, image, 0.0f, 2.25f).SetDelay(0.75f).SetEase(Ease::Linear);
    engine::TweenFillAmount(tweens, image, 0.5f, 0.5f);
    Frames(30);
    // The fill lasts 0.5 s and is done after 30 frames, while the fade is still in its 0.75 s
    // delay and must not have touched the colour.
    EXPECT_EQ(image.fill, 0.5f);
    EXPECT_EQ(image.colour, glm::vec4(1, 0, 0, 1));
    Frames(60);  // 1.5 s: 0.75 s into the fade
    // 0.75 s of 2.25 s is a third, so alpha is about 0.667. The fade must change that channel
    // alone and leave red, green and blue as they were.
    EXPECT_NEAR(image.colour.a, 1.0f - 0.75f / 2.25f, 1e-3f);
    EXPECT_EQ(glm::vec3(image.colour), glm::vec3(1, 0, 0));
    engine::TweenColor(tweens, image, glm::vec4(0, 1, 0, 1), 0.1f);
    // The fill tween has already ended, which leaves the fade and the new colour tween.
    EXPECT_EQ(tweens.KillAll(image), 2);
}

// --- targets that die, or sleep ---

TEST_F(TweenTest, DestroyedTarget_CallbacksRunOrTweenLives) {
    Tween t = tweens.LocalMove(transform, {10, 0, 0}, 1.0f)
                  .OnStart(Note("start"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    Frames(10);
    // The death of the target ends the tween at once, with neither OnComplete nor OnKill, since
    // such callbacks are likely to use the object that is gone.
    scene.DestroyImmediate(object);
    EXPECT_FALSE(t.IsActive());
    Frames(60);
    EXPECT_EQ(journal, Lines{"start"});
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Asking a dead tween to complete must not write to the destroyed transform or run the
    // callbacks late.
    t.Kill(true);
    EXPECT_EQ(journal, Lines{"start"});
}

TEST_F(TweenTest, DestroyedGenericTarget_SetterStillCalled) {
    // Allocated by hand so that the test can destroy it while its tween is still running.
    auto* probe = new Probe();
    Tween t = tweens.To<float>([probe] { return probe->value; },
                               [probe](float v) {
                                   probe->value = v;
                                   ++probe->writes;
                               },
                               1.0f, 1.0f, probe)
                  .OnKill(Note("kill"));
    Frames(5);
    EXPECT_EQ(probe->writes, 5);
    delete probe;  // the setter would now write into freed memory
    // Checked before another frame runs: deleting the Tracked object itself ends the tween,
    // without waiting for the next update to notice.
    EXPECT_FALSE(t.IsActive());
    Frames(60);
    EXPECT_EQ(journal, Lines{});
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedNestedTarget_SequenceGoesOn) {
    engine::GameObject& other = scene.CreateGameObject("Other");
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMoveY(transform, 1.0f, 0.5f))
        .Append(tweens.LocalMoveY(other.transform(), 1.0f, 0.5f))
        .AppendCallback(Note("callback"))
        .OnKill(Note("kill"));
    Frames(10);
    // The object belongs to the second step, which has not begun after 10 frames. Its death still
    // ends the whole sequence, not just that step.
    scene.DestroyImmediate(other);
    EXPECT_FALSE(s.IsActive());
    Frames(60);
    EXPECT_EQ(journal, Lines{});
    EXPECT_NE(transform.localPosition().y, 1.0f);  // the sequence ended at once, not after playing on
}

TEST_F(TweenTest, TargetDestroyedInOwnCallback_TouchedAfterwards) {
    engine::GameObject& doomed = scene.CreateGameObject("Doomed");
    // OnStart runs inside the manager's own update, so the target dies while its tween is being
    // processed. The update has to stop there, without writing a position or running OnKill.
    tweens.LocalMove(doomed.transform(), {1, 0, 0}, 1.0f)
        .OnStart([&] { scene.DestroyImmediate(doomed); })
        .OnKill(Note("kill"));
    Frames(3);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(journal, Lines{});
}

TEST_F(TweenTest, InactiveTarget_TweenStops) {
    Tween t = tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Switching the object off does not hold its tween: after 30 of 60 frames x is at 5, just as
    // for an active object.
    object.SetActive(false);
    Frames(30);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, PausedScene_TweenAdvances) {
    tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    // Steps of a paused scene give tweens no time. The 15 frames before and the 15 after count, so
    // x ends at 5; with the paused 30 it would have reached 10.
    scene.SetPaused(true);
    Frames(30);
    scene.SetPaused(false);
    Frames(15);
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, PauseAndPlay_TimeLostOrGained) {
    Tween t = tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    // 15 of 60 frames give 2.5, and the 30 frames spent paused must not add to that.
    EXPECT_NEAR(transform.localPosition().x, 2.5f, 1e-4f);
    // Play continues from the time kept at the pause, so 15 more frames bring the total to half
    // and x to 5.
    t.Play();
    Frames(15);
    EXPECT_NEAR(transform.localPosition().x, 5.0f, 1e-4f);
}

// --- handles ---

TEST_F(TweenTest, StaleHandle_ReachesTheSlotsNextTween) {
    Tween old = tweens.LocalMove(transform, {1, 0, 0}, 0.1f);
    // 0.1 s is 6 frames, so the tween has ended by itself and its slot is free again.
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    // The pooled slot is reused by the next tween; the old handle must not reach it.
    Tween fresh = tweens.LocalMove(transform, {5, 0, 0}, 1.0f).SetEase(Ease::Linear);
    old.Kill();
    // Setters on a stale handle do nothing but can still be chained. If this reached the new
    // tween, a delay of 3 s would keep it from arriving at x = 5 within the 60 frames below.
    old.SetDelay(3.0f).OnComplete(Note("old"));
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    Frames(60);
    EXPECT_EQ(transform.localPosition().x, 5.0f);
    EXPECT_EQ(journal, Lines{});
    // A default-made handle refers to no tween. Calls on it are accepted, and it reports itself
    // inactive with a duration of 0.
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Duration(), 0.0f);
}

TEST(TweenManagerLifeTest, HandleOutlivesScene_Crashes) {
    // Declared outside the block so that the handle is still there after the scene and its manager
    // are gone.
    Tween t;
    {
        engine::Scene scene;
        engine::GameObject& o = scene.CreateGameObject("o");
        t = TweenManager::Of(scene).LocalMove(o.transform(), {1, 0, 0}, 1.0f);
        EXPECT_TRUE(t.IsActive());
        // Repeated calls for one scene must return the same manager, or tweens would be split over
        // several.
        EXPECT_EQ(&TweenManager::Of(scene), &TweenManager::Of(scene));
    }
    // The handle has to find out that its manager is gone without following a pointer to it.
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
}

TEST(TweenManagerLifeTest, NewScene_GetsOldManager) {
    int before = 0;
    {
        engine::Scene scene;
        TweenManager& m = TweenManager::Of(scene);
        engine::GameObject& o = scene.CreateGameObject("o");
        m.LocalMove(o.transform(), {1, 0, 0}, 1.0f);
        before = m.ActiveCount();
    }
    // This scene may be built at the same stack address as the one before, so a manager remembered
    // by address alone would be found again with its old tween.
    engine::Scene scene;
    EXPECT_EQ(before, 1);
    EXPECT_EQ(TweenManager::Of(scene).ActiveCount(), 0);
}

TEST_F(TweenTest, AppendStartedTween_Taken) {
    Tween running = tweens.LocalMove(transform, {1, 0, 0}, 1.0f);
    // After one frame the tween has started, and a sequence accepts only tweens that have not.
    // Append then leaves it running on its own, and the sequence stays empty with a duration of 0.
    Frames(1);
    Sequence s = tweens.NewSequence();
    s.Append(running);
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(running.IsActive());
}

// --- no allocation per frame ---

TEST_F(TweenTest, RunningTweens_AllocatePerFrame) {
    engine::GameObject& other = scene.CreateGameObject("Other");
    Sequence bob = tweens.NewSequence();
    int bounces = 0;
    // Together with the tweens below, this keeps a looping sequence with a curve, a blendable
    // rotation, a shake and a generic tween running while allocations are counted.
    bob.AppendCallback([&] { ++bounces; })
        .Append(tweens.LocalMoveY(transform, 1.0f, 0.3f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1)))
        .Append(tweens.LocalMoveY(transform, 0.0f, 0.3f))
        .SetLoops(-1);
    tweens.BlendableLocalRotateBy(other.transform(), {0, 360, 0}, 5.0f).SetLoops(-1);
    tweens.ShakeScale(other.transform(), 4.0f, {1, 1, 1});
    float value = 0.0f;
    tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 4.0f);
    // Lets the work done once at the start, such as reading start values, happen before the
    // counting begins.
    Frames(5);  // warm
    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 120; ++i) scene.Step(kFrame);
        // Read inside the scope and checked after it, so that anything the assertions allocate is
        // not counted.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    // One loop is 0.6 s, or 36 frames, so callbacks fall due about four times in 125 frames. This
    // shows that the sequence really looped while it was measured.
    EXPECT_GE(bounces, 3);
}

}  // namespace

namespace {

// A hit on an archer starts a fill tween on its health bar and a fade on its label mid-battle: once the manager has
// its slots, starting and running them must not touch the heap.
TEST_F(TweenTest, PropertyTweensStartedOnAWarmManager_AllocatePerStart) {
    FakeImage image;
    // Used for the warm-up and for the measured rounds, so both need the same number of slots of
    // the same kinds.
    const auto startAll = [&] {
        engine::TweenFillAmount(tweens, image, 0.25f, 0.1f);
        engine::TweenFade(tweens, image, 0.0f, 0.1f);
        engine::TweenColor(tweens, image, glm::vec4(0, 1, 0, 1), 0.1f);
    };
    startAll();
    // Each tween lasts 0.1 s, or 6 frames, so after 10 all three have ended and given back their
    // slots.
    Frames(10);  // warm: slots made and recycled
    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        // Several rounds are measured, since each must be able to reuse the slots released by the
        // round before.
        for (int round = 0; round < 3; ++round) {
            startAll();
            Frames(10);
        }
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(image.fill, 0.25f);
    // Fade and colour tween both write alpha, to 0 and to 1, and end in the same frame. The
    // expected 1 means that the one started later writes last.
    EXPECT_EQ(image.colour, glm::vec4(0, 1, 0, 1));
}

}  // namespace
