// A drawn battle frame on the offscreen driver: 15 archers a side with a volley in the air. Reports the median
// time of a whole frame (game, physics and drawing), the draw calls and triangles of a frame, and the time from
// the start of the program to its first interactive frame (data, sounds, scene, first draw).
//
//   SDL_VIDEODRIVER=offscreen build/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Display.h"
#include "app/Gestures.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "content/SaveFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

const auto programStart = std::chrono::steady_clock::now();

void BM_DrawnBattleFrame(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    std::string error;
    auto display = Display::Open(540, 960, /*allowOffscreen=*/true, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameData data = GameData::Load(GameData::DefaultDir());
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
    frame();
    // Only the first run of the benchmark starts with the program; later repetitions report that same figure.
    static const double startupMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
    Gestures gestures(*session, frame);
    std::string why;
    gestures.Tap("StartButton", why);
    gestures.Frames(8 * 60 + 30);
    gestures.Swipe(180, 180);
    gestures.Frames(20);
    for (auto _ : state) frame();
    // The renderer is reached through the display; its counters describe the last frame drawn.
    state.counters["draw_calls"] = display->Stats().drawCalls;
    state.counters["triangles"] = display->Stats().triangles;
    state.counters["startup_ms"] = startupMs;
    session.reset();
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_DrawnBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
