// The event bus. Each test names the fault it would catch.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/BusSystem.h"
#include "game/core/BusTestSupport.h"

namespace {

using Log = std::vector<std::string>;

/// A component-like listener: it logs its name on every call and may run an action inside the handler.
struct Listener : engine::Tracked {
    // Keeps a reference to the log, so the log has to be declared before the listener and outlive
    // it.
    Listener(std::string called, Log& into) : name(std::move(called)), log(into) {}

    // Logs before running the action, so the name is recorded even if the action throws, and it
    // stands ahead of the names logged by raises nested inside the action.
    void Handle() {
        log.push_back(name);
        if (action) action();
    }
    // The handler for events with a bool payload; the suffix puts the received value in the log,
    // so one comparison checks both order and payload.
    void HandleStatus(bool status) {
        log.push_back(name + (status ? ":won" : ":lost"));
        if (action) action();
    }
    // Has the same signature as Handle, so it can be passed to Remove for the same event as a
    // method that was not added.
    void Other() { log.push_back(name + ":other"); }

    std::string name;
    Log& log;
    // Empty unless a test sets it; the handlers check it first because calling an empty
    // std::function throws.
    std::function<void()> action;
};

/// A listener that subscribes when it is made and leaves when it is destroyed, like a component enabled by
/// instantiation and disabled by destruction.
struct SelfSubscribing : Listener {
    SelfSubscribing(std::string called, Log& into) : Listener(std::move(called), into) {
        // The cast makes the owner's type match the class of &Listener::Handle. Remove in the
        // destructor passes the same pair, which is what identifies the entry.
        BusSystem::OnNewLevelLoad.Add(static_cast<Listener*>(this), &Listener::Handle);
    }
    // The destructor body runs before the Listener base is destroyed, so the handler leaves the
    // event while its owner is still whole.
    ~SelfSubscribing() override { BusSystem::OnNewLevelLoad.Remove(static_cast<Listener*>(this), &Listener::Handle); }
};

/// Records every raise the trace hook sees while it lives; the hook is off again afterwards.
class TraceRecorder {
public:
    // Starts from an empty record, since the lines are static and would otherwise still hold what
    // an earlier recorder saw.
    TraceRecorder() {
        Lines().clear();
        engine::EventTrace::SetHook(&Record);
    }
    // Clearing the hook here also covers a test that ends early through a failed ASSERT or an
    // exception.
    ~TraceRecorder() { engine::EventTrace::SetHook(nullptr); }
    // The hook is a static function with no recorder object to write to, so the lines live in a
    // function-local static. They survive the recorder; a test that reads them later has to clear
    // them itself.
    static std::vector<std::pair<std::string, std::string>>& Lines() {
        static std::vector<std::pair<std::string, std::string>> lines;
        return lines;
    }

private:
    // Copies both views into strings, because the text they point to need not outlive the call.
    static void Record(std::string_view name, std::string_view json) {
        Lines().emplace_back(std::string(name), std::string(json));
    }
};

// Makes a pointer with a chosen value and no object behind it. The trace shows such a pointer as
// "object" and the payload test compares the value, so neither needs a real camera or transform.
template <class T>
T* FakePointer(std::uintptr_t bits) {
    // Only identity matters: the bus hands pointers through and never dereferences them.
    return reinterpret_cast<T*>(bits);
}

// The events belong to BusSystem and not to a test, so a listener left on one would carry over
// into the next test. That is why the tests take their handlers off again before the local
// listeners go out of scope.
class BusSystemTest : public test::BusCleanTest {};

// --- declaration ---

TEST_F(BusSystemTest, EveryCallRaisesItsOwnEventWithItsPayloadAndTheLeakCheckWalksEachOne_CatchesAWrongOrUnwalkedEvent) {
    // Must exist before the first call. No listener is added here, so the whole test rests on the
    // trace reporting raises that nobody receives.
    TraceRecorder trace;
    BusSystem::CallNewLevelStart();
    BusSystem::CallLevelDone(true);
    BusSystem::CallNewLevelLoad();
    BusSystem::CallAddCoin(25);
    BusSystem::CallSetCoins();
    BusSystem::CallSoundChange(false);
    BusSystem::CallVibrationChange(true);
    BusSystem::CallHealthBarCameraReference(FakePointer<engine::Camera>(0x10));
    BusSystem::CallDayOrNight(SkyboxType::Night);
    BusSystem::CallPlayTrampolineAnimation();
    BusSystem::CallShakeCamera();
    BusSystem::CallCameraReady();
    BusSystem::CallCameraChange(CameraType::Arrow);
    BusSystem::CallTurnTypeChange(TurnType::Enemy);
    BusSystem::CallPlayerBowReference(FakePointer<engine::Transform>(0x20));
    // A null pointer is traced as null, where the pointers above give "object".
    BusSystem::CallCameraReference(nullptr);
    BusSystem::CallShootedModelChange(ShootedModelType::Spear);
    BusSystem::CallArrowFollowChange(FakePointer<engine::Transform>(0x30));
    BusSystem::CallArrowCollide();
    BusSystem::CallTurnOffMergeTutorial();
    BusSystem::CallTurnOffStartButton();
    BusSystem::CallTurnPlayerUI();
    BusSystem::CallBuyArcher();
    BusSystem::CallBuyTrampoline();
    BusSystem::CallReloadEnemyAmount(-3);
    BusSystem::CallPlayerAmountChange();
    BusSystem::CallPlayersTakeAim();
    // The components are exact in binary, so their text is exact too: 1.5 stays 1.5 and -2.0 is
    // written as -2.
    BusSystem::CallPlayersTakeShoot(glm::vec3(1.5f, -2.0f, 0.0f));
    BusSystem::CallPlayersRankChange();
    BusSystem::CallPlayerPositions(glm::vec3(-4.0f, 0.25f, 3.0f));
    BusSystem::CallEnemyAmountChange();
    BusSystem::CallEnemyRankChange();
    BusSystem::CallEnemysTakeAim();
    BusSystem::CallEnemysTakeShoot(glm::vec3(-7.0f, 8.5f, 0.0f));
    BusSystem::CallSoundPlay(SoundEffects::ArrowStab);
    BusSystem::CallDefaultMusicChange(DefaultMusic::War);

    // One entry for each call above, in call order. Events without a payload trace as null, and
    // enums as their quoted names. The names must also stand in the order of the bus's own list,
    // so a new event needs the same position in the calls, here and in that list.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"OnNewLevelStart", "null"},
        {"OnLevelDone", "true"},
        {"OnNewLevelLoad", "null"},
        {"OnAddCoin", "25"},
        {"OnSetCoins", "null"},
        {"OnSoundChange", "false"},
        {"OnVibrationChange", "true"},
        {"OnHealthBarCameraReference", "\"object\""},
        {"OnDayOrNight", "\"Night\""},
        {"OnPlayTrampolineAnimation", "null"},
        {"OnShakeCamera", "null"},
        {"OnCameraReady", "null"},
        {"OnCameraChange", "\"Arrow\""},
        {"OnTurnTypeChange", "\"Enemy\""},
        {"OnPlayerBowReference", "\"object\""},
        {"OnCameraReference", "null"},
        {"OnShootedModelChange", "\"Spear\""},
        {"OnArrowFollowChange", "\"object\""},
        {"OnArrowCollide", "null"},
        {"OnTurnOffMergeTutorial", "null"},
        {"OnTurnOffStartButton", "null"},
        {"OnTurnPlayerUI", "null"},
        {"OnBuyArcher", "null"},
        {"OnBuyTrampoline", "null"},
        {"OnReloadEnemyAmount", "-3"},
        {"OnPlayerAmountChange", "null"},
        {"OnPlayersTakeAim", "null"},
        {"OnPlayersTakeShoot", "[1.5,-2,0]"},
        {"OnPlayersRankChange", "null"},
        {"OnPlayerPositions", "[-4,0.25,3]"},
        {"OnEnemyAmountChange", "null"},
        {"OnEnemyRankChange", "null"},
        {"OnEnemysTakeAim", "null"},
        {"OnEnemysTakeShoot", "[-7,8.5,0]"},
        {"OnSoundPlay", "\"ArrowStab\""},
        {"OnDefaultMusicChange", "\"War\""},
    };
    EXPECT_EQ(TraceRecorder::Lines(), expected);

    // The leak check walks the bus's own list of events: every event a call raises is in it, once, so a
    // subscription to any of them that outlives its test is caught.
    std::vector<std::string> raised, walked;
    // Only the names matter from here on; payloads and listener counts are dropped.
    for (const auto& [name, payload] : expected) raised.push_back(name);
    for (const auto& [name, count] : test::BusListenerCounts()) walked.emplace_back(name);
    // Comparing whole lists catches an event that is missing from the walk, listed twice or out of
    // place.
    EXPECT_EQ(walked, raised);
}

TEST_F(BusSystemTest, ListenersReceiveThePayloadUnchanged_CatchesAPayloadLostOnTheWay) {
    // The initial values differ from what is sent below (zero, null and Shoot against a velocity,
    // 0x40 and Win), so a handler that does not run cannot pass by chance.
    struct Receiver : engine::Tracked {
        glm::vec3 velocity{0.0f};
        engine::Transform* bow = nullptr;
        SoundEffects effect = SoundEffects::Shoot;
        void Shoot(glm::vec3 v) { velocity = v; }
        void Bow(engine::Transform* t) { bow = t; }
        void Sound(SoundEffects e) { effect = e; }
    } receiver;
    BusSystem::OnPlayersTakeShoot.Add(&receiver, &Receiver::Shoot);
    BusSystem::OnPlayerBowReference.Add(&receiver, &Receiver::Bow);
    BusSystem::OnSoundPlay.Add(&receiver, &Receiver::Sound);

    BusSystem::CallPlayersTakeShoot(glm::vec3(12.5f, 9.75f, 0.0f));
    BusSystem::CallPlayerBowReference(FakePointer<engine::Transform>(0x40));
    BusSystem::CallSoundPlay(SoundEffects::Win);

    EXPECT_EQ(receiver.velocity, glm::vec3(12.5f, 9.75f, 0.0f));
    EXPECT_EQ(receiver.bow, FakePointer<engine::Transform>(0x40));
    EXPECT_EQ(receiver.effect, SoundEffects::Win);
    BusSystem::OnPlayersTakeShoot.Remove(&receiver, &Receiver::Shoot);
    BusSystem::OnPlayerBowReference.Remove(&receiver, &Receiver::Bow);
    BusSystem::OnSoundPlay.Remove(&receiver, &Receiver::Sound);
}

// --- adding and removing ---

TEST_F(BusSystemTest, RaiseWithNoListenerDoesNothing_CatchesARaiseThatFailsOnAnEmptyList) {
    // An ASSERT, because with a listener left on the event the raise below would not exercise the
    // empty list.
    ASSERT_EQ(BusSystem::OnLevelDone.ListenerCount(), 0);
    BusSystem::CallLevelDone(true);
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(BusSystem::OnLevelDone.ListenerCount(), 0);
    EXPECT_EQ(BusSystem::OnNewLevelLoad.ListenerCount(), 0);
}

TEST_F(BusSystemTest, ListenersRunInTheOrderTheyWereAdded_CatchesAnUnorderedList) {
    Log log;
    Listener a("a", log), b("b", log), c("c", log);
    // Added as b, a, c, which is neither the alphabetical order nor the order of declaration, so a
    // list sorted either way would show.
    BusSystem::OnLevelDone.Add(&b, &Listener::HandleStatus);
    BusSystem::OnLevelDone.Add(&a, &Listener::HandleStatus);
    BusSystem::OnLevelDone.Add(&c, &Listener::HandleStatus);

    BusSystem::CallLevelDone(false);

    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(log, (Log{"b:lost", "a:lost", "c:lost"}));
    BusSystem::OnLevelDone.Remove(&b, &Listener::HandleStatus);
    BusSystem::OnLevelDone.Remove(&a, &Listener::HandleStatus);
    BusSystem::OnLevelDone.Remove(&c, &Listener::HandleStatus);
}

TEST_F(BusSystemTest, HandlerAddedTwiceRunsTwiceAndOneRemoveLeavesOne_CatchesASetInsteadOfAList) {
    Log log;
    Listener a("a", log);
    // Two equal entries, same owner and same method; the list has to keep both.
    BusSystem::OnSetCoins.Add(&a, &Listener::Handle);
    BusSystem::OnSetCoins.Add(&a, &Listener::Handle);
    BusSystem::CallSetCoins();
    EXPECT_EQ(log, (Log{"a", "a"}));

    // One Remove takes out one entry, so the handler still runs once on the next raise.
    BusSystem::OnSetCoins.Remove(&a, &Listener::Handle);
    EXPECT_EQ(BusSystem::OnSetCoins.ListenerCount(), 1);
    log.clear();
    BusSystem::CallSetCoins();
    EXPECT_EQ(log, (Log{"a"}));

    BusSystem::OnSetCoins.Remove(&a, &Listener::Handle);
    EXPECT_EQ(BusSystem::OnSetCoins.ListenerCount(), 0);
}

TEST_F(BusSystemTest, RemoveDropsTheLastEqualEntry_CatchesRemovingTheFirstOne) {
    Log log;
    Listener a("a", log), b("b", log);
    BusSystem::OnSetCoins.Add(&a, &Listener::Handle);
    BusSystem::OnSetCoins.Add(&b, &Listener::Handle);
    BusSystem::OnSetCoins.Add(&a, &Listener::Handle);

    // Removing the first match instead would leave [b, a], and the log below would read b, a.
    BusSystem::OnSetCoins.Remove(&a, &Listener::Handle);
    BusSystem::CallSetCoins();

    EXPECT_EQ(log, (Log{"a", "b"}));  // [a, b, a] less its last a
    BusSystem::OnSetCoins.Remove(&a, &Listener::Handle);
    BusSystem::OnSetCoins.Remove(&b, &Listener::Handle);
}

TEST_F(BusSystemTest, RemovingAHandlerNeverAddedChangesNothing_CatchesRemovalMatchingOnlyOwnerOrOnlyMethod) {
    Log log;
    Listener a("a", log), b("b", log);
    // Removing from an empty list must be a quiet no-op, not a failure.
    BusSystem::OnSetCoins.Remove(&a, &Listener::Handle);  // empty list
    BusSystem::OnSetCoins.Add(&a, &Listener::Handle);

    // This call and the next two each differ from the one real entry in a single part: the owner,
    // the method or the event. Removal that ignored that part would take the entry out and bring
    // the count to 0.
    BusSystem::OnSetCoins.Remove(&b, &Listener::Handle);  // same method, other owner
    BusSystem::OnSetCoins.Remove(&a, &Listener::Other);   // same owner, other method
    BusSystem::OnNewLevelLoad.Remove(&a, &Listener::Handle);  // same pair, other event

    EXPECT_EQ(BusSystem::OnSetCoins.ListenerCount(), 1);
    BusSystem::CallSetCoins();
    EXPECT_EQ(log, (Log{"a"}));
    BusSystem::OnSetCoins.Remove(&a, &Listener::Handle);
}

// --- changes during a raise ---

TEST_F(BusSystemTest, ListenerAddedDuringARaiseIsNotCalledByItButByTheNext_CatchesALiveListInsteadOfASnapshot) {
    Log log;
    Listener levelManager("levelManager", log);
    std::unique_ptr<SelfSubscribing> created;
    // Like the level manager instantiating a level template inside OnNewLevelLoad.
    levelManager.action = [&] {
        // The action runs again in the second raise. Without the check it would build another
        // listener and destroy the first one in the middle of that raise.
        if (!created) created = std::make_unique<SelfSubscribing>("placement", log);
    };
    BusSystem::OnNewLevelLoad.Add(&levelManager, &Listener::Handle);

    // The new listener joins the list while the raise is walking its snapshot, so it has to wait
    // for the next raise.
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(log, (Log{"levelManager"}));

    log.clear();
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(log, (Log{"levelManager", "placement"}));

    BusSystem::OnNewLevelLoad.Remove(&levelManager, &Listener::Handle);
    // The destructor takes "placement" off the event, so no separate Remove is needed.
    created.reset();
}

TEST_F(BusSystemTest, ListenerRemovedDuringARaiseIsStillCalledByIt_CatchesASnapshotTakenTooLate) {
    Log log;
    Listener pools("pools", log), arrow("arrow", log);
    // Like the pools deactivating an arrow inside OnLevelDone: the arrow's disable handler leaves the event.
    pools.action = [&] { BusSystem::OnLevelDone.Remove(&arrow, &Listener::HandleStatus); };
    // The order matters: pools has to run first, so that arrow is removed while its turn is still
    // to come.
    BusSystem::OnLevelDone.Add(&pools, &Listener::HandleStatus);
    BusSystem::OnLevelDone.Add(&arrow, &Listener::HandleStatus);

    // The snapshot still holds arrow, and arrow is alive, so it gets this last call.
    BusSystem::CallLevelDone(true);
    EXPECT_EQ(log, (Log{"pools:won", "arrow:won"}));

    log.clear();
    // The action removes arrow a second time here, which changes nothing.
    BusSystem::CallLevelDone(true);
    EXPECT_EQ(log, (Log{"pools:won"}));
    BusSystem::OnLevelDone.Remove(&pools, &Listener::HandleStatus);
}

TEST_F(BusSystemTest, ListenerDestroyedDuringARaiseIsNotCalled_CatchesACallOnFreedMemory) {
    Log log;
    Listener first("first", log);
    BusSystem::OnNewLevelLoad.Add(&first, &Listener::Handle);
    // Added between the two others, so the log shows that the raise skips it and still goes on to
    // the one behind it.
    auto doomed = std::make_unique<SelfSubscribing>("doomed", log);  // leaves the event in its destructor
    Listener last("last", log);
    BusSystem::OnNewLevelLoad.Add(&last, &Listener::Handle);
    // Destruction differs from plain removal: a removed listener that is still alive is called
    // from the snapshot, a destroyed one must not be.
    first.action = [&] { doomed.reset(); };  // destroyed after the snapshot was taken

    BusSystem::CallNewLevelLoad();

    EXPECT_EQ(log, (Log{"first", "last"}));
    // The destructor also took its entry off the live list, which leaves first and last.
    EXPECT_EQ(BusSystem::OnNewLevelLoad.ListenerCount(), 2);
    BusSystem::OnNewLevelLoad.Remove(&first, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&last, &Listener::Handle);
}

TEST(BusEventTest, ListenerWhoseOwnerDiedWithoutLeavingIsSkipped_CatchesACallOnFreedMemory) {
    // A local event and a plain TEST, because this case leaves dead entries behind on purpose and
    // the shared bus events must not keep them.
    engine::Event<int> event("OnTest");
    Log log;
    struct IntListener : engine::Tracked {
        Log& log;
        explicit IntListener(Log& l) : log(l) {}
        void Handle(int v) { log.push_back(std::to_string(v)); }
    };
    auto gone = std::make_unique<IntListener>(log);
    event.Add(gone.get(), &IntListener::Handle);
    // Added twice so that both dead entries have to be skipped, not just the first.
    event.Add(gone.get(), &IntListener::Handle);
    IntListener alive(log);
    event.Add(&alive, &IntListener::Handle);
    gone.reset();  // destroyed without removing its handlers: a leaked subscription

    // Walks two dead entries and then the live one, so a single "7" is expected.
    event.Raise(7);

    EXPECT_EQ(log, (Log{"7"}));
}

TEST_F(BusSystemTest, HandlerMayRaiseOtherEventsWhichRunToCompletionInsideIt_CatchesNonNestingRaises) {
    Log log;
    Listener loader("loader", log), coins("coins", log), after("after", log);
    // Raises another event from inside the handler, while the outer raise still has "after" to
    // call.
    loader.action = [] { BusSystem::CallSetCoins(); };
    BusSystem::OnNewLevelLoad.Add(&loader, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Add(&after, &Listener::Handle);
    BusSystem::OnSetCoins.Add(&coins, &Listener::Handle);

    BusSystem::CallNewLevelLoad();

    // The nested raise finishes before the outer one continues. A bus that queued it would log
    // loader, after, coins.
    EXPECT_EQ(log, (Log{"loader", "coins", "after"}));
    BusSystem::OnNewLevelLoad.Remove(&loader, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&after, &Listener::Handle);
    BusSystem::OnSetCoins.Remove(&coins, &Listener::Handle);
}

TEST_F(BusSystemTest, NestedRaiseOfTheSameEventKeepsTheOuterSnapshot_CatchesOneSharedSnapshotBuffer) {
    Log log;
    Listener a("a", log), b("b", log), late("late", log);
    int depth = 0;
    a.action = [&] {
        // The action raises its own event again, so only the first call may go on; otherwise the
        // recursion would not end.
        if (depth++ > 0) return;
        BusSystem::OnNewLevelLoad.Add(&late, &Listener::Handle);  // seen by the inner raise only
        BusSystem::CallNewLevelLoad();
    };
    BusSystem::OnNewLevelLoad.Add(&a, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Add(&b, &Listener::Handle);

    BusSystem::CallNewLevelLoad();

    // The outer snapshot is [a, b]. Its a adds late and raises again with [a, b, late], which logs
    // a, b, late; then the outer raise goes on with its own b. If the inner raise had overwritten
    // the outer snapshot, late could be called a second time at the end.
    EXPECT_EQ(log, (Log{"a", "a", "b", "late", "b"}));
    BusSystem::OnNewLevelLoad.Remove(&a, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&b, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&late, &Listener::Handle);
}

// --- failures ---

TEST_F(BusSystemTest, FailingListenerStopsTheRaiseAndTheErrorReachesTheRaiser_CatchesASwallowedError) {
    Log log;
    Listener before("before", log), failing("failing", log), after("after", log);
    // The flag lets the same listener fail in one raise and succeed in the next without touching
    // its subscription.
    bool fail = true;
    failing.action = [&] {
        if (fail) throw std::runtime_error("Level list is empty!");
    };
    BusSystem::OnNewLevelLoad.Add(&before, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Add(&failing, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Add(&after, &Listener::Handle);

    // Uses try and catch instead of EXPECT_THROW so that the message can be checked as well as the
    // type.
    try {
        BusSystem::CallNewLevelLoad();
        ADD_FAILURE() << "the raise returned normally";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Level list is empty!");
    }
    // The failing listener appears because it logs before its action throws; the one behind it is
    // not reached.
    EXPECT_EQ(log, (Log{"before", "failing"}));

    // The bus is usable afterwards: the next raise reaches everyone.
    fail = false;
    log.clear();
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(log, (Log{"before", "failing", "after"}));

    BusSystem::OnNewLevelLoad.Remove(&before, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&failing, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&after, &Listener::Handle);
}

TEST_F(BusSystemTest, ErrorFromANestedRaiseEndsBothRaisesAndLeavesTheBusUsable_CatchesALeakedNestingDepth) {
    Log log;
    Listener outer("outer", log), outerAfter("outerAfter", log), inner("inner", log), innerAfter("innerAfter", log);
    bool fail = true;
    // Makes the raise of OnSetCoins run inside a handler of OnNewLevelLoad, so an error from inner
    // has to pass through both raises.
    outer.action = [] { BusSystem::CallSetCoins(); };
    inner.action = [&] {
        if (fail) throw std::runtime_error("inner failed");
    };
    BusSystem::OnNewLevelLoad.Add(&outer, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Add(&outerAfter, &Listener::Handle);
    BusSystem::OnSetCoins.Add(&inner, &Listener::Handle);
    BusSystem::OnSetCoins.Add(&innerAfter, &Listener::Handle);

    // The error skips innerAfter and then outerAfter, so each raise contributes one name to the
    // log.
    EXPECT_THROW(BusSystem::CallNewLevelLoad(), std::runtime_error);
    EXPECT_EQ(log, (Log{"outer", "inner"}));

    fail = false;
    log.clear();
    // With the same subscriptions and no error, both raises must run to their ends, the inner one
    // before outerAfter.
    BusSystem::CallNewLevelLoad();
    EXPECT_EQ(log, (Log{"outer", "inner", "innerAfter", "outerAfter"}));

    BusSystem::OnNewLevelLoad.Remove(&outer, &Listener::Handle);
    BusSystem::OnNewLevelLoad.Remove(&outerAfter, &Listener::Handle);
    BusSystem::OnSetCoins.Remove(&inner, &Listener::Handle);
    BusSystem::OnSetCoins.Remove(&innerAfter, &Listener::Handle);
}

// --- trace ---

TEST(BusTraceTest, TraceIsOffByDefault_CatchesAHookLeftOnForEveryRaise) {
    // No test leaves the hook set (TraceRecorder clears it), so this reads the program's default.
    EXPECT_FALSE(engine::EventTrace::Enabled());
}

TEST_F(BusSystemTest, TraceSeesRaisesWithListenersAndWithout_CatchesATraceThatOnlyReportsDeliveredEvents) {
    Log log;
    Listener ui("ui", log);
    BusSystem::OnLevelDone.Add(&ui, &Listener::HandleStatus);
    {
        // The inner block limits the recorder's life, so the hook is off for the checks after it.
        TraceRecorder trace;
        BusSystem::CallLevelDone(false);
        // Nobody listens to this event, yet it has to be traced like the one before it.
        BusSystem::CallTurnTypeChange(TurnType::None);
        EXPECT_EQ(TraceRecorder::Lines(),
                  (std::vector<std::pair<std::string, std::string>>{{"OnLevelDone", "false"},
                                                                    {"OnTurnTypeChange", "\"None\""}}));
    }
    EXPECT_FALSE(engine::EventTrace::Enabled());
    // The static lines still hold the two entries from the block; they are cleared so that the
    // next check speaks only of the raise below.
    TraceRecorder::Lines().clear();
    BusSystem::CallLevelDone(true);
    EXPECT_TRUE(TraceRecorder::Lines().empty());
    // The listener got both raises, so delivery does not depend on whether the trace is on.
    EXPECT_EQ(log, (Log{"ui:lost", "ui:won"}));
    BusSystem::OnLevelDone.Remove(&ui, &Listener::HandleStatus);
}

TEST(BusTraceTest, EnumValueWithoutANameIsTracedAsItsNumber_CatchesOutOfRangeNameLookups) {
    TraceRecorder trace;
    // A value without a name is traced as a bare number, not in quotes like the names. The -1
    // below covers the other side: a lookup that checked only the upper bound would read before
    // the start of its table.
    BusSystem::CallTurnTypeChange(static_cast<TurnType>(7));
    BusSystem::CallSoundPlay(static_cast<SoundEffects>(-1));
    EXPECT_EQ(TraceRecorder::Lines(), (std::vector<std::pair<std::string, std::string>>{
                                          {"OnTurnTypeChange", "7"}, {"OnSoundPlay", "-1"}}));
}

}  // namespace
