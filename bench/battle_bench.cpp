// Headless battle frames on the last level of the list: 15 archers a side, volleys, hits and falling ragdolls.
//
//   BM_BattleFrame  every frame of a running battle (most of them waiting for the next volley);
//   BM_VolleyFrame  the frames of a player volley, from the release to the first contact of its last arrow.
//
// Both report the time of a frame (game logic and physics), the heap allocations per frame once the battle runs,
// and, measured in the same frames of the same run, the time Bullet's own step of the world took
// (`bullet_step_us`, per frame) and the ratio of the two (`frame_per_step`): what the game adds on top of the
// physics, a figure that compares across machines where the times do not.
//
//   build/battle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Gestures.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "content/screens/ScreenObjects.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Pointer.h"
#include "content/SaveFile.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/Arrow.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFullPull = 180.0f;       // pixels of pull-back for a full-strength volley
constexpr int kLongestWaitFrames = 3600;  // a turn that does not come within a minute ends the battle
constexpr int kLongestVolleyFrames = 900; // arrows land within 12 s of flight at the latest

std::atomic<long> allocations{0};

/// Plays nothing and keeps no log, so a frame that starts sounds allocates nothing; it keeps time for its voices
/// as the headless game's recording backend does, so `IsPlaying` answers the game the same way.
class QuietAudioBackend : public engine::AudioBackend {
public:
    QuietAudioBackend() { voices_.reserve(256); }
    using AudioBackend::PlayOneShot;
    void PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip, float) override {
        Start({source, true, false, clip.duration()});
    }
    void Play(engine::AudioSourceId source, const engine::AudioClip& clip, bool loop) override {
        std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
        Start({source, false, loop, clip.duration()});
    }
    void Stop(engine::AudioSourceId source) override {
        std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
    }
    void StopClip(engine::AudioSourceId source) override {
        std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    }
    void SetMasterVolume(float) override {}
    bool IsPlaying(engine::AudioSourceId source) const override {
        return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
    }
    bool IsClipPlaying(engine::AudioSourceId source) const override {
        return std::any_of(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.source == source && !v.oneShot; });
    }
    void Update(float dt) override {
        for (Voice& v : voices_)
            if (!v.loop) v.remaining -= dt;
        std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= kEndSlack; });
    }

private:
    static constexpr double kEndSlack = 1.0e-5;  // as the recording backend: half a sample at 44100 Hz
    struct Voice {
        engine::AudioSourceId source = 0;
        bool oneShot = false;
        bool loop = false;
        double remaining = 0;
    };
    void Start(const Voice& v) {
        if (v.loop || v.remaining > kEndSlack) voices_.push_back(v);
    }
    std::vector<Voice> voices_;
};

/// The time of one frame and of the Bullet steps inside it, seconds.
struct FrameCost {
    double frame = 0.0;
    double bullet = 0.0;
};

/// Sums of frame costs, turned into the benchmark's counters.
struct CostTotals {
    double frame = 0.0;
    double bullet = 0.0;
    long frames = 0;
    void Add(FrameCost c) {
        frame += c.frame;
        bullet += c.bullet;
        ++frames;
    }
    void Report(benchmark::State& state, long allocationsDuring) const {
        const double n = static_cast<double>(frames > 0 ? frames : 1);
        state.counters["bullet_step_us"] = benchmark::Counter(bullet / n * 1e6);
        state.counters["frame_per_step"] = benchmark::Counter(bullet > 0.0 ? frame / bullet : 0.0);
        state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocationsDuring) / n);
    }
};

/// A battle on the last level of the list, with fifteen rank-3 archers against its 15 enemies, ready for the
/// player's first volley.
struct Battle {
    GameData data = GameData::Load(GameData::DefaultDir());
    std::filesystem::path saveDir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Gestures> gestures;

    Battle() {
        saveDir = std::filesystem::temp_directory_path() / ("bowbounce-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        {
            engine::KeyValueStore store = SaveFile::Open(saveDir);
            store.SetInt("CurrentLevel", data.levelCount() - 1);
            store.SetInt("TrampolineAmount", 15);
            store.SetInt("PlayerRank0", 15);
            store.SetInt("PlayerRank2", 0);
            store.SetInt("Tutorial", 1);
            store.Save();
        }
        engine::Screen::SetSize(1080, 1920);
        engine::Audio::SetBackend(std::make_unique<QuietAudioBackend>());
        session = std::make_unique<GameSession>(data, SessionConfig{saveDir, 1});
        gestures = std::make_unique<Gestures>(*session, [this] { session->Frame(kFrame); });
        gestures->Frames(2);
        std::string why;
        gestures->Tap("StartButton", why);
    }
    ~Battle() {
        gestures.reset();
        session.reset();
        std::filesystem::remove_all(saveDir);
    }

    const engine::PhysicsWorld* world() const { return engine::PhysicsWorld::Find(session->scene()); }
    bool YourTurn() const {
        const engine::Text* label = session->screens().TurnTextMesh;
        return label && label->text() == "Your Turn";
    }
    bool Over() const {
        const ScreenObjects& s = session->screens();
        return (s.WinPanel && s.WinPanel->activeInHierarchy()) || (s.LosePanel && s.LosePanel->activeInHierarchy());
    }
    /// Runs frames until the named button shows, then taps it; false when it never shows.
    bool TapWhenShown(const std::string& name) {
        for (int i = 0; i < 600; ++i) {
            const engine::Button* b = session->screens().ButtonNamed(name);
            if (b && b->gameObject().activeInHierarchy()) {
                std::string why;
                return gestures->Tap(name, why);
            }
            gestures->Frames(1);
        }
        return false;
    }
    /// After the end of a battle: the same level again, with the army as it was saved and the pools as they grew.
    bool Replay() { return TapWhenShown("ContinueButton") && TapWhenShown("StartButton"); }
    /// Runs frames until the player may shoot; false when the battle ended or the turn never came.
    bool WaitForTurn() {
        for (int i = 0; i < kLongestWaitFrames; ++i) {
            if (Over()) return false;
            if (YourTurn()) return true;
            gestures->Frames(1);
        }
        return false;
    }
};

/// One frame of the session, timed, with the Bullet steps it ran. Its own function, so a profiler can count
/// exactly these frames (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] FrameCost TimedFrame(GameSession& session, const engine::PhysicsWorld* world) {
    const double bulletBefore = world ? world->bulletStepSeconds() : 0.0;
    const auto start = std::chrono::steady_clock::now();
    session.Frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    const double bulletAfter = world ? world->bulletStepSeconds() : 0.0;
    return {std::chrono::duration<double>(end - start).count(), bulletAfter - bulletBefore};
}

/// The player's arrows of the volley in flight: taken from the pool for this volley and not yet in contact.
class Volley {
public:
    /// Pulls back for a full-strength volley up to the frame before the release; the arrows are on the bows.
    void Aim(Battle& battle) {
        const glm::vec2 from(0.6f * static_cast<float>(engine::Screen::width()),
                             0.4f * static_cast<float>(engine::Screen::height()));
        releaseAt_ = from - glm::vec2(kFullPull, kFullPull);
        battle.gestures->PointerFrame(true, from);
        for (int i = 1; i <= 10; ++i) battle.gestures->PointerFrame(true, from + (releaseAt_ - from) * (static_cast<float>(i) / 10.0f));
        battle.session->scene().FindObjectsOfType<Arrow>(arrows_);
        frames_ = 0;
    }
    /// Runs the release frame (first) or the next frame of the flight, timed.
    FrameCost Frame(Battle& battle) {
        if (frames_ == 0)
            engine::Pointer::Feed(false, releaseAt_);
        else
            engine::Pointer::Hold();
        ++frames_;
        return TimedFrame(*battle.session, battle.world());
    }
    /// True while an arrow of the volley has not touched anything yet.
    bool InFlight() const {
        if (frames_ == 0) return true;
        if (frames_ >= kLongestVolleyFrames) return false;
        for (const Arrow* a : arrows_)
            if (a->isLive() && a->gameObject().CompareTag("PlayerArrow") && !a->ArrowCollided()) return true;
        return false;
    }
    /// Plays a whole volley untimed.
    void Play(Battle& battle) {
        Aim(battle);
        while (InFlight()) Frame(battle);
    }

private:
    std::vector<Arrow*> arrows_;
    glm::vec2 releaseAt_{0.0f};
    int frames_ = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    Battle battle;
    // Warm up through two exchanges of volleys: the arrow pool grows and the event buffers reach their size.
    battle.gestures->Frames(8 * 60);
    battle.gestures->Swipe(kFullPull, kFullPull);
    battle.gestures->Frames(630);
    battle.gestures->Swipe(kFullPull, kFullPull);
    battle.gestures->Frames(60);
    CostTotals totals;
    long allocationsDuring = 0;
    bool volleyOut = true;  // the label still says "Your Turn" until the volley lands
    for (auto _ : state) {
        // Keep the battle going, untimed: a new volley whenever the player's turn comes round, the same level
        // again when it ends.
        if (!battle.YourTurn()) volleyOut = false;
        if (battle.Over()) {
            battle.Replay();
        } else if (battle.YourTurn() && !volleyOut) {
            battle.gestures->Swipe(kFullPull, kFullPull);
            volleyOut = true;
        }
        engine::Audio::TakeStartedClips();  // the state dump's list of started sounds: emptied untimed
        const long before = allocations.load();
        const FrameCost cost = TimedFrame(*battle.session, battle.world());
        allocationsDuring += allocations.load() - before;
        state.SetIterationTime(cost.frame);
        totals.Add(cost);
    }
    totals.Report(state, allocationsDuring);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->UseManualTime();

void BM_VolleyFrame(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    auto battle = std::make_unique<Battle>();
    Volley volley;
    // Every battle opens with an untimed volley: it fills the arrow pool, so the timed ones reuse its arrows.
    // A battle lost or won is played again from the start, keeping the session (and its pools).
    const auto nextVolley = [&] {
        for (;;) {
            if (battle->WaitForTurn()) {
                volley.Aim(*battle);
                return;
            }
            if (battle->Replay()) continue;
            battle.reset();  // one session at a time: a new one builds into the newest scene
            battle = std::make_unique<Battle>();
            if (battle->WaitForTurn()) volley.Play(*battle);
        }
    };
    if (battle->WaitForTurn()) volley.Play(*battle);
    nextVolley();
    CostTotals totals;
    long volleys = 1;
    long allocationsDuring = 0;
    for (auto _ : state) {
        if (!volley.InFlight()) {
            nextVolley();
            ++volleys;
        }
        engine::Audio::TakeStartedClips();  // the state dump's list of started sounds: emptied untimed
        const long before = allocations.load();
        const FrameCost cost = volley.Frame(*battle);
        allocationsDuring += allocations.load() - before;
        state.SetIterationTime(cost.frame);
        totals.Add(cost);
    }
    totals.Report(state, allocationsDuring);
    state.counters["volleys"] = benchmark::Counter(static_cast<double>(volleys));
}
BENCHMARK(BM_VolleyFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseManualTime();

}  // namespace

// Counting every heap allocation of the process; the benchmarks read the difference over their frames.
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
