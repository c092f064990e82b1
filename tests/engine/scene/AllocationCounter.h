#pragma once
#include <cstdint>

// engine_tests replaces the global operator new and delete once, in tests/engine/scene/NoAllocationTest.cpp, so
// any engine test can count heap allocations with this scope. Do not replace them anywhere else in tests/engine:
// a second replacement is a link error.

namespace enginetest {

/// Counts the global operator new calls made on this thread while it lives; scopes nest.
/// Keep gtest assertions outside the scope: they allocate too.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    /// Allocations on this thread since the scope began.
    std::int64_t Count() const;

private:
    std::int64_t start_;
    bool wasCounting_;
};

}  // namespace enginetest
