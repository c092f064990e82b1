#pragma once
#include <functional>

#include <glm/vec2.hpp>

namespace engine::web {

/// What the page tells the game about its life, beyond what SDL reports.
enum class PageEvent {
    Hidden,     ///< the tab went to the background or the phone's screen turned off (visibilitychange)
    Shown,      ///< it came back
    Leaving,    ///< the page is being closed or reloaded (pagehide, not kept in the back/forward cache)
};

// The page around the game's canvas: its portrait shape, resizes and lifecycle.
//
// The browser stops calling the main loop while the tab is hidden and never again once the page goes, so the
// lifecycle events are delivered at once, inside the browser's own event handler, for the game to commit its save.

/// The canvas size in CSS pixels for the browser window now: the full window when it is upright, else a 9:16
/// column as tall as the window.
glm::ivec2 PortraitCanvasSize();
/// Gives the canvas that CSS size (its pixels are the window's business).
void PlaceCanvas(glm::ivec2 cssSize);
/// True once after the browser window changed size or orientation.
bool TakePageResize();
/// Starts listening for the page's lifecycle; `handler` runs inside the browser's event, once per change.
void ListenToPage(std::function<void(PageEvent)> handler);

}  // namespace engine::web
