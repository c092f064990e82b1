#include "app/Display.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"

std::unique_ptr<Display> Display::Open(int width, int height, bool allowOffscreen, std::string& error) {
    std::unique_ptr<Display> display(new Display());
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    config.allowOffscreen = allowOffscreen;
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
    // The renderer's GL objects go before the context; the audio device closes with its backend.
    renderer_.reset();
    window_.reset();
    if (audioOpened_) engine::Audio::SetBackend(nullptr);
}

void Display::Draw(engine::Scene& scene) { renderer_->Render(scene); }

const engine::RenderStats& Display::Stats() const { return renderer_->Stats(); }

void Display::Present() { window_->SwapBuffers(); }

bool Display::Screenshot(const std::string& path, std::string& error) { return renderer_->SaveScreenshot(path, error); }
