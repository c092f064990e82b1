#pragma once

/// A shared data asset holding one integer. Every holder sees a write at once; a write notifies nobody, so the
/// writer raises the matching bus event itself (a writer of the coins raises OnSetCoins).
struct IntVariable {
    int Value = 0;
};
