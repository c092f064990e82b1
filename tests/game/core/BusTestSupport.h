#pragma once
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/BusSystem.h"

namespace test {

/// Name and listener count of every bus event, in the order BusSystem declares them.
inline std::vector<std::pair<const char*, int>> BusListenerCounts() {
    std::vector<std::pair<const char*, int>> counts;
    BusSystem::ForEachEvent([&counts](const auto& event) { counts.emplace_back(event.Name(), event.ListenerCount()); });
    return counts;
}

/// "OnLevelDone=2 OnSetCoins=1" for every event that still has listeners; empty when the bus is clean.
inline std::string BusListenersLeft() {
    std::string left;
    for (const auto& [name, count] : BusListenerCounts()) {
        if (count == 0) continue;
        if (!left.empty()) left += ' ';
        left += name;
        left += '=';
        left += std::to_string(count);
    }
    return left;
}

/// A fixture that fails the test when it left more bus listeners than it found: a leaked subscription.
/// Derive game test fixtures from it. The check runs in its destructor, after the derived fixture's members
/// (its Scene above all) are destroyed, so components torn down with the scene have had their OnDisable.
/// Comparing with the state at construction keeps one leaking test from failing every test after it.
class BusCleanTest : public ::testing::Test {
protected:
    BusCleanTest() : before_(BusListenersLeft()) {}
    ~BusCleanTest() override { EXPECT_EQ(BusListenersLeft(), before_) << "bus listeners left behind by the test"; }

private:
    std::string before_;
};

}  // namespace test
