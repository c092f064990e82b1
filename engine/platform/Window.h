#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/EventPump.h"
#include "engine/platform/WindowPlacement.h"

struct SDL_Window;

namespace engine {

/// How the game window opens.
struct WindowConfig {
    std::string title = "Bowbounce";
    /// Size in window units (pixels on a screen without scaling). Usually 540 × 960, a phone held upright.
    int width = 540;
    int height = 960;
    /// Waits for the display's refresh on every swap. Usually on.
    bool vsync = true;
    /// Accepts SDL's offscreen driver even when nobody asked for it in SDL_VIDEODRIVER (screenshots, tests).
    /// Off for play: SDL falls back to it when there is no display, and an invisible game is no game.
    bool allowOffscreen = false;
    /// Where the last run left the window; it opens there again if that still lies on a display (else centred,
    /// at `width` × `height`). Fullscreen is restored too.
    std::optional<WindowPlacement> placement;
};

/// The game window: an SDL2 window with an OpenGL 3.3 core context (loaded through epoxy), and its event pump.
///
/// The pump feeds engine::Pointer once per frame and keeps engine::Screen at the drawable size in pixels; the
/// lifecycle callbacks say when the app pauses, loses focus or should quit. F11 toggles fullscreen. The window
/// cannot shrink below a size that keeps the portrait layout readable, and a window wider than the portrait game
/// keeps the game in a centred column with the world's scenery filling the sides (engine::Screen then holds that
/// column; see SplitGameArea). Works on a
/// desktop, under xvfb and on the offscreen driver (Mesa software GL, no X). Destroying the window releases the
/// context, so destroy the renderer first.
class Window {
public:
    /// Opens the window and its context. On failure returns nullptr and sets `error` to one line that says why
    /// (no display: run with --headless; no OpenGL 3.3).
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Callbacks for pause, focus and quit (see EventPump).
    void SetLifecycleCallbacks(LifecycleCallbacks callbacks) { pump_.SetLifecycleCallbacks(std::move(callbacks)); }

    /// Handles every pending event and keeps the screen size; feeds this frame's pointer sample unless
    /// `feedPointer` is false (a scenario script drives the pointer instead). Returns false once quit is asked for.
    bool PumpEvents(bool feedPointer = true);
    /// Sleeps until an event arrives or `timeoutMs` passes (idling while minimised), without handling it.
    void WaitForEvent(int timeoutMs);
    /// Shows the frame drawn since the last swap.
    void SwapBuffers();

    /// Drawable size in pixels (larger than the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    /// True while minimised or in the background: the loop may idle and skip drawing.
    bool paused() const { return pump_.paused(); }
    bool quitRequested() const { return pump_.quitRequested(); }
    /// Sets the window icon from `size` × `size` RGBA pixels, rows from the top; a buffer of another length is
    /// ignored.
    void SetIcon(const std::vector<std::uint8_t>& rgba, int size);
    /// Switches between a window and desktop fullscreen.
    void ToggleFullscreen();
    /// True when the swap interval asked for in the config was accepted (it may still not block, see FramePacer).
    bool vsync() const { return vsync_; }
    /// The refresh rate of the display the window is on, in Hz; 0 when the driver does not say.
    double refreshHz() const;
    /// Where the window is now and its windowed size (the size before fullscreen, while fullscreen).
    WindowPlacement placement();
    /// The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string videoDriver() const;
    /// The GL_RENDERER and GL_VERSION strings of the context.
    std::string glDescription() const;

private:
    Window() = default;
    /// Reads the window and drawable sizes into the pump and engine::Screen.
    void RefreshSize();
    /// Keeps the windowed position and size while not fullscreen, for placement().
    void RememberWindowed();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::uint32_t windowId_ = 0;
    bool vsync_ = false;
    WindowPlacement windowed_;  // the last position and size seen while not fullscreen
    EventPump pump_;
};

}  // namespace engine
