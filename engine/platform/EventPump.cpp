/*
 * Sorts SDL events into pointer input, pause and focus state, and flags that the window loop
 * collects. Mouse and touch positions are converted to game pixels and go to pointer_, with
 * mouseHeld_ and primaryFinger_ letting one device drive it at a time. Minimising, background and
 * focus changes cancel a held press before their callback runs. SetViewport has to come before the
 * first pointer event, as both sizes start at 1 by 1, and a frame's events have to be handled
 * before FeedPointer takes its sample.
 */
#include "engine/platform/EventPump.h"

#include <algorithm>
#include <utility>

#include <SDL2/SDL.h>
#include <glm/common.hpp>

#include "engine/input/Pointer.h"

namespace engine {

void EventPump::SetViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize, glm::ivec2 areaOrigin) {
    // MouseToPixel divides by the window size, so a size of zero is raised to 1.
    windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
    areaOrigin_ = glm::vec2(areaOrigin);
}

glm::vec2 EventPump::MouseToPixel(float x, float y) const {
    // SDL counts whole window units from the top; the pointer reports the centre of the pixel, from the bottom.
    const glm::vec2 scale = drawableSize_ / windowSize_;
    // With an 800x600 window, a 1600x1200 drawable and no area offset, mouse (0, 0) gives (1,
    // 1199). An area origin of (200, 0) turns that into (-199, 1199), left of the game's area.
    return glm::vec2((x + 0.5f) * scale.x, drawableSize_.y - (y + 0.5f) * scale.y) - areaOrigin_;
}

// No half unit is added, as fractions are not whole units: (0.25, 0.25) on a 1600x1200 drawable
// gives (400, 900).
glm::vec2 EventPump::TouchToPixel(float x, float y) const {
    // Touch positions are fractions of the window, origin top-left.
    return glm::vec2(x * drawableSize_.x, (1.0f - y) * drawableSize_.y) - areaOrigin_;
}

void EventPump::Handle(const SDL_Event& event, std::uint32_t windowId) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: SetBackground(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetBackground(false); break;
        case SDL_WINDOWEVENT:
            if (windowId == 0 || event.window.windowID == windowId) HandleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
            // A held key keeps sending repeats, which would flip fullscreen over and over.
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) fullscreenToggle_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (primaryFinger_ >= 0) break;  // a finger already drives the pointer
            mouseHeld_ = true;
            pointer_.Press(MouseToPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // Without mouseHeld_ the press was either refused because a finger was down or already
            // cancelled, so its release must not reach the tracker.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            pointer_.Release(MouseToPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts with no button held too, so the position follows a hovering mouse.
            if (event.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_ >= 0) break;
            pointer_.Move(MouseToPixel(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || primaryFinger_ >= 0 || mouseHeld_) break;
            primaryFinger_ = event.tfinger.fingerId;
            pointer_.Press(TouchToPixel(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // After ReleasePointer the id is -1, so the rest of a cancelled touch is dropped here.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || event.tfinger.fingerId != primaryFinger_) break;
            pointer_.Move(TouchToPixel(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || event.tfinger.fingerId != primaryFinger_) break;
            // Only a new SDL_FINGERDOWN claims the pointer; a second finger already resting on the
            // screen does not take over.
            primaryFinger_ = -1;
            pointer_.Release(TouchToPixel(event.tfinger.x, event.tfinger.y));
            break;
        default: break;
    }
}

void EventPump::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: SetMinimised(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL can send both events for one resize; the flag merges them into a single TakeResize.
        case SDL_WINDOWEVENT_RESIZED: resized_ = true; break;
        case SDL_WINDOWEVENT_CLOSE: RequestQuit(); break;
        default: break;
    }
}

void EventPump::SetMinimised(bool minimised) {
    // Two flags make up the paused state, so it is compared before and after. Minimise, then go to
    // the background: onPause(true) comes once. Restoring the window alone sends nothing;
    // returning to the foreground as well sends onPause(false).
    const bool wasPaused = paused();
    minimised_ = minimised;
    PauseChanged(wasPaused);
}

void EventPump::SetBackground(bool background) {
    const bool wasPaused = paused();
    background_ = background;
    PauseChanged(wasPaused);
}

void EventPump::PauseChanged(bool wasPaused) {
    if (paused() == wasPaused) return;
    // A press held while the app leaves would never see its release: let it go now.
    if (paused()) ReleasePointer();
    if (callbacks_.onPause) callbacks_.onPause(paused());
}

void EventPump::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // The button may come up over another window, where this one would not hear of it.
    if (!focused) ReleasePointer();
    if (callbacks_.onFocus) callbacks_.onFocus(focused);
}

void EventPump::ReleasePointer() {
    // Clearing both owners lets either device start the next press.
    mouseHeld_ = false;
    primaryFinger_ = -1;
    pointer_.Cancel();
}

void EventPump::RequestQuit() {
    // Closing the last window makes SDL send SDL_QUIT as well, so a second request is normal. The
    // flag is set before the callback, which keeps a nested request from calling it again.
    if (quit_) return;
    quit_ = true;
    if (callbacks_.onQuit) callbacks_.onQuit();
}

void EventPump::FeedPointer() {
    const PointerTracker::Sample sample = pointer_.NextFrame();
    Pointer::Feed(sample.pressed, sample.position);
}

bool EventPump::TakeFullscreenToggle() { return std::exchange(fullscreenToggle_, false); }

bool EventPump::TakeResize() { return std::exchange(resized_, false); }

}  // namespace engine
