// A warm frame allocates nothing (design.md §7). This file also holds engine_tests' one replacement of the global
// operator new/delete, behind enginetest::AllocationScope (AllocationCounter.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/scene/AllocationCounter.h"
#include "engine/scene/Event.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace {

// Constant-initialised thread-locals: safe from operator new at any time, static initialisation included.
thread_local bool tCounting = false;
thread_local std::int64_t tAllocations = 0;

void* Allocate(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (tCounting) ++tAllocations;
    const auto align = static_cast<std::size_t>(alignment);
    std::size_t rounded = (size + align - 1) / align * align;  // aligned_alloc wants a multiple of the alignment
    if (rounded == 0) rounded = align;
    for (;;) {
        if (void* p = std::aligned_alloc(align, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace enginetest {
AllocationScope::AllocationScope() : start_(tAllocations), wasCounting_(tCounting) { tCounting = true; }
AllocationScope::~AllocationScope() { tCounting = wasCounting_; }
std::int64_t AllocationScope::Count() const { return tAllocations - start_; }
}  // namespace enginetest

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine;

struct Spinner : Component {
    static inline Event<float> OnSpin{"OnSpin"};
    float total = 0;
    void OnEnable() override { OnSpin.Add(this, &Spinner::Handle); }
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
    GameObject* pooled = nullptr;
    void Update() override { pooled->SetActive(!pooled->activeSelf()); }
};

struct Sleeper : Component {
    int ticks = 0;
    Routine Long() { co_await WaitForSeconds(1000.0f); }
    Routine Ticking() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Routine Periodic() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++ticks;
        }
    }
};

TEST(NoAllocation, WarmFramesWithUpdatesRoutinesSystemsAndPoolTogglingAllocateNothing) {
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
    scene.CreateGameObject("toggler").AddComponent<PoolToggler>().pooled = &pooled;
    Sleeper& sleeper = scene.CreateGameObject("sleeper").AddComponent<Sleeper>();
    sleeper.StartRoutine(sleeper.Long());
    sleeper.StartRoutine(sleeper.Ticking());
    sleeper.StartRoutine(sleeper.Periodic());

    for (int i = 0; i < 10; ++i) scene.Step(1.0f / 60.0f);  // warm: Start has run, buffers have grown

    std::int64_t allocations = 0;
    {
        enginetest::AllocationScope scope;
        for (int i = 0; i < 100; ++i) scene.Step(1.0f / 60.0f);
        allocations = scope.Count();
    }
    Log::SetDebugEnabled(debugWas);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(sleeper.routineCount(), 3);
    EXPECT_GE(sleeper.ticks, 110);
}

TEST(NoAllocation, CounterSeesAnAllocation) {
    std::int64_t n = 0;
    {
        enginetest::AllocationScope scope;
        auto* p = new int(3);
        delete p;
        n = scope.Count();
    }
    EXPECT_EQ(n, 1) << "the counting itself works, so the test above can fail";
}

}  // namespace
