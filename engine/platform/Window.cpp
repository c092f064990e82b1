#include "engine/platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/input/Screen.h"
#include "engine/platform/GameArea.h"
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

/// True when the placement's window would show at least a grip of its title bar on some display.
bool OnSomeDisplay(const WindowPlacement& p) {
    const SDL_Rect window{p.x, p.y, p.width, p.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{}, overlap{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_IntersectRect(&window, &bounds, &overlap) && overlap.w >= 64 && overlap.h >= 32) return true;
    }
    return false;
}

/// The size and position the window opens with: the last run's when it still fits a display, else centred.
SDL_Rect OpeningRect(const WindowConfig& config) {
    SDL_Rect rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                  std::max(config.width, 1), std::max(config.height, 1)};
    if (!config.placement) return rect;
    WindowPlacement p = *config.placement;
    p.width = std::max(p.width, GameShape::kMinWidth);
    p.height = std::max(p.height, GameShape::kMinHeight);
    rect.w = p.width;
    rect.h = p.height;
    if (OnSomeDisplay(p)) {
        rect.x = p.x;
        rect.y = p.y;
    }
    return rect;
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
    const SDL_Rect rect = OpeningRect(config);
    window->window_ = SDL_CreateWindow(config.title.c_str(), rect.x, rect.y, rect.w, rect.h, flags);
    if (!window->window_) {
        error = std::string("could not open a ") + std::to_string(rect.w) + "x" + std::to_string(rect.h) +
                " window (" + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    window->windowId_ = SDL_GetWindowID(window->window_);
    // Smaller than this, the portrait layout's labels and buttons run into each other. A size asked for on the
    // command line (screenshots of small phones) may go below it.
    SDL_SetWindowMinimumSize(window->window_, std::min(GameShape::kMinWidth, rect.w),
                             std::min(GameShape::kMinHeight, rect.h));
    window->RememberWindowed();
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "no OpenGL 3.3 core context (the driver offers " + window->glDescription() + "); run with --headless";
        return nullptr;
    }
    window->vsync_ = SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) == 0 && config.vsync;
    if (config.vsync && !window->vsync_)
        Log::Info("vsync is not available on the {} driver; frames are paced by the loop", driver ? driver : "?");
    if (config.placement && config.placement->fullscreen) window->ToggleFullscreen();
    window->RefreshSize();
    return window;
}

void Window::SetIcon(const std::vector<std::uint8_t>& rgba, int size) {
    if (size <= 0 || rgba.size() != static_cast<std::size_t>(size) * size * 4) return;
    // SDL copies the pixels; the surface only borrows the buffer for this call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size, size, 32,
                                                           size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Window::RememberWindowed() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    // SDL reports where the game's pixels start, but a window manager places a new window by its frame: without
    // the title bar taken off, every run would open the window one title bar lower than the last.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        windowed_.x -= left;
        windowed_.y -= top;
    }
}

WindowPlacement Window::placement() {
    // While windowed the live position counts (the window may have been dragged since the last resize).
    RememberWindowed();
    WindowPlacement p = windowed_;
    p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return p;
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
    // The world is drawn over the whole drawable; the game, and the pointer it reads, keep to the column.
    const PixelRect area = SplitGameArea(dw, dh).game;
    pump_.SetViewport({w, h}, {dw, dh}, {area.x, area.y});
    if (dw > 0 && dh > 0) Screen::SetArea(dw, dh, area.x, area.y, area.width, area.height);
    RememberWindowed();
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
    RememberWindowed();
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warn("could not switch fullscreen: {}", SDL_GetError());
    RefreshSize();
}

double Window::refreshHz() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

}  // namespace engine
