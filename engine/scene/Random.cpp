#include "engine/scene/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

uint32_t Random::NextUInt() { return static_cast<uint32_t>(Generator()()); }

float Random::Value() {
    // Dividing by 2^32 - 1 makes both ends reachable; double keeps the 32 bits before the single rounding to float.
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const double u = static_cast<double>(NextUInt()) / 4294967295.0;
    float r = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * u);
    // Rounding to float may step just outside on wide ranges; the range is closed, so clamp.
    if (r < min) r = min;
    if (r > max) r = max;
    return r;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);  // 1 .. 2^32 - 1
    // Rejection sampling: draw from the largest multiple of span below 2^32, so every value is equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t x;
    do {
        x = NextUInt();
    } while (x >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

}  // namespace engine
