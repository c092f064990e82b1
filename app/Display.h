#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>

namespace engine {
class SdlMixerBackend;
struct RenderStats;
class Window;
class Renderer;
class Scene;
}  // namespace engine

/// How a windowed run opens its display.
struct DisplayOptions {
    int width = 540;  ///< window units
    int height = 960;
    bool allowOffscreen = false;  ///< screenshots and scripts may run on SDL's offscreen driver
    bool vsync = true;            ///< off for --uncapped
    /// Where the window's last place and size are kept between runs (read at open, written at close); empty for
    /// a window that always opens at `width` × `height` in the middle (scripts, screenshots, benchmarks).
    std::filesystem::path placementFile;
    /// The audio device may arrive after Open returns (the player's window, whose first frame need not wait for
    /// a slow sound server); InstallLateAudio then plugs it in. Off: Open waits for it.
    bool lateAudio = false;
};

/// The window, its renderer and the audio device of a windowed run, opened and closed together.
class Display {
public:
    /// Opens the window (offscreen allowed for screenshots), the renderer, and the audio device. A missing
    /// display or GL 3.3 context fails with one line in `error`; a missing audio device only logs and plays silent.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string& error);
    /// The same with the default options but for the size and the offscreen driver.
    static std::unique_ptr<Display> Open(int width, int height, bool allowOffscreen, std::string& error);
    ~Display();

    engine::Window& window() { return *window_; }
    /// Draws the scene into the back buffer.
    void Draw(engine::Scene& scene);
    /// Shows the drawn frame.
    void Present();
    /// What the last frame cost to draw (draw calls, triangles).
    const engine::RenderStats& Stats() const;
    /// True while a late audio device is still to be installed.
    bool audioPending() const { return lateAudio_.valid(); }
    /// Installs the late audio device once it has opened (or given up); true on the call that installed one.
    /// Sounds started before then went to the silent backend: the caller restarts its music.
    bool InstallLateAudio();
    /// Writes the last drawn frame as PNG. False with a message on failure.
    bool Screenshot(const std::string& path, std::string& error);

private:
    Display() = default;
    std::filesystem::path placementFile_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    bool audioOpened_ = false;
    std::future<std::unique_ptr<engine::SdlMixerBackend>> lateAudio_;
};
