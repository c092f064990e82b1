/*
 * Passes pause, focus and quit events to the scene's components and then to a process-wide list of
 * hooks. Hooks are kept in registration order and found again by the id given when they were
 * added.
 */
#include "engine/services/App.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct HookEntry {
    int id;
    App::Hook hook;
};

std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> hooks;
    return hooks;
}
// Ids count up and are not reused when a hook is removed, so a stale id cannot remove a newer
// hook.
int g_nextHookId = 1;

void RunHooks(AppNotification n) {
    // By index over a list that a hook may shrink or grow; hooks added now run from the next notification on.
    auto& hooks = Hooks();
    // The count is fixed up front to leave out hooks added during the run; the second test in the
    // loop covers a list that shrinks.
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count && i < hooks.size(); ++i) {
        App::Hook hook = hooks[i].hook;  // a copy: the hook may remove itself
        if (hook) hook(n);
    }
}

}  // namespace

void App::Pause(Scene& scene, bool paused) {
    if (paused) {
        scene.NotifyApplicationPause(true);
        RunHooks(AppNotification::Paused);
        // Stopping time last lets handlers and hooks finish before the scene is paused.
        scene.SetPaused(true);
    } else {
        scene.SetPaused(false);
        scene.NotifyApplicationPause(false);
        RunHooks(AppNotification::Resumed);
    }
}

void App::Focus(Scene& scene, bool focused) {
    scene.NotifyApplicationFocus(focused);
    RunHooks(focused ? AppNotification::FocusGained : AppNotification::FocusLost);
}

void App::Quit(Scene& scene) {
    scene.NotifyApplicationQuit();
    RunHooks(AppNotification::Quit);
}

int App::AddAfterNotifyHook(Hook hook) {
    const int id = g_nextHookId++;
    Hooks().push_back({id, std::move(hook)});
    return id;
}

void App::RemoveAfterNotifyHook(int id) {
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const HookEntry& e) { return e.id == id; }),
                hooks.end());
}

void App::ClearAfterNotifyHooks() { Hooks().clear(); }

}  // namespace engine
