// A full battle frame, headless: 15 archers a side, a volley in flight, hits and falling ragdolls.
// Reports the time per frame (game logic and physics) and the heap allocations per frame once the battle runs.
//
//   build/battle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "app/Gestures.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "content/SaveFile.h"
#include "engine/input/Screen.h"
#include "engine/scene/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

std::atomic<long> allocations{0};

struct Battle {
    GameData data = GameData::Load(GameData::DefaultDir());
    std::filesystem::path saveDir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Gestures> gestures;

    Battle() {
        saveDir = std::filesystem::temp_directory_path() / ("bowbounce-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        {
            // The last level of the list fields 15 enemies; fifteen rank-3 archers stand against them.
            engine::KeyValueStore store = SaveFile::Open(saveDir);
            store.SetInt("CurrentLevel", data.levelCount() - 1);
            store.SetInt("TrampolineAmount", 15);
            store.SetInt("PlayerRank0", 0);
            store.SetInt("PlayerRank2", 15);
            store.SetInt("Tutorial", 1);
            store.Save();
        }
        engine::Screen::SetSize(1080, 1920);
        session = std::make_unique<GameSession>(data, SessionConfig{saveDir, 1});
        gestures = std::make_unique<Gestures>(*session, [this] { session->Frame(1.0f / 60.0f); });
        gestures->Frames(2);
        std::string why;
        gestures->Tap("StartButton", why);
        gestures->Frames(8 * 60);      // the camera introduction
        gestures->Swipe(180, 180);     // a full-strength volley
        gestures->Frames(30);          // arrows in the air
    }
    ~Battle() {
        gestures.reset();
        session.reset();
        std::filesystem::remove_all(saveDir);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    Battle battle;
    // Warm up through a whole exchange of volleys: the arrow pool grows and the event buffers reach their size.
    battle.gestures->Frames(600);
    battle.gestures->Swipe(180, 180);
    battle.gestures->Frames(60);
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        battle.session->Frame(1.0f / 60.0f);
        ++frames;
        // Keep the battle going: a new volley whenever the player's turn comes round.
        if (frames % 600 == 0) battle.gestures->Swipe(180, 180);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

// Counting every heap allocation of the process; the benchmark reads the difference over its frames.
static void* CountedAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
