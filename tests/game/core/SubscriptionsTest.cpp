// A subscription set: it releases exactly what it added, in the order the hand-written removals did, without
// touching the heap once warm (pooled arrows and archers fill and release theirs every battle).
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Subscriptions.h"
#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

struct Listener : engine::Tracked {
    Listener(std::vector<std::string>& into, std::string called) : log(&into), name(std::move(called)) {}
    std::vector<std::string>* log;
    std::string name;
    void Start() { log->push_back(name + ":start"); }
    void Done(bool won) { log->push_back(name + (won ? ":won" : ":lost")); }
    void Shoot(glm::vec3) { log->push_back(name + ":shoot"); }
};

class SubscriptionsTest : public test::BusCleanTest {};

TEST_F(SubscriptionsTest, ReleaseRemovesOnlyItsOwnEntriesAndKeepsTheOthersInOrder) {
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    BusSystem::OnNewLevelStart.Add(&b, &Listener::Start);  // by hand, before the set
    engine::Subscriptions set;
    set.Add(BusSystem::OnNewLevelStart, &a, &Listener::Start);
    set.Add(BusSystem::OnLevelDone, &a, &Listener::Done);
    BusSystem::OnNewLevelStart.Add(&a, &Listener::Start);  // the same pair once more, by hand, after the set's
    EXPECT_EQ(set.Count(), 2);

    set.Release();
    BusSystem::CallNewLevelStart();
    BusSystem::CallLevelDone(true);

    EXPECT_EQ(set.Count(), 0);
    // Like a Remove, the release takes the last equal pair: the hand-added one after it goes, the set's stays.
    EXPECT_EQ(log, (std::vector<std::string>{"b:start", "a:start"}));
    BusSystem::OnNewLevelStart.Remove(&a, &Listener::Start);
    BusSystem::OnNewLevelStart.Remove(&b, &Listener::Start);
}

TEST_F(SubscriptionsTest, DestroyingTheSetLeavesTheBusClean) {
    std::vector<std::string> log;
    Listener a(log, "a");
    {
        engine::Subscriptions set;
        set.Add(BusSystem::OnPlayersTakeShoot, &a, &Listener::Shoot);
        set.Add(BusSystem::OnLevelDone, &a, &Listener::Done);
        EXPECT_EQ(test::BusListenersLeft(), "OnLevelDone=1 OnPlayersTakeShoot=1");
    }
    EXPECT_EQ(test::BusListenersLeft(), "");
}

TEST_F(SubscriptionsTest, FillingAndReleasingAgainDoesNotAllocateOnceWarm) {
    std::vector<std::string> log;
    log.reserve(16);
    Listener a(log, "a");
    engine::Subscriptions set;
    auto fill = [&] {
        set.Add(BusSystem::OnNewLevelStart, &a, &Listener::Start);
        set.Add(BusSystem::OnLevelDone, &a, &Listener::Done);
        set.Add(BusSystem::OnPlayersTakeShoot, &a, &Listener::Shoot);
    };
    fill();  // warm: the set's and the events' vectors grow to size
    set.Release();

    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 50; ++i) {
            fill();
            set.Release();
        }
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
