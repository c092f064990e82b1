#include "app/Display.h"

#include <chrono>
#include <future>

#include "content/art/AppIcon.h"
#include "engine/platform/BackgroundLaunch.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"

namespace {

// Window managers scale the icon down for title bars and task switchers; 64 pixels stays sharp at both.
constexpr int kIconSize = 64;

/// Bakes the text font; needs no GL, so it runs while the window and its context open.
std::unique_ptr<engine::Font> BakeFont() {
    std::string error;
    auto font = engine::Font::Load(engine::Font::DefaultPath(), error);
    if (!font) engine::Log::Error("{}; texts are not drawn", error);
    return font;
}

/// Opens the audio device; a failure only logs, and the game plays silently.
std::unique_ptr<engine::SdlMixerBackend> OpenAudio() {
    std::string error;
    auto backend = engine::SdlMixerBackend::Open(error);
    if (!backend) engine::Log::Warn("audio: {}; playing silently", error);
    return backend;
}

}  // namespace

std::unique_ptr<Display> Display::Open(int width, int height, bool allowOffscreen, std::string& error) {
    DisplayOptions options;
    options.width = width;
    options.height = height;
    options.allowOffscreen = allowOffscreen;
    return Open(options, error);
}

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string& error) {
    std::unique_ptr<Display> display(new Display());
    engine::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.allowOffscreen = options.allowOffscreen;
    config.vsync = options.vsync;
    if (!options.placementFile.empty()) config.placement = engine::WindowPlacement::Load(options.placementFile);
    display->placementFile_ = options.placementFile;

    // Start-up work that needs neither the GL context nor the main thread overlaps the window's opening: the
    // font's distance fields, the icon, and (once SDL's video is up) the audio device, which takes a while to
    // answer on some desktops and to give up on machines without one.
    auto font = std::async(engine::kBackgroundLaunch, BakeFont);
    auto icon = std::async(engine::kBackgroundLaunch, AppIcon::Draw, kIconSize);
    display->window_ = engine::Window::Open(config, error);
    if (!display->window_) return nullptr;
    auto audio = std::async(engine::kBackgroundLaunch, OpenAudio);
    display->renderer_ = engine::Renderer::Create(error, font.get());
    if (options.lateAudio) {
        display->lateAudio_ = std::move(audio);
    } else if (auto backend = audio.get()) {
        engine::Audio::SetBackend(std::move(backend));
        display->audioOpened_ = true;
    }
    if (!display->renderer_) return nullptr;
    display->window_->SetIcon(icon.get(), kIconSize);
    return display;
}

Display::~Display() {
    if (window_ && !placementFile_.empty()) window_->placement().Save(placementFile_);
    // The renderer's GL objects go before the context; the audio device closes with its backend.
    renderer_.reset();
    window_.reset();
    if (audioOpened_) engine::Audio::SetBackend(nullptr);
}

bool Display::InstallLateAudio() {
    if (!lateAudio_.valid() || lateAudio_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    auto backend = lateAudio_.get();
    if (!backend) return false;
    engine::Audio::SetBackend(std::move(backend));
    audioOpened_ = true;
    return true;
}

void Display::Draw(engine::Scene& scene) { renderer_->Render(scene); }

const engine::RenderStats& Display::Stats() const { return renderer_->Stats(); }

void Display::Present() { window_->SwapBuffers(); }

bool Display::Screenshot(const std::string& path, std::string& error) { return renderer_->SaveScreenshot(path, error); }
