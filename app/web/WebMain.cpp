// Bowbounce in the browser: the entry point of the web build, which replaces app/main.cpp there.
//
// The browser owns the loop: main() loads the data, restores the saves, opens the canvas and the session, hands
// one frame's work to emscripten_set_main_loop and returns; the page calls the frame on every animation frame.
// Everything below the platform layer is the desktop game's code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <emscripten.h>

#include "app/Display.h"
#include "app/web/WebPage.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/StorageMirror.h"

namespace {

/// Where the saves live in the page's file system; mirrored into localStorage under kSaveKeyPrefix.
constexpr const char* kSaveDir = "/save";
constexpr const char* kSaveKeyPrefix = "bowbounce:save/";
/// The mirror compares the save files every this many frames, besides after every pause, focus change and quit.
constexpr int kMirrorEveryFrames = 30;

/// Everything the running page holds; lives until the page goes (main returns long before).
struct WebGame {
    GameData data;
    engine::web::StorageMirror saves{kSaveDir, kSaveKeyPrefix};
    std::unique_ptr<Display> display;
    std::unique_ptr<GameSession> session;
    engine::FrameClock clock;
    long frames = 0;
    double frameWorkMs = 0.0;  // time the last frame's game step and drawing took on the main thread
    bool quit = false;
};

WebGame* game = nullptr;

/// One animation frame: events, one frame of measured time, draw. The browser shows the canvas afterwards.
void Frame() {
    engine::Window& window = game->display->window();
    if (!window.PumpEvents() || game->quit) {
        emscripten_cancel_main_loop();
        return;
    }
    if (window.paused()) {
        game->clock.Restart();
        return;
    }
    const double started = emscripten_get_now();
    try {
        game->session->Frame(game->clock.Tick());
        game->display->Draw(game->session->scene());
        game->display->Present();
    } catch (const std::exception& e) {
        // As on the desktop, a fault ends the run with its message; the page shows it instead of a frozen frame.
        page::ReportFailure(e.what());
        emscripten_cancel_main_loop();
        return;
    }
    game->frameWorkMs = emscripten_get_now() - started;
    if (++game->frames == 1) page::ReportFirstFrame();
    // The first frame's copy keeps at once what the store set aside on opening, should the page go soon.
    if (game->frames == 1 || game->frames % kMirrorEveryFrames == 0) game->saves.Sync();
}

/// The page's own lifecycle, delivered inside the browser's handler: passed to the pump as SDL's app events and
/// handled at once (the loop may never run again), then whatever the store committed is mirrored.
void OnPageEvent(engine::web::PageEvent event) {
    SDL_Event sdl{};
    using engine::web::PageEvent;
    sdl.type = event == PageEvent::Hidden    ? SDL_APP_WILLENTERBACKGROUND
               : event == PageEvent::Shown   ? SDL_APP_DIDENTERFOREGROUND
                                             : SDL_APP_TERMINATING;
    SDL_PushEvent(&sdl);
    game->display->window().PumpEvents(false);
    game->saves.Sync();
}

}  // namespace

/// Milliseconds the last frame's game step and draw calls took, for the page's frame budget (16.7 ms at 60 Hz).
extern "C" EMSCRIPTEN_KEEPALIVE double bowbounce_frame_work_ms() { return game ? game->frameWorkMs : 0.0; }

int main() {
    game = new WebGame();
    try {
        game->data = GameData::Load(BOWBOUNCE_DATA_DIR);  // packed into the page at /data (cmake/Web.cmake)
    } catch (const std::exception& e) {
        page::ReportFailure(e.what());
        return 1;
    }
    game->saves.Restore();

    std::string error;
    const glm::ivec2 css = engine::web::PortraitCanvasSize();
    game->display = Display::Open(css.x, css.y, false, error);
    if (!game->display) {
        page::ReportFailure(error);
        return 1;
    }
    try {
        game->session = std::make_unique<GameSession>(game->data, SessionConfig{kSaveDir, 1});
    } catch (const std::exception& e) {
        page::ReportFailure(e.what());
        return 1;
    }
    game->display->window().SetLifecycleCallbacks({[](bool paused) { game->session->Pause(paused); },
                                                   [](bool focused) { game->session->Focus(focused); },
                                                   [] {
                                                       game->session->Quit();
                                                       game->quit = true;
                                                   }});
    engine::web::ListenToPage(OnPageEvent);
    page::Expose(*game->session);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
