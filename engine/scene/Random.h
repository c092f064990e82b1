#pragma once
#include <cstdint>

namespace engine {

/// Uniform random numbers from one process-wide std::mt19937. The mapping from the generator's 32-bit words to
/// ranges is our own arithmetic (not std::uniform_*_distribution), so a seed gives the same sequence on every
/// platform and standard library. The default seed is 5489 (mt19937's own), so unseeded runs are reproducible too.
class Random {
public:
    /// Restarts the sequence from `seed`: the same seed gives the same numbers after it, on every platform.
    static void Seed(uint32_t seed);
    /// A float in the closed range [min, max] (min when max <= min).
    static float Range(float min, float max);
    /// An int in the half-open range [min, max); min when max <= min. Unbiased.
    static int Range(int min, int max);
    /// A float in [0, 1].
    static float Value();
    /// The next raw 32-bit word of the generator.
    static uint32_t NextUInt();
};

}  // namespace engine
