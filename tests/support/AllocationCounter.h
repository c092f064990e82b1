#pragma once
#include <cstdint>

// Every test binary replaces the global operator new and delete once, in AllocationCounter.cpp beside this file, so
// any test can count heap allocations. Do not replace them anywhere else in tests/: a second replacement is a link
// error.

namespace test {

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

}  // namespace test
