#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/input/Screen.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

/// SDL falls back to these when no display can be reached; they show nothing to a player.
bool IsInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool DriverAskedFor(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && driver && std::strcmp(asked, driver) == 0;
}

/// Without a Wayland session SDL's Wayland probe only prints a complaint of its own; skip it, so a machine with
/// no display gets our one line and nothing else.
void SkipAbsentWayland() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
#endif
}

void RequestCoreContext() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    SkipAbsentWayland();
    // One subsystem, not SDL_Init: the audio device is opened and closed by its own code.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver) && !config.allowOffscreen && !DriverAskedFor(driver)) {
        error = std::string("no display to open a window on (only SDL's ") + driver +
                " video driver is available); run with --headless";
        return nullptr;
    }
    // The game reads the pointer as one finger: keep SDL from doubling touches as mouse clicks and back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    RequestCoreContext();

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.width, config.height, flags);
    if (!window->window_) {
        error = std::string("could not open a ") + std::to_string(config.width) + "x" + std::to_string(config.height) +
                " window (" + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    window->windowId_ = SDL_GetWindowID(window->window_);
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "no OpenGL 3.3 core context (the driver offers " + window->glDescription() + "); run with --headless";
        return nullptr;
    }
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
        Log::Info("vsync is not available on the {} driver; frames are paced by the loop", driver ? driver : "?");
    window->RefreshSize();
    return window;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    pump_.SetViewport({w, h}, {dw, dh});
    if (dw > 0 && dh > 0) Screen::SetSize(dw, dh);
}

bool Window::PumpEvents(bool feedPointer) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) pump_.Handle(event, windowId_);
    if (pump_.TakeFullscreenToggle()) ToggleFullscreen();
    if (pump_.TakeResize()) RefreshSize();
    if (feedPointer) pump_.FeedPointer();
    return !pump_.quitRequested();
}

void Window::WaitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warn("could not switch fullscreen: {}", SDL_GetError());
    RefreshSize();
}

std::string Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

std::string Window::glDescription() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "unknown renderer") + ", OpenGL " + (version ? version : "unknown");
}

}  // namespace engine
