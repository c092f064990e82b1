#pragma once
#include "engine/scene/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <utility>

namespace engine {

/// Coroutine frames of timed routines, recycled: a frame freed goes on a free list of its size class and the next
/// routine of that size takes it, so routines started every bounce of a battle do not touch the heap once warm.
/// Main thread only, like the routines themselves.
class RoutineFrames {
public:
    static void* Allocate(std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls < kClasses && free_[cls]) {
            Block* block = free_[cls];
            free_[cls] = block->next;
            return block;
        }
        void* p = std::malloc(cls < kClasses ? (cls + 1) * kGranule : size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void Release(void* p, std::size_t size) noexcept {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses) {
            std::free(p);
            return;
        }
        Block* block = static_cast<Block*>(p);
        block->next = free_[cls];
        free_[cls] = block;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
    static inline Block* free_[kClasses] = {};
};

/// A timed routine: a C++20 coroutine owned by a component and run by its scene.
///
///     engine::Routine PutPoolPlayer() { co_await engine::WaitForSeconds(2.2f); ReturnToPool(); }
///     void Player::Die() { StartRoutine(PutPoolPlayer()); }
///
/// `Component::StartRoutine` runs it at once up to its first `co_await`. A wait is in game time: the routine
/// resumes in phase 6 (after Update) of the first frame whose game time is at or past the wake time, within
/// 1e-5 s (so 132 frames of 1/60 s end a 2.2 s wait, whatever the float rounding), and never in the frame it
/// went to sleep. `NextFrame()` resumes in phase 6 of the next frame. A routine is ended (its frame destroyed) by
/// StopRoutine/StopAllRoutines, by deactivating its object or an ancestor, and by destroying its component or
/// object; disabling only the component does not end it. An exception escaping a routine ends it and is logged.
/// The coroutine frame is the only allocation, and frames are recycled (RoutineFrames); a Routine that is never
/// started destroys its frame unrun.
class Routine {
public:
    struct promise_type {
        enum class Wait : uint8_t { None, Seconds, NextFrame };
        Wait wait = Wait::None;
        float seconds = 0.0f;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RoutineFrames::Release(p, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scene (used by StartRoutine).
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// `co_await WaitForSeconds(s)`: sleep s seconds of game time (s <= 0 waits for the next frame).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resume in phase 6 of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::NextFrame;
    }
    void await_resume() const noexcept {}
};

/// Identifies one started routine for StopRoutine. Empty when StartRoutine refused to start it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
