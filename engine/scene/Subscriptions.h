#pragma once
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/scene/Event.h"

namespace engine {

/// The listeners one owner has added to events, released together.
///
/// Every component has one (`Component::subscriptions`): it fills it in OnEnable (`subscriptions.Add(event, this,
/// &Me::Handler)`) and the scene releases it right after OnDisable, so no component writes a `Remove` per `Add`.
/// The destructor releases what is left, so an owner can never outlive its set. Release removes the entries in the order they were added, each the last equal pair of
/// its event, exactly as the matching `Remove` calls would. Entries are plain data (an event pointer, the owner, the
/// handler's bytes and a removal function): once its vector has grown to the owner's count, filling and releasing the
/// set again does not allocate, so pooled objects enabled and disabled every battle stay off the heap.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Release(); }

    /// Adds (owner, handler) to `event` and remembers it for Release.
    template <class O, class C, class... Payload>
        requires std::is_base_of_v<C, O>
    void Add(Event<Payload...>& event, O* owner, void (C::*handler)(Payload...)) {
        using Method = void (C::*)(Payload...);
        static_assert(sizeof(Method) <= sizeof(HandlerBytes), "member function pointer too large");
        event.Add(owner, handler);
        Entry entry;
        entry.event = &event;
        entry.owner = static_cast<C*>(owner);
        std::memcpy(entry.handler, &handler, sizeof(Method));
        entry.remove = [](void* e, void* o, const HandlerBytes& bytes) {
            Method m;
            std::memcpy(&m, bytes, sizeof(Method));
            static_cast<Event<Payload...>*>(e)->Remove(static_cast<C*>(o), m);
        };
        entries_.push_back(entry);
    }

    /// Removes every listener added since the last release, in the order they were added; keeps the capacity.
    void Release() {
        for (const Entry& entry : entries_) entry.remove(entry.event, entry.owner, entry.handler);
        entries_.clear();
    }

    /// Listeners added since the last release (0 after OnDisable's release).
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct AnyClass {};
    using HandlerBytes = unsigned char[sizeof(void (AnyClass::*)()) * 2];

    struct Entry {
        void* event = nullptr;
        void* owner = nullptr;
        void (*remove)(void*, void*, const HandlerBytes&) = nullptr;
        alignas(void*) HandlerBytes handler{};
    };

    std::vector<Entry> entries_;
};

}  // namespace engine
