#pragma once
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/EventTrace.h"
#include "engine/scene/Lifetime.h"

namespace engine {

/// A named list of (owner, member function) listeners with zero or one payload.
///
/// `Add` appends (duplicates too), `Remove` drops the last equal pair, `Raise` calls a snapshot of the list
/// taken when it starts, in insertion order, synchronously; raises nest, and an exception from a listener ends
/// the raise and propagates. A listener whose owner was destroyed after the snapshot was taken is skipped, never
/// called on freed memory. Snapshots reuse buffers kept per nesting depth, so a warm raise does not allocate.
template <class... Payload>
class Event {
    static_assert(sizeof...(Payload) <= 1, "an event carries zero or one payload");

public:
    explicit Event(const char* name) : name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends (owner, handler); a pair added twice is called twice. The owner may be of a class derived from
    /// the handler's.
    template <class O, class C>
        requires std::is_base_of_v<C, O>
    void Add(O* owner, void (C::*handler)(Payload...)) {
        listeners_.push_back(MakeListener(static_cast<C*>(owner), handler));
    }

    /// Drops the last entry equal to (owner, handler); nothing when there is none.
    template <class O, class C>
        requires std::is_base_of_v<C, O>
    void Remove(O* owner, void (C::*handler)(Payload...)) {
        const Listener probe = MakeListener(static_cast<C*>(owner), handler, /*withToken=*/false);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->SameAs(probe)) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }

    /// Moves the last entry equal to (owner, handler) to the end, so it is called after every other listener;
    /// nothing when there is none. A listener whose handler must run last (the one a later step reads) says so.
    template <class O, class C>
        requires std::is_base_of_v<C, O>
    void MoveLast(O* owner, void (C::*handler)(Payload...)) {
        const Listener probe = MakeListener(static_cast<C*>(owner), handler, /*withToken=*/false);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->SameAs(probe)) {
                const Listener moved = *it;
                listeners_.erase(std::next(it).base());
                listeners_.push_back(moved);
                return;
            }
        }
    }

    /// Calls a snapshot of the listeners, in order; listeners added meanwhile wait for the next raise.
    void Raise(Payload... payload) {
        if (EventTrace::Enabled()) EventTrace::Report(name_, payload...);
        if (listeners_.empty()) return;
        if (depth_ == snapshots_.size()) snapshots_.emplace_back();
        std::vector<Listener>& snapshot = snapshots_[depth_];
        snapshot.assign(listeners_.begin(), listeners_.end());
        ++depth_;
        struct DepthGuard {
            std::size_t& depth;
            std::vector<Listener>& snap;
            ~DepthGuard() {
                snap.clear();
                --depth;
            }
        } guard{depth_, snapshot};
        for (const Listener& l : snapshot) {
            if (l.token && !l.token->alive) continue;
            l.invoke(l.owner, l.handler, payload...);
        }
    }

    /// Number of listeners; tests use it to show that a torn-down scene left no subscription behind.
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    const char* Name() const { return name_; }

private:
    struct AnyClass {};
    using HandlerBytes = unsigned char[sizeof(void (AnyClass::*)()) * 2];

    struct Listener {
        void* owner = nullptr;
        std::shared_ptr<const LifeToken> token;  // null for owners that are not Tracked
        void (*invoke)(void*, const HandlerBytes&, Payload...) = nullptr;
        alignas(void*) HandlerBytes handler{};

        bool SameAs(const Listener& o) const {
            return owner == o.owner && invoke == o.invoke && std::memcmp(handler, o.handler, sizeof handler) == 0;
        }
    };

    template <class C>
    static Listener MakeListener(C* owner, void (C::*handler)(Payload...), bool withToken = true) {
        using Method = void (C::*)(Payload...);
        static_assert(sizeof(Method) <= sizeof(HandlerBytes), "member function pointer too large");
        Listener l;
        l.owner = owner;
        if constexpr (std::is_base_of_v<Tracked, C>)
            if (withToken) l.token = owner->lifeToken();  // removal never reads the owner
        std::memcpy(l.handler, &handler, sizeof(Method));
        l.invoke = [](void* o, const HandlerBytes& bytes, Payload... p) {
            Method m;
            std::memcpy(&m, bytes, sizeof(Method));
            (static_cast<C*>(o)->*m)(p...);
        };
        return l;
    }

    const char* name_;
    std::vector<Listener> listeners_;
    std::deque<std::vector<Listener>> snapshots_;  // one per nesting depth; a deque keeps outer ones in place
    std::size_t depth_ = 0;
};

}  // namespace engine
