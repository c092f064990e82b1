/*
 * Runs a particle effect on the CPU, from emission to removal. Awake reserves the buffer and seeds
 * the generator, and must come before Play, because Emit only fills space already reserved. Each
 * Update passes the frame time to Simulate, which moves and ages the particles, drops the expired
 * ones and then emits what the rate has built up.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

void ParticleSystem::Awake() {
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    // xorshift32 must not start at 0; the instance id keeps two effects from flying in step.
    randomState_ = 0x9E3779B9u ^ static_cast<std::uint32_t>(instanceId());
    if (randomState_ == 0) randomState_ = 1;
}

void ParticleSystem::OnEnable() {
    live_.push_back(this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    ++playCount_;
    Emit(burstCount);
    emitting_ = emissionRate > 0.0f;
    // Drops the fraction left from an earlier run, so each Play starts its rate from zero.
    emissionDebt_ = 0.0f;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.size = startSize + (endSize - startSize) * t;
        if (fadeOut) p.color.a = startColor.a * (1.0f - t);
    }
    // Removed before emitting, so the freed places can be used in the same step. remove_if keeps
    // the order, and with it oldest first.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        // The fraction carries over between frames: at 30 per second and 1/60 s a frame adds 0.5,
        // so one particle leaves every second frame.
        emissionDebt_ += emissionRate * dt;
        const int due = static_cast<int>(emissionDebt_);
        emissionDebt_ -= static_cast<float>(due);
        Emit(due);
    }
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.drawnPosition();  // where a simulated body is drawn between its steps
    const glm::vec3 forward = t.forward();
    const glm::vec3 right = t.right();
    const glm::vec3 up = t.up();
    // At 0 degrees this is 1 and all particles fly straight forward; at 180 it is -1 and they
    // cover the whole sphere.
    const float cosCone = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    const int room = static_cast<int>(particles_.capacity()) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap of the cone: cos of the angle from forward uniform in [cosCone, 1].
        const float cosAngle = 1.0f - Random01() * (1.0f - cosCone);
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float turn = glm::two_pi<float>() * Random01();
        const glm::vec3 direction =
            forward * cosAngle + (right * std::cos(turn) + up * std::sin(turn)) * sinAngle;
        Particle p;
        p.position = origin;
        p.velocity = direction * (startSpeed * (1.0f - speedRandomness * Random01()));
        p.color = startColor;
        p.size = startSize;
        // The floor keeps the lifetime above zero, as Simulate divides by it.
        p.lifetime = std::max(1e-3f, lifetime * (1.0f - lifetimeRandomness * Random01()));
        particles_.push_back(p);
    }
}

float ParticleSystem::Random01() {
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(randomState_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
