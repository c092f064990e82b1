// The window's event pump: SDL's mouse, touch and lifecycle events become one pointer sample a frame, bottom-left
// pixels and the app's pause, focus and quit notifications.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/PointerTracker.h"

using namespace engine;

namespace {

// Coordinates are SDL's window units counted from the top-left. `which` names the mouse: 0 stands
// for an ordinary one here, while SDL_TOUCH_MOUSEID marks an event SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger coordinates are fractions of the window, 0 to 1 with y running down, so the same event
// lands on a different pixel once the viewport changes. SDL_MOUSE_TOUCHID as `touch` marks an
// event SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = touch;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Simple(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pointer's state is static and outlives the fixture, so it is cleared on both sides of a
        // test. Otherwise a press left held by one test would show up in the next.
        Pointer::Reset();
        pump.SetViewport({540, 960}, {540, 960});
        pump.SetLifecycleCallbacks({[this](bool paused) { log.push_back(paused ? "pause" : "resume"); },
                                    [this](bool focused) { log.push_back(focused ? "focus" : "focus-lost"); },
                                    [this] { log.push_back("quit"); }});
    }
    void TearDown() override { Pointer::Reset(); }

    /// Handles the events, then runs one frame's pointer feed.
    void Frame(std::initializer_list<SDL_Event> events) {
        // The whole list is handled before the single feed, so a press and a release in one list
        // still need two Frame calls to come out.
        for (const SDL_Event& e : events) pump.Handle(e);
        pump.FeedPointer();
    }

    EventPump pump;
    std::vector<std::string> log;
};

}  // namespace

TEST(TapsTest, APressAndReleaseBetweenTwoFramesStillGiveADownFrameThenAnUpFrame) {
    PointerTracker tracker;
    tracker.Press({10, 20});
    tracker.Release({12, 22});
    const PointerTracker::Sample first = tracker.NextFrame();
    EXPECT_TRUE(first.pressed);
    EXPECT_EQ(first.position, glm::vec2(10, 20)) << "the press frame is where the finger went down";
    const PointerTracker::Sample second = tracker.NextFrame();
    EXPECT_FALSE(second.pressed);
    EXPECT_EQ(second.position, glm::vec2(12, 22));
    // With nothing queued, the last state repeats.
    EXPECT_FALSE(tracker.NextFrame().pressed);
}

// The loop queues 40 changes and the final press makes 41, far more than the 8 frames allowed.
// Dropping a press together with its release keeps the remaining samples alternating, which the
// drain loop relies on.
TEST(TapsTest, ALongStallKeepsTheLastStateAndDropsOldTapsInPairs) {
    PointerTracker tracker;
    for (int i = 0; i < 20; ++i) {
        tracker.Press({float(i), 0});
        tracker.Release({float(i), 0});
    }
    tracker.Press({99, 99});
    int frames = 0;
    bool pressed = false;
    // Counts frames until two samples in a row agree. The bound of 20 ends the loop even if the
    // backlog does not drain, and the limit of 8 below then fails.
    for (; frames < 20; ++frames) {
        const PointerTracker::Sample s = tracker.NextFrame();
        // The first sample is exempt because `pressed` starts as a guess, not as something the
        // tracker reported.
        if (s.pressed == pressed && frames > 0) break;  // no change any more: the backlog is drained
        pressed = s.pressed;
    }
    EXPECT_LE(frames, 8) << "a burst never backs up for more than a few frames";
    EXPECT_TRUE(pressed) << "the pointer ends held, as it physically is";
    EXPECT_EQ(tracker.NextFrame().position, glm::vec2(99, 99));
}

TEST_F(PumpTest, MousePositionsArePixelsFromTheBottomLeftAtTheDrawableScale) {
    pump.SetViewport({540, 960}, {1080, 1920});  // a high-DPI screen: two pixels per window unit
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)});
    EXPECT_TRUE(Pointer::down());
    // A mouse position means the centre of its window unit: (0 + 0.5) * 2 = 1 across, and 1920 -
    // (0 + 0.5) * 2 = 1919 up from the bottom.
    EXPECT_EQ(Pointer::position(), glm::vec2(1, 1919)) << "the top-left window unit is the top-left pixel";
    Frame({MouseMotion(539, 959)});
    EXPECT_TRUE(Pointer::held());
    // 539.5 * 2 = 1079 and 1920 - 959.5 * 2 = 1.
    EXPECT_EQ(Pointer::position(), glm::vec2(1079, 1));
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 270, 480)});
    EXPECT_TRUE(Pointer::up());
    EXPECT_EQ(Pointer::position(), glm::vec2(541, 1919 - 960));
}

TEST_F(PumpTest, InAWideWindowPositionsCountFromTheGameColumnBetweenTheBars) {
    // A 1280 × 960 window showing a 720 × 960 game column from x = 280: mouse and touch both land in it.
    pump.SetViewport({1280, 960}, {1280, 960}, {280, 0});
    // The column's left edge is taken off after the half-unit shift: 280.5 - 280 = 0.5. Row 959 is
    // the lowest, so y is 960 - 959.5 = 0.5.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 280, 959)});
    EXPECT_EQ(Pointer::position(), glm::vec2(0.5f, 0.5f)) << "the column's bottom-left pixel";
    // 10.5 - 280 = -269.5: the position is passed on as it is, not clamped to the column.
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 10, 0)});
    EXPECT_LT(Pointer::position().x, 0.0f) << "a release on the left bar lies outside the game's area";
    // A touch fraction gets no half-unit shift: 0.5 * 1280 - 280 = 360.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    EXPECT_EQ(Pointer::position(), glm::vec2(360, 480)) << "the middle of the window is the middle of the column";
}

TEST_F(PumpTest, OnlyTheLeftButtonIsThePointer) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_FALSE(Pointer::held());
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT),
           MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)});
    // An empty frame gives a wrongly queued release its turn, since the frame before could show
    // just the press.
    Frame({});
    EXPECT_TRUE(Pointer::held()) << "releasing another button does not lift the pointer";
}

TEST_F(PumpTest, TheFirstFingerDrivesThePointerAndLaterFingersAreIgnored) {
    // 0.25 * 540 = 135, and y is flipped: (1 - 0.75) * 960 = 240.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)});
    EXPECT_TRUE(Pointer::down());
    EXPECT_EQ(Pointer::position(), glm::vec2(135, 240));
    Frame({Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), Finger(SDL_FINGERMOTION, 8, 0.9f, 0.2f)});
    EXPECT_EQ(Pointer::position(), glm::vec2(135, 240)) << "the second finger moves nothing";
    Frame({Finger(SDL_FINGERUP, 8, 0.9f, 0.2f)});
    EXPECT_TRUE(Pointer::held()) << "lifting the second finger does not lift the pointer";
    // The move and the lift share a frame and the up is expected in that same frame, so a move
    // while held must not take a sample of its own.
    Frame({Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    EXPECT_TRUE(Pointer::up());
    EXPECT_EQ(Pointer::position(), glm::vec2(270, 480));
}

TEST_F(PumpTest, EventsSdlSynthesisesBetweenMouseAndTouchAreNotSeenTwice) {
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
           MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           MouseMotion(0, 0, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(Pointer::held()) << "the synthetic mouse release is not the finger's";
    EXPECT_EQ(Pointer::position(), glm::vec2(270, 480));
    // The real finger has to lift first, so that the mouse press in the next frame can take the
    // pointer.
    Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    Frame({Finger(SDL_FINGERUP, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(Pointer::held()) << "the synthetic touch release is not the mouse's";
}

TEST_F(PumpTest, MinimisingAndGoingToTheBackgroundPauseOnceAndResumeWhenNeitherHolds) {
    // Two separate reasons to pause arrive together, yet the log at the end holds a single
    // "pause".
    Frame({WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Simple(SDL_APP_WILLENTERBACKGROUND)});
    EXPECT_TRUE(pump.paused());
    Frame({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_TRUE(pump.paused()) << "still in the background";
    // The second RESTORED finds nothing left to undo and must not log another "resume".
    Frame({Simple(SDL_APP_DIDENTERFOREGROUND), WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(pump.paused());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(PumpTest, FocusChangesAreReportedOnceEach) {
    // The opening FOCUS_GAINED and the repeated FOCUS_LOST change nothing, so four events leave
    // two log entries.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
           WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(log, (std::vector<std::string>{"focus-lost", "focus"})) << "the window starts focused";
}

TEST_F(PumpTest, APressHeldWhileTheAppLosesFocusOrPausesIsReleased) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(Pointer::up()) << "the release happens elsewhere and would never arrive";
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    Frame({Simple(SDL_APP_WILLENTERBACKGROUND)});
    EXPECT_TRUE(Pointer::up());
    // Finger 3 never sent its up event. If the pump still remembered it as the driving finger,
    // finger 4 would be ignored as a later one.
    Frame({Simple(SDL_APP_DIDENTERFOREGROUND), Finger(SDL_FINGERDOWN, 4, 0.2f, 0.2f)});
    EXPECT_TRUE(Pointer::down()) << "a new finger drives the pointer after the lost one";
}

TEST_F(PumpTest, QuitIsAskedForOnceWhicheverWayItComes) {
    // Three different routes to quitting in one frame share one request, so the callback runs
    // once.
    Frame({Simple(SDL_QUIT), WindowEvent(SDL_WINDOWEVENT_CLOSE), Simple(SDL_APP_TERMINATING)});
    EXPECT_TRUE(pump.quitRequested());
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

TEST_F(PumpTest, F11AsksForFullscreenOnceAndAResizeIsNoticed) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_Event held = f11;
    // SDL sets `repeat` on the key-down events it sends while a key stays pressed.
    held.key.repeat = 1;
    Frame({f11, held});
    // Taking the request also clears it, which is why asking again gives false.
    EXPECT_TRUE(pump.TakeFullscreenToggle());
    EXPECT_FALSE(pump.TakeFullscreenToggle()) << "a held key does not toggle again";
    EXPECT_FALSE(pump.TakeResize());
    Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_TRUE(pump.TakeResize());
}

TEST(FrameTimeTest, AStallBecomesOneTenthOfASecondAndTimeNeverStandsStill) {
    // An ordinary frame time passes through unchanged; the calls below cover the upper limit, zero
    // and a negative step.
    EXPECT_FLOAT_EQ(FrameClock::Clamp(1.0 / 60.0), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(FrameClock::Clamp(2.5), 0.1f);
    EXPECT_GT(FrameClock::Clamp(0.0), 0.0f);
    EXPECT_GT(FrameClock::Clamp(-1.0), 0.0f) << "a clock that stepped back";
    FrameClock clock;
    // The first tick has no earlier one to measure from, so it reports a fixed sixtieth of a
    // second.
    EXPECT_FLOAT_EQ(clock.Tick(), 1.0f / 60.0f) << "the first frame is a normal one";
}
