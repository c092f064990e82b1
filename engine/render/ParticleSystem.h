#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    /// Metres per second.
    glm::vec3 velocity{0.0f};
    /// Colour with alpha, faded over the particle's life when the system fades.
    glm::vec4 color{1.0f};
    /// Edge length of the particle's quad, metres.
    float size = 0.1f;
    /// Seconds since it was emitted, and seconds it lives.
    float age = 0.0f;
    float lifetime = 1.0f;
};

/// A CPU particle effect (the blood burst of a hit, the fire on an arrow's head): `Play()` emits a burst at the
/// object's world position, flying out in a cone around the object's forward axis, and, with an emission rate, keeps
/// emitting until `Stop()`. Particles are simulated in world space every frame (Update): gravity, then motion, then
/// ageing; the renderer draws `particles()` later. Particles keep flying where they were emitted when the object
/// moves. The buffer holds `maxParticles` and is reserved when the system is created, so playing allocates nothing.
/// Its random numbers come from its own generator, so effects never shift the game's random sequence.
class ParticleSystem : public Component {
public:
    /// Particles emitted at once by Play().
    int burstCount = 20;
    /// Particles emitted per second while playing, after the burst; 0 for a burst only.
    float emissionRate = 0.0f;
    /// Most particles alive at once; emissions beyond it are dropped. Read when the system is created.
    int maxParticles = 64;
    /// Seconds each particle lives.
    float lifetime = 0.6f;
    /// Share of the lifetime taken off at random, 0 … 1, so a burst thins out instead of vanishing at once.
    float lifetimeRandomness = 0.3f;
    /// Speed at emission, metres per second, and the share of it taken off at random (0 … 1).
    float startSpeed = 3.0f;
    float speedRandomness = 0.5f;
    /// Half angle, degrees, of the cone around the object's forward axis the particles fly out in (180: all ways).
    float coneAngle = 35.0f;
    /// Acceleration in metres per second squared.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Colour at emission, and whether the alpha fades to 0 over each particle's life.
    glm::vec4 startColor{1.0f};
    bool fadeOut = true;
    /// Quad size at emission and at the end of life, metres (linear in between).
    float startSize = 0.1f;
    float endSize = 0.1f;
    /// Plays whenever the object becomes live.
    bool playOnEnable = false;

    /// Emits a burst now and starts emitting at `emissionRate`.
    void Play();
    /// Stops emitting; the particles in flight live out their lives.
    void Stop();
    /// Removes every particle at once (emission goes on if playing).
    void Clear();
    /// Emitting, or particles still in flight.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    /// Emitting (between Play and Stop, for an emission rate above 0).
    bool isEmitting() const { return emitting_; }
    /// Times Play() was called since the system was created.
    int playCount() const { return playCount_; }
    /// The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Advances every particle by dt seconds and emits what the rate asks for (Update calls it with the frame time).
    void Simulate(float dt);

    /// Every live particle system of every scene, in the order they became live (the renderer draws these).
    static const std::vector<ParticleSystem*>& allParticleSystems() { return live_; }

    /// Reserves the buffer and seeds the generator.
    void Awake() override;
    void OnEnable() override;
    /// Stops and clears: a hidden effect does not come back mid-flight.
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> particles_;
    float emissionDebt_ = 0.0f;
    std::uint32_t randomState_ = 1;
    int playCount_ = 0;
    bool emitting_ = false;
    static inline std::vector<ParticleSystem*> live_;
};

}  // namespace engine
