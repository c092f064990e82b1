#include "engine/camera/CameraNoise.h"

#include <cmath>

namespace engine {
namespace {

/// A well-mixed 32-bit hash (the finaliser of MurmurHash3) of a lattice point of one channel.
uint32_t Hash(uint32_t seed, uint32_t channel, int64_t cell) {
    uint32_t h = seed * 0x9E3779B9u ^ channel * 0x85EBCA6Bu ^ static_cast<uint32_t>(cell) ^
                 static_cast<uint32_t>(cell >> 32) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

/// Value noise in [-1, 1]: random lattice values joined by a quintic ease, so speed and acceleration are smooth.
float ValueNoise(uint32_t seed, uint32_t channel, double x) {
    const double cell = std::floor(x);
    const float f = static_cast<float>(x - cell);
    const int64_t i = static_cast<int64_t>(cell);
    const float a = static_cast<float>(Hash(seed, channel, i)) / 4294967295.0f * 2.0f - 1.0f;
    const float b = static_cast<float>(Hash(seed, channel, i + 1)) / 4294967295.0f * 2.0f - 1.0f;
    const float ease = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    return a + (b - a) * ease;
}

}  // namespace

float CameraNoise::Channel(uint32_t channel) const {
    // A second, faster and weaker octave breaks up the regular beat of a single lattice.
    const float slow = ValueNoise(Seed, channel, phase_);
    const float fast = ValueNoise(Seed, channel + 16u, phase_ * 2.7 + 0.5);
    return (slow + 0.5f * fast) / 1.5f;
}

glm::vec3 CameraNoise::PositionOffset() const {
    return PositionAmplitude * AmplitudeGain * glm::vec3(Channel(0), Channel(1), Channel(2));
}

glm::vec3 CameraNoise::RotationOffset() const {
    return RotationAmplitude * AmplitudeGain * glm::vec3(Channel(3), Channel(4), Channel(5));
}

}  // namespace engine
