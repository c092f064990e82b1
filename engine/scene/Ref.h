#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/scene/Lifetime.h"

namespace engine {

/// A weak handle to a Tracked object (a GameObject, a Component): `get()` is nullptr once the object is destroyed,
/// even while its memory is still around. Copying shares the object's life token; it never allocates.
/// A destroyed object compares equal to null, so `if (target)` alone tells game code the object is still there.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = static_cast<const Tracked*>(object)->lifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    /// Converts a handle to a derived type into a handle to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    /// The object, or nullptr when it was destroyed or never set.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    /// Forgets the object: get() is nullptr from now on, whether or not the object still lives.
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    /// Handles are equal when they lead to the same live object, or both lead to none.
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    LifeTokenPtr token_;
};

}  // namespace engine
