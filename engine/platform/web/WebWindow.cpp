// engine::Window for the browser: an SDL2 window on the page's <canvas> with a WebGL 2 context.
//
// Replaces engine/platform/Window.cpp in the web build. The canvas keeps a portrait shape in any browser window
// (the whole window on a phone held upright, a centred 9:16 column on a wide screen) and is sized here rather
// than by SDL, so the drawable size always follows the page. The page's lifecycle arrives through BrowserPage.
#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

void RequestWebGl2Context() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("the page's canvas cannot be used (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys typed into the page (the browser's own shortcuts) stay the browser's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    RequestWebGl2Context();

    const glm::ivec2 css = web::PortraitCanvasSize();
    window->window_ = SDL_CreateWindow(config.title.c_str(), 0, 0, css.x, css.y,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) {
        error = std::string("could not use the page's canvas (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->windowId_ = SDL_GetWindowID(window->window_);
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("this browser offers no WebGL 2 (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The browser paces frames to the display itself (requestAnimationFrame); there is no swap interval.
    window->RefreshSize();
    return window;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    // The canvas follows the browser window: its CSS size in page units, its pixels at the device's ratio.
    const glm::ivec2 css = web::PortraitCanvasSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != css.x || h != css.y) SDL_SetWindowSize(window_, css.x, css.y);
    web::PlaceCanvas(css);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    pump_.SetViewport(css, {dw, dh});
    if (dw > 0 && dh > 0) Screen::SetSize(dw, dh);
}

bool Window::PumpEvents(bool feedPointer) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) pump_.Handle(event, windowId_);
    pump_.TakeFullscreenToggle();  // the browser's own fullscreen key serves instead
    if (pump_.TakeResize() || web::TakePageResize()) RefreshSize();
    if (feedPointer) pump_.FeedPointer();
    return !pump_.quitRequested();
}

void Window::WaitForEvent(int) {}  // the browser calls the loop again; nothing to wait for

void Window::SwapBuffers() {}  // the browser shows the canvas when the frame's callback returns

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::ToggleFullscreen() {}

// The page's own icon and the browser's tab stand for these: a canvas has no icon, size or place of its own to keep.
void Window::SetIcon(const std::vector<std::uint8_t>&, int) {}

double Window::refreshHz() const { return 0.0; }  // the browser paces the frames (requestAnimationFrame)

void Window::RememberWindowed() {}

WindowPlacement Window::placement() { return windowed_; }

}  // namespace engine
