#include "app/Display.h"

#include "content/art/AppIcon.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"

namespace {

// Window managers scale the icon down for title bars and task switchers; 64 pixels stays sharp at both.
constexpr int kIconSize = 64;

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
    config.iconSize = kIconSize;
    config.iconRgba = AppIcon::Draw(kIconSize);
    display->placementFile_ = options.placementFile;
    display->window_ = engine::Window::Open(config, error);
    if (!display->window_) return nullptr;
    display->renderer_ = engine::Renderer::Create(error);
    if (!display->renderer_) return nullptr;
    std::string audioError;
    if (auto backend = engine::SdlMixerBackend::Open(audioError)) {
        engine::Audio::SetBackend(std::move(backend));
        display->audioOpened_ = true;
    } else {
        engine::Log::Warn("audio: {}; playing silently", audioError);
    }
    return display;
}

Display::~Display() {
    if (window_ && !placementFile_.empty()) window_->placement().Save(placementFile_);
    // The renderer's GL objects go before the context; the audio device closes with its backend.
    renderer_.reset();
    window_.reset();
    if (audioOpened_) engine::Audio::SetBackend(nullptr);
}

void Display::Draw(engine::Scene& scene) { renderer_->Render(scene); }

const engine::RenderStats& Display::Stats() const { return renderer_->Stats(); }

void Display::Present() { window_->SwapBuffers(); }

bool Display::Screenshot(const std::string& path, std::string& error) { return renderer_->SaveScreenshot(path, error); }
