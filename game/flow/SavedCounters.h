#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>

/// The ranges the saved counters may hold, and arithmetic that keeps them there.
///
/// A save file can be edited or come from a faulty build, so every counter is clamped to its range when it is
/// loaded (with a warning naming the key), and every change the game makes saturates at the range's ends instead
/// of wrapping around: coins never go below zero or wrap to negative, a price is always a positive 32-bit number.
namespace saved {

/// An inclusive range of counter values.
struct Range {
    int min;
    int max;
};

/// Coins owned: never negative, at most the largest int (a reward past it saturates).
inline constexpr Range kCoins{0, INT_MAX};
/// The 0-based level counter; the screen shows it plus one, which must still fit.
inline constexpr Range kLevel{0, INT_MAX - 1};
/// The archer and trampoline purchase levels. The highest one keeps the shipped prices derived from it (10 × level,
/// 20 × level + 30) and the level reward (20 × archer level + 10) inside 32 bits; prices are computed in 64 bits
/// and a reward is capped to the coin range, so other rules of the economy in data/game.json stay safe too.
inline constexpr Range kPurchaseLevel{1, 100'000'000};
/// Trampolines owned: at least one to stand on, at most the 15 places of the field.
inline constexpr Range kTrampolines{1, 15};
/// Archers of one rank: no more than the field has trampolines.
inline constexpr Range kArchersOfRank{0, 15};
/// Health of an archer of one rank, and the damage of its arrow: positive, and far from overflowing when a head
/// hit multiplies the damage.
inline constexpr Range kHealth{1, 1'000'000};
inline constexpr Range kDamage{1, 1'000'000};

/// `value` moved into `range`.
constexpr int Clamp(std::int64_t value, Range range) {
    return static_cast<int>(std::clamp<std::int64_t>(value, range.min, range.max));
}

/// `value` + `change`, held inside `range` instead of overflowing.
constexpr int Add(int value, std::int64_t change, Range range) {
    return Clamp(static_cast<std::int64_t>(value) + change, range);
}

}  // namespace saved
