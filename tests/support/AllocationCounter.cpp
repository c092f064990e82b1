/*
 * Replaces the global operator new and delete so that heap allocations can be counted per thread.
 * Plain forms of new go through Allocate and aligned ones through AllocateAligned; both take
 * memory from the C heap and add to a thread-local total while counting is switched on.
 * AllocationScope switches it on and reports how far that total has grown since the scope began.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Plain thread-locals with constant initialisation: safe to touch from operator new at any time, even during
// static initialisation and thread start-up.
thread_local bool tCounting = false;
thread_local std::int64_t tAllocations = 0;

// Counts a request once, before the loop, so retries after a new-handler call add nothing and a
// request that ends in bad_alloc still counts.
void* Allocate(std::size_t size) {
    if (tCounting) ++tAllocations;
    // malloc(0) may return null, but operator new must give a non-null pointer even for size 0.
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
    // With size 20 and alignment 16, (20 + 15) / 16 * 16 gives 32; size 0 gives 0, which is raised
    // to one full alignment below.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t rounded = (size + align - 1) / align * align;
    if (rounded == 0) rounded = align;
    for (;;) {
        if (void* p = std::aligned_alloc(align, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace test {

// The total is not reset, so allocations inside a nested scope count for the outer one too.
AllocationScope::AllocationScope() : start_(tAllocations), wasCounting_(tCounting) { tCounting = true; }

// Restoring the earlier state, rather than false, keeps an outer scope counting after an inner one
// ends.
AllocationScope::~AllocationScope() { tCounting = wasCounting_; }

std::int64_t AllocationScope::Count() const { return tAllocations - start_; }

}  // namespace test

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The catch also takes whatever a new-handler throws, which would otherwise terminate the program
// at noexcept.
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
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Memory from malloc and from aligned_alloc is both released with free, so the size and alignment
// arguments can be ignored.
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
