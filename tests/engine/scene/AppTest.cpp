// App lifecycle: the after-notify hooks (where the store commits) run after every component's own handler.
#include <gtest/gtest.h>

#include "engine/scene/SceneTestSupport.h"
#include "engine/services/App.h"

using namespace engine;
using namespace scenetest;

namespace {

// Sends App's pause, focus and quit notices to a scene and checks that the components hear them
// before the registered hooks do. Hooks belong to App and not to a scene, so a test's hook would
// outlast its locals, which it captures by reference; the fixture therefore clears them after each
// test.
class AppHooksTest : public ::testing::Test {
protected:
    void TearDown() override { App::ClearAfterNotifyHooks(); }
};

TEST_F(AppHooksTest, HooksRunAfterEveryComponentHandler) {
    Journal j;
    Scene scene;
    scene.CreateGameObject("a").AddComponent<Recorder>(j, "A");
    scene.CreateGameObject("b").AddComponent<Recorder>(j, "B");
    App::AddAfterNotifyHook([&](AppNotification n) {
        // Indexed by the notification's numeric value, so the order must match the enumerators.
        const char* names[] = {"Paused", "Resumed", "FocusLost", "FocusGained", "Quit"};
        j.Add("hook", names[static_cast<int>(n)]);
    });
    // Drops the Awake and OnEnable lines written while the components were added.
    j.Clear();
    App::Pause(scene, true);
    App::Pause(scene, false);
    App::Focus(scene, false);
    App::Focus(scene, true);
    App::Quit(scene);
    EXPECT_EQ(j.lines, (Lines{"A.Pause(true)", "B.Pause(true)", "hook.Paused", "A.Pause(false)", "B.Pause(false)",
                              "hook.Resumed", "A.Focus(false)", "B.Focus(false)", "hook.FocusLost", "A.Focus(true)",
                              "B.Focus(true)", "hook.FocusGained", "A.Quit", "B.Quit", "hook.Quit"}));
}

TEST_F(AppHooksTest, PauseStopsGameTimeUntilResume) {
    Scene scene;
    scene.Step(kFrame);
    App::Pause(scene, true);
    EXPECT_TRUE(scene.paused());
    scene.Step(kFrame);
    // The step made while paused is not counted: 1 before it, still 1 after.
    EXPECT_EQ(scene.frameCount(), 1);
    App::Pause(scene, false);
    scene.Step(kFrame);
    EXPECT_EQ(scene.frameCount(), 2);
}

TEST_F(AppHooksTest, RemovedHookNoLongerRuns) {
    Scene scene;
    int calls = 0;
    const int id = App::AddAfterNotifyHook([&](AppNotification) { ++calls; });
    App::Quit(scene);
    App::RemoveAfterNotifyHook(id);
    App::Quit(scene);
    EXPECT_EQ(calls, 1);
}

}  // namespace
