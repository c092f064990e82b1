// A warm frame allocates nothing: the frame budget allows no heap allocation once a battle runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"
#include "engine/scene/Event.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// OnSpin is static, so all 51 spinners in the first test share one listener list. With every
// spinner enabled, each of the 51 raises in LateUpdate reaches 51 handlers, 51 × 51 = 2601 calls
// in a frame.
struct Spinner : Component {
    static inline Event<float> OnSpin{"OnSpin"};
    float total = 0;
    void OnEnable() override { OnSpin.Add(this, &Spinner::Handle); }
    // Must name the same object and method as the Add in OnEnable; the static event outlives the
    // component and would otherwise keep a listener that is gone.
    void OnDisable() override { OnSpin.Remove(this, &Spinner::Handle); }
    void Handle(float v) { total += v; }
    void Update() override {
        transform().SetLocalEulerAngles(transform().localEulerAngles() + glm::vec3(0, 1, 0));
        total += transform().position().x + transform().forward().z;
        Log::Debug("spin {}", total);  // switched off: must cost nothing
    }
    void LateUpdate() override { OnSpin.Raise(Time::deltaTime()); }
};

// Borrows and returns a pooled object every frame, as the game's pools do.
struct PoolToggler : Component {
    // Has to be set before the first frame, since Update uses it without a null check.
    GameObject* pooled = nullptr;
    void Update() override { pooled->SetActive(!pooled->activeSelf()); }
};

struct Sleeper : Component {
    int ticks = 0;
    // Stays suspended for the whole test: 110 frames of 1/60 s come to about 1.8 s of the 1000 s
    // wait, so it is still one of the three routines counted at the end.
    Routine Long() { co_await WaitForSeconds(1000.0f); }
    Routine Ticking() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    // Starts a new timed wait every 0.1 s inside one coroutine, so timers fall due and are set
    // again within the measured frames.
    Routine Periodic() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++ticks;
        }
    }
};

TEST(NoAllocationTest, WarmFramesWithUpdatesRoutinesSystemsAndPoolTogglingAllocateNothing) {
    // The debug switch is shared by the whole process, so its old value is put back before the
    // expectations.
    const bool debugWas = Log::DebugEnabled();
    Log::SetDebugEnabled(false);
    Scene scene;
    float physicsTime = 0;
    scene.AddSystem(FramePhase::Physics, [&](float dt) { physicsTime += dt; });
    scene.AddSystem(FramePhase::Tweens, [&](float dt) { physicsTime -= dt; });
    GameObject& parent = scene.CreateGameObject("parent");
    for (int i = 0; i < 50; ++i) {
        GameObject& g = scene.CreateGameObject("spinner", &parent.transform());
        g.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        g.AddComponent<Spinner>();
    }
    GameObject& pooled = scene.CreateGameObject("pooled");
    pooled.AddComponent<Spinner>();
    // The toggler flips the pooled spinner once a frame, which makes 50 activations and 50
    // deactivations in the 100 measured frames, each adding or removing a listener.
    scene.CreateGameObject("toggler").AddComponent<PoolToggler>().pooled = &pooled;
    Sleeper& sleeper = scene.CreateGameObject("sleeper").AddComponent<Sleeper>();
    sleeper.StartRoutine(sleeper.Long());
    sleeper.StartRoutine(sleeper.Ticking());
    sleeper.StartRoutine(sleeper.Periodic());

    for (int i = 0; i < 10; ++i) scene.Step(1.0f / 60.0f);  // warm: Start has run, buffers have grown

    std::int64_t allocations = 0;
    {
        // Opened after the warm-up and read before the block ends, so neither the scene's setup
        // nor the expectations below are counted.
        test::AllocationScope scope;
        for (int i = 0; i < 100; ++i) scene.Step(1.0f / 60.0f);
        allocations = scope.Count();
    }
    Log::SetDebugEnabled(debugWas);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(sleeper.routineCount(), 3);
    // Ticking adds one per frame, 10 warm and 100 measured, which makes 110. Periodic adds its own
    // ticks on top, hence a lower bound and not an exact count.
    EXPECT_GE(sleeper.ticks, 110);
}

TEST(NoAllocationTest, CounterSeesAnAllocation) {
    std::int64_t n = 0;
    {
        test::AllocationScope scope;
        void* p = ::operator new(sizeof(int));  // called by name: the compiler may not drop it
        ::operator delete(p);
        n = scope.Count();
    }
    EXPECT_EQ(n, 1) << "the counting itself works, so the test above can fail";
}

}  // namespace
