#pragma once
#include <cstdint>

/// Coins that grow with a purchase counter: `base` + `perStep` × counter, computed in 64 bits so that no stored
/// counter can overflow it.
struct CoinScale {
    int base = 0;
    int perStep = 0;

    /// The amount at `counter`, in coins.
    std::int64_t At(int counter) const { return base + perStep * static_cast<std::int64_t>(counter); }
    bool operator==(const CoinScale&) const = default;
};

/// What the shop charges and a level pays, each following a purchase counter: the archer price and both rewards
/// follow the archer counter, the trampoline price the trampoline counter. From data/game.json's "economy".
struct Economy {
    CoinScale archerPrice;
    CoinScale trampolinePrice;
    CoinScale winReward;
    CoinScale lossReward;
    bool operator==(const Economy&) const = default;
};
