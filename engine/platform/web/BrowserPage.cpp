#include "engine/platform/web/BrowserPage.h"

#include <algorithm>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine::web {
namespace {

constexpr float kPortraitAspect = 9.0f / 16.0f;  // width over height of the widest layout the game is made for

bool resized = true;
std::function<void(PageEvent)> pageHandler;
bool hidden = false;

void Deliver(PageEvent event) {
    const bool nowHidden = event != PageEvent::Shown;
    if (event != PageEvent::Leaving && nowHidden == hidden) return;
    hidden = nowHidden;
    if (pageHandler) pageHandler(event);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    resized = true;
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Deliver(e->hidden ? PageEvent::Hidden : PageEvent::Shown);
    return EM_FALSE;
}

}  // namespace

EM_JS(int, PageInnerWidth, (), { return window.innerWidth | 0; });
EM_JS(int, PageInnerHeight, (), { return window.innerHeight | 0; });
EM_JS(void, ListenForPageHide, (), {
    // pagehide is the last event a closing page is sure to get (unload is not, on phones).
    window.addEventListener('pagehide', function(e) { Module['_bowbounce_page_event'](e.persisted ? 0 : 2); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) Module['_bowbounce_page_event'](1); });
});

glm::ivec2 PortraitCanvasSize() {
    const int width = std::max(1, PageInnerWidth()), height = std::max(1, PageInnerHeight());
    return {std::min(width, std::max(1, static_cast<int>(static_cast<float>(height) * kPortraitAspect))), height};
}

void PlaceCanvas(glm::ivec2 cssSize) {
    emscripten_set_element_css_size("#canvas", cssSize.x, cssSize.y);
}

bool TakePageResize() { return std::exchange(resized, false); }

void ListenToPage(std::function<void(PageEvent)> handler) {
    pageHandler = std::move(handler);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE,
                                              [](int, const EmscriptenOrientationChangeEvent*, void*) -> EM_BOOL {
                                                  resized = true;
                                                  return EM_FALSE;
                                              });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    ListenForPageHide();
}

}  // namespace engine::web

/// Called by the page's pagehide and pageshow listeners: 0 hidden into the back/forward cache, 1 back from it,
/// 2 leaving for good.
extern "C" EMSCRIPTEN_KEEPALIVE void bowbounce_page_event(int what) {
    using engine::web::PageEvent;
    engine::web::Deliver(what == 2 ? PageEvent::Leaving : what == 1 ? PageEvent::Shown : PageEvent::Hidden);
}
