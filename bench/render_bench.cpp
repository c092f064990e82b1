// A drawn battle frame on the offscreen driver: 15 archers a side with a volley in the air. Reports the median
// time of a whole frame (game, physics and drawing), the draw calls and triangles of a frame, and the time from
// the start of the program to its first interactive frame with its steps (window and GL context, data, sounds,
// scene, first frame, first draw; the rest of the total is the program's own loading before main). In the same
// run, on the same context, it times an empty frame (clear and present, nothing drawn) and reports the ratio of
// the two, `frame_per_empty`: what the battle costs the GPU driver and the game beyond the bare swap, comparable
// across machines where the times are not.
//
//   SDL_VIDEODRIVER=offscreen build/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Display.h"
#include "app/Gestures.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "content/Sounds.h"
#include "content/SaveFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace {

const auto programStart = std::chrono::steady_clock::now();

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Runs `frame` `count` times and returns the median of their wall-clock times, in seconds.
template <class F>
double MedianSeconds(int count, F&& frame) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + count / 2, times.end());
    return times[static_cast<std::size_t>(count / 2)];
}

void BM_DrawnBattleFrame(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    // Start-up as the game does it: the clips synthesize meanwhile, the first frame does not wait for sound.
    Sounds::StartEarly();
    StartupTimes startup;
    auto step = std::chrono::steady_clock::now();
    std::string error;
    DisplayOptions options;
    options.allowOffscreen = true;
    options.lateAudio = true;
    auto display = Display::Open(options, error);
    startup.window = MillisecondsSince(step);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    step = std::chrono::steady_clock::now();
    GameData data = GameData::Load(GameData::DefaultDir());
    startup.data = MillisecondsSince(step);
    const auto saveDir = std::filesystem::temp_directory_path() / ("bowbounce-render-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    {
        engine::KeyValueStore store = SaveFile::Open(saveDir);
        store.SetInt("CurrentLevel", data.levelCount() - 1);
        store.SetInt("TrampolineAmount", 15);
        store.SetInt("PlayerRank0", 0);
        store.SetInt("PlayerRank2", 15);
        store.SetInt("Tutorial", 1);
        store.Save();
    }
    auto session = std::make_unique<GameSession>(data, SessionConfig{saveDir, 1});
    auto frame = [&] {
        session->Frame(1.0f / 60.0f);
        display->window().PumpEvents(false);
        display->Draw(session->scene());
        display->Present();
    };
    session->Frame(1.0f / 60.0f);
    step = std::chrono::steady_clock::now();
    display->window().PumpEvents(false);
    display->Draw(session->scene());
    display->Present();
    startup.firstDraw = MillisecondsSince(step);
    // Only the first run of the benchmark starts with the program; later repetitions report that same figure.
    static const double startupMs = MillisecondsSince(programStart);
    static const StartupTimes firstStartup = [&] {
        StartupTimes t = startup;
        t.sounds = session->startupTimes().sounds;
        t.scene = session->startupTimes().scene;
        t.firstFrame = session->startupTimes().firstFrame;
        return t;
    }();
    Gestures gestures(*session, frame);
    std::string why;
    gestures.Tap("StartButton", why);
    gestures.Frames(8 * 60 + 30);
    gestures.Swipe(180, 180);
    gestures.Frames(20);
    for (auto _ : state) frame();
    // The renderer is reached through the display; its counters describe the last frame drawn.
    state.counters["draw_calls"] = display->Stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(display->Stats().triangles);
    state.counters["startup_ms"] = startupMs;
    state.counters["startup_window_ms"] = firstStartup.window;
    state.counters["startup_data_ms"] = firstStartup.data;
    state.counters["startup_sounds_ms"] = firstStartup.sounds;
    state.counters["startup_scene_ms"] = firstStartup.scene;
    state.counters["startup_first_frame_ms"] = firstStartup.firstFrame;
    state.counters["startup_first_draw_ms"] = firstStartup.firstDraw;
    // The battle frame against an empty one on the same context, both as medians taken right here and each waiting
    // for the GL to finish (a driver that queues work would otherwise time only the queueing): a scene with
    // nothing in it is drawn as a bare clear, then presented.
    const double battleFrame = MedianSeconds(60, [&] {
        frame();
        glFinish();
    });
    {
        engine::Scene empty;
        const double emptyFrame = MedianSeconds(60, [&] {
            display->window().PumpEvents(false);
            display->Draw(empty);
            display->Present();
            glFinish();
        });
        state.counters["battle_frame_ms"] = battleFrame * 1e3;
        state.counters["empty_frame_ms"] = emptyFrame * 1e3;
        state.counters["frame_per_empty"] = emptyFrame > 0.0 ? battleFrame / emptyFrame : 0.0;
    }
    session.reset();
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_DrawnBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
