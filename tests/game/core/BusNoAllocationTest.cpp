// The frame budget: a warm raise never touches the heap, whatever the payload, nesting or failure.
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"

namespace {

/// A listener whose handlers count and never allocate.
struct Counter : engine::Tracked {
    int calls = 0;
    glm::vec3 last{0.0f};
    bool nest = false;
    bool fail = false;
    void Aim() {
        ++calls;
        if (nest) BusSystem::CallCameraReady();
    }
    void Ready() {
        ++calls;
        if (fail) throw std::runtime_error("ready failed");
    }
    void Shoot(glm::vec3 v) {
        ++calls;
        last = v;
    }
};

class BusNoAllocationTest : public test::BusCleanTest {};

TEST_F(BusNoAllocationTest, CounterSeesAnAllocation_CatchesACounterThatCountsNothing) {
    std::int64_t counted = 0;
    {
        test::AllocationScope scope;
        void* p = ::operator new(16);  // a call, not a new-expression, so the compiler cannot elide it
        ::operator delete(p);
        counted = scope.Count();
    }
    EXPECT_EQ(counted, 1);
}

TEST_F(BusNoAllocationTest, WarmRaisesDoNotAllocate_CatchesAPerRaiseCopyOfTheListenerList) {
    Counter a, b, c;
    BusSystem::OnPlayersTakeAim.Add(&a, &Counter::Aim);
    BusSystem::OnPlayersTakeAim.Add(&b, &Counter::Aim);
    BusSystem::OnCameraReady.Add(&c, &Counter::Ready);
    BusSystem::OnPlayersTakeShoot.Add(&a, &Counter::Shoot);
    BusSystem::OnPlayersTakeShoot.Add(&b, &Counter::Shoot);
    a.nest = true;  // a raises OnCameraReady inside OnPlayersTakeAim: a nested raise
    // Warm up: the first raise at each depth sizes its snapshot buffer.
    BusSystem::CallPlayersTakeAim();
    BusSystem::CallPlayersTakeShoot(glm::vec3(1.0f, 2.0f, 0.0f));

    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 100; ++i) {
            BusSystem::CallPlayersTakeAim();
            BusSystem::CallPlayersTakeShoot(glm::vec3(3.0f, 4.0f, 0.0f));
            BusSystem::CallLevelDone(true);  // no listener
        }
        allocations = scope.Count();
    }

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(a.calls, 202);  // 101 aims and 101 shots
    EXPECT_EQ(c.calls, 101);
    EXPECT_EQ(b.last, glm::vec3(3.0f, 4.0f, 0.0f));
    BusSystem::OnPlayersTakeAim.Remove(&a, &Counter::Aim);
    BusSystem::OnPlayersTakeAim.Remove(&b, &Counter::Aim);
    BusSystem::OnCameraReady.Remove(&c, &Counter::Ready);
    BusSystem::OnPlayersTakeShoot.Remove(&a, &Counter::Shoot);
    BusSystem::OnPlayersTakeShoot.Remove(&b, &Counter::Shoot);
}

TEST_F(BusNoAllocationTest, RaiseAfterAFailedNestedRaiseDoesNotAllocate_CatchesANestingDepthNotRestoredByTheError) {
    Counter aim, ready;
    BusSystem::OnPlayersTakeAim.Add(&aim, &Counter::Aim);
    BusSystem::OnCameraReady.Add(&ready, &Counter::Ready);
    aim.nest = true;
    BusSystem::CallPlayersTakeAim();  // warm: depths 0 and 1

    // If an error left the depth counter raised, every later raise would open a fresh snapshot buffer.
    ready.fail = true;
    for (int i = 0; i < 3; ++i) EXPECT_THROW(BusSystem::CallPlayersTakeAim(), std::runtime_error);
    ready.fail = false;

    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 10; ++i) BusSystem::CallPlayersTakeAim();
        allocations = scope.Count();
    }

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(ready.calls, 1 + 3 + 10);
    BusSystem::OnPlayersTakeAim.Remove(&aim, &Counter::Aim);
    BusSystem::OnCameraReady.Remove(&ready, &Counter::Ready);
}

}  // namespace
