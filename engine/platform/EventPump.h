#pragma once
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/platform/PointerTracker.h"

union SDL_Event;

namespace engine {

/// The app lifecycle as the window reports it; the app maps these to App::Pause, App::Focus and App::Quit.
struct LifecycleCallbacks {
    /// The app went to the background or was minimised (true), or came back (false).
    std::function<void(bool paused)> onPause;
    /// The window gained (true) or lost (false) the keyboard and pointer focus.
    std::function<void(bool focused)> onFocus;
    /// The user or the system asked the app to end; sent once.
    std::function<void()> onQuit;
};

/// Turns SDL events into the engine's pointer samples, screen size and lifecycle notifications.
///
/// The primary pointer is the mouse's left button or the first finger down (further fingers are ignored until
/// it lifts); the events SDL synthesises between mouse and touch are ignored, so one tap is never seen twice.
/// Pixels are drawable pixels (high-DPI aware) with the origin at the bottom-left corner. Pausing is reported
/// on changes only: minimising and going to the background both pause, and the app resumes when neither holds.
class EventPump {
public:
    /// The window's size in SDL's window units, its drawable size in pixels and the bottom-left corner of the
    /// game's area in the drawable; mouse and touch positions are scaled from the first to the second and then
    /// counted from that corner (a pointer on the scenery at a side lies outside the game's area).
    void SetViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize, glm::ivec2 areaOrigin = {0, 0});
    /// Callbacks for the lifecycle changes; missing ones are skipped.
    void SetLifecycleCallbacks(LifecycleCallbacks callbacks) { callbacks_ = std::move(callbacks); }

    /// Handles one SDL event (window events for the window `windowId` only; 0 takes every window).
    void Handle(const SDL_Event& event, std::uint32_t windowId = 0);
    /// Feeds this frame's pointer sample to engine::Pointer.
    void FeedPointer();

    /// True once quit has been asked for.
    bool quitRequested() const { return quit_; }
    /// True while minimised or in the background.
    bool paused() const { return minimised_ || background_; }
    /// True while the window has the focus (it starts focused).
    bool focused() const { return focused_; }
    /// True when F11 was pressed since the last call; the window toggles fullscreen.
    bool TakeFullscreenToggle();
    /// True when the window changed size since the last call; the window then reads its new sizes.
    bool TakeResize();
    PointerTracker& pointer() { return pointer_; }

private:
    glm::vec2 MouseToPixel(float x, float y) const;
    glm::vec2 TouchToPixel(float x, float y) const;
    void HandleWindowEvent(const SDL_Event& event);
    void SetMinimised(bool minimised);
    void SetBackground(bool background);
    void SetFocused(bool focused);
    void PauseChanged(bool wasPaused);
    void RequestQuit();
    void ReleasePointer();

    LifecycleCallbacks callbacks_;
    PointerTracker pointer_;
    glm::vec2 windowSize_{1.0f};
    glm::vec2 drawableSize_{1.0f};
    glm::vec2 areaOrigin_{0.0f};
    std::int64_t primaryFinger_ = -1;   // finger id of the primary touch, -1 when no finger drives the pointer
    bool mouseHeld_ = false;
    bool quit_ = false;
    bool minimised_ = false;
    bool background_ = false;
    bool focused_ = true;
    bool fullscreenToggle_ = false;
    bool resized_ = false;
};

}  // namespace engine
