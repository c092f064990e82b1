#pragma once
#include <functional>

namespace engine {

class Scene;

/// The app lifecycle notifications, as the after-notify hooks see them.
enum class AppNotification { Paused, Resumed, FocusLost, FocusGained, Quit };

/// Turns the platform's lifecycle events (SDL's, in the window loop) into the game's notifications.
///
/// Each call first runs every live component's own handler (Scene::Notify*), then the after-notify hooks in
/// registration order — the save store commits there, so it sees what the components wrote in their handlers.
class App {
public:
    /// Pausing: OnApplicationPause(true), hooks(Paused), then game time stops (Scene::SetPaused(true)).
    /// Resuming: game time runs again first, then OnApplicationPause(false), hooks(Resumed).
    static void Pause(Scene& scene, bool paused);
    /// OnApplicationFocus(focused), then hooks(FocusLost or FocusGained).
    static void Focus(Scene& scene, bool focused);
    /// OnApplicationQuit, then hooks(Quit).
    static void Quit(Scene& scene);

    using Hook = std::function<void(AppNotification)>;
    /// Registers a hook run after the components' handlers of every notification; returns its id.
    static int AddAfterNotifyHook(Hook hook);
    /// Unregisters a hook (stores call this when they close).
    static void RemoveAfterNotifyHook(int id);
    /// Unregisters every hook (tests).
    static void ClearAfterNotifyHooks();
};

}  // namespace engine
