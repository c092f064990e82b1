#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

/// The noise stage of a virtual camera: smooth, deterministic shake on position and rotation.
///
/// Each of the six channels is an independent value noise (random values on a lattice, eased in between, two
/// octaves), so the same seed always shakes the same way. The gains are what game code animates: an impact sets
/// `AmplitudeGain` for a moment and puts it back to 0, which leaves the camera exactly at its unshaken pose.
class CameraNoise {
public:
    /// Peak offset along the camera's own right, up and forward axes, in world units, at gain 1.
    glm::vec3 PositionAmplitude{0.15f, 0.15f, 0.1f};
    /// Peak rotation about the camera's own x (pitch), y (yaw) and z (roll) axes, in degrees, at gain 1.
    glm::vec3 RotationAmplitude{1.5f, 1.5f, 1.0f};
    /// Base frequency in Hz at gain 1.
    float Frequency = 8.0f;
    /// Scales both amplitudes; 0 switches the noise off.
    float AmplitudeGain = 1.0f;
    /// Scales the speed at which the noise runs; changing it never makes the shake jump.
    float FrequencyGain = 1.0f;
    /// Picks the noise pattern.
    uint32_t Seed = 0;

    /// Runs the noise on by dt seconds of game time (at FrequencyGain times the real speed).
    void Advance(float dt) { phase_ += dt * FrequencyGain * Frequency; }
    /// The current offset in camera space (world units), gain applied.
    glm::vec3 PositionOffset() const;
    /// The current rotation offset as Euler degrees (x, y, z), gain applied.
    glm::vec3 RotationOffset() const;

private:
    /// Channel `channel` of the noise at the current phase, in [-1, 1].
    float Channel(uint32_t channel) const;

    double phase_ = 0.0;  // lattice cells run through so far; double so long runs stay smooth
};

}  // namespace engine
