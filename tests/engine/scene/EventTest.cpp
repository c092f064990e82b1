// The engine's event: who is called, in what order, how often, and what a raise sees when listeners come, go,
// throw or die while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Lifetime.h"

namespace {

using Calls = std::vector<std::string>;

/// A listener that writes its name (and the payload, when there is one) to a shared log, and runs an optional
/// action after that: the action is how a test adds, removes, raises, throws or destroys from inside a raise.
struct Listener : engine::Tracked {
    Listener(std::string ownName, Calls& log) : name(std::move(ownName)), calls(log) {}
    void Plain() {
        calls.push_back(name);
        if (action) action();
    }
    void Other() { calls.push_back(name + ".Other"); }
    void Number(int n) { calls.push_back(name + ":" + std::to_string(n)); }

    std::string name;
    Calls& calls;
    std::function<void()> action;
};

/// An owner of a class derived from the handler's, as a component subscribing its base's handler is.
struct DerivedListener : Listener {
    using Listener::Listener;
};

/// An owner that is not Tracked: the event cannot see it die, so it is always called.
struct Untracked {
    void Plain() { calls->push_back("untracked"); }
    Calls* calls = nullptr;
};

class EventTest : public ::testing::Test {
protected:
    Calls calls;
    engine::Event<> plain{"Plain"};
    engine::Event<int> number{"Number"};
    Listener a{"a", calls};
    Listener b{"b", calls};
    Listener c{"c", calls};

    Calls Raised() {
        calls.clear();
        plain.Raise();
        return calls;
    }
};

TEST_F(EventTest, ListenersRunInTheOrderTheyWereAddedAndGetThePayload) {
    number.Add(&b, &Listener::Number);
    number.Add(&a, &Listener::Number);
    number.Add(&c, &Listener::Number);
    number.Raise(7);
    EXPECT_EQ(calls, (Calls{"b:7", "a:7", "c:7"}));
    calls.clear();
    engine::Event<> empty{"Empty"};
    empty.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, APairAddedTwiceRunsTwiceAndEachRemoveTakesOneAway) {
    plain.Add(&a, &Listener::Plain);
    plain.Add(&a, &Listener::Plain);
    EXPECT_EQ(plain.ListenerCount(), 2);
    EXPECT_EQ(Raised(), (Calls{"a", "a"}));
    plain.Remove(&a, &Listener::Plain);
    EXPECT_EQ(Raised(), (Calls{"a"}));
    plain.Remove(&a, &Listener::Plain);
    EXPECT_EQ(Raised(), Calls{});
    plain.Remove(&a, &Listener::Plain);  // one more than was added: nothing happens
    EXPECT_EQ(plain.ListenerCount(), 0);
}

TEST_F(EventTest, RemoveDropsTheLastEqualEntryAndMatchesOwnerAndHandlerBoth) {
    plain.Add(&a, &Listener::Plain);
    plain.Add(&b, &Listener::Plain);
    plain.Add(&a, &Listener::Plain);
    plain.Add(&a, &Listener::Other);
    plain.Remove(&a, &Listener::Plain);
    EXPECT_EQ(Raised(), (Calls{"a", "b", "a.Other"})) << "the last (a, Plain) goes, not the first";

    plain.Remove(&c, &Listener::Plain);  // an owner never added
    plain.Remove(&b, &Listener::Other);  // an added owner with a handler it never added
    EXPECT_EQ(Raised(), (Calls{"a", "b", "a.Other"}));
}

TEST_F(EventTest, MoveLastPutsTheLastEqualEntryAfterEveryOtherAndLeavesTheRestInOrder) {
    plain.Add(&a, &Listener::Plain);
    plain.Add(&b, &Listener::Plain);
    plain.Add(&c, &Listener::Plain);
    plain.MoveLast(&a, &Listener::Plain);
    EXPECT_EQ(Raised(), (Calls{"b", "c", "a"}));
    EXPECT_EQ(plain.ListenerCount(), 3) << "moved, not added";

    plain.MoveLast(&b, &Listener::Other);  // a handler b never added: nothing moves
    EXPECT_EQ(Raised(), (Calls{"b", "c", "a"}));
    plain.Remove(&a, &Listener::Plain);
    EXPECT_EQ(Raised(), (Calls{"b", "c"})) << "the moved entry is removed like any other";
}

TEST_F(EventTest, AnOwnerOfADerivedClassIsCalledAndRemovedThroughTheBaseHandler) {
    DerivedListener derived{"derived", calls};
    plain.Add(&derived, &Listener::Plain);
    EXPECT_EQ(Raised(), (Calls{"derived"}));
    plain.Remove(&derived, &Listener::Plain);
    EXPECT_EQ(plain.ListenerCount(), 0);
}

TEST_F(EventTest, ARaiseCallsTheListenersAsTheyWereWhenItStarted) {
    plain.Add(&a, &Listener::Plain);
    plain.Add(&b, &Listener::Plain);
    a.action = [&] {
        plain.Add(&c, &Listener::Plain);
        plain.Remove(&b, &Listener::Plain);
    };
    EXPECT_EQ(Raised(), (Calls{"a", "b"})) << "b was removed and c added during the raise: neither shows in it";
    a.action = nullptr;
    EXPECT_EQ(Raised(), (Calls{"a", "c"}));
}

TEST_F(EventTest, ANestedRaiseOfTheSameEventRunsInsideAndKeepsTheOuterSnapshot) {
    plain.Add(&a, &Listener::Plain);
    plain.Add(&b, &Listener::Plain);
    int depth = 0;
    a.action = [&] {
        if (depth++ > 0) return;
        plain.Add(&c, &Listener::Plain);  // seen by the inner raise only
        plain.Raise();
    };
    EXPECT_EQ(Raised(), (Calls{"a", "a", "b", "c", "b"}));
}

TEST_F(EventTest, AThrowingListenerEndsTheRaiseAndTheErrorReachesTheRaiser) {
    plain.Add(&a, &Listener::Plain);
    plain.Add(&b, &Listener::Plain);
    plain.Add(&c, &Listener::Plain);
    b.action = [] { throw std::runtime_error("b failed"); };
    EXPECT_THROW(plain.Raise(), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"a", "b"})) << "c runs after the failing listener and must not be called";

    // Thrown from a nested raise, the error ends both, and the event still works afterwards at every depth.
    b.action = nullptr;
    int depth = 0;
    a.action = [&] {
        if (depth++ == 0)
            plain.Raise();
        else
            throw std::runtime_error("inner failed");
    };
    calls.clear();
    EXPECT_THROW(plain.Raise(), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"a", "a"}));
    a.action = nullptr;
    EXPECT_EQ(Raised(), (Calls{"a", "b", "c"}));
    EXPECT_EQ(plain.ListenerCount(), 3);
}

TEST_F(EventTest, AnOwnerDestroyedDuringARaiseIsSkippedAndAnUntrackedOneIsStillCalled) {
    auto doomed = std::make_unique<Listener>("doomed", calls);
    Untracked untracked{&calls};
    plain.Add(&a, &Listener::Plain);
    plain.Add(doomed.get(), &Listener::Plain);
    plain.Add(&untracked, &Untracked::Plain);
    a.action = [&] { doomed.reset(); };  // the owner dies without leaving the list
    EXPECT_EQ(Raised(), (Calls{"a", "untracked"}));
    a.action = nullptr;
    EXPECT_EQ(Raised(), (Calls{"a", "untracked"})) << "a dead owner stays skipped in later raises";
}

}  // namespace
