// The CPU particle effect in a real scene: the burst's shape, the simulation, emission over time and its limits.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/AllocationCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A particle system on an object at (1, 2, 3) facing +x.
class ParticleSystemTest : public ::testing::Test {
protected:
    // A yaw of 90 degrees turns the object's forward from +z to +x, so the tests can read the
    // forward speed straight from velocity.x. With no randomness in the lifetime, all particles of
    // a burst die together after 0.5 s.
    ParticleSystemTest() {
        engine::GameObject& object = scene.CreateGameObject("Blood");
        object.transform().SetPosition({1, 2, 3});
        object.transform().SetEulerAngles({0, 90, 0});
        particles = &object.AddComponent<engine::ParticleSystem>();
        particles->burstCount = 40;
        particles->maxParticles = 64;
        particles->startSpeed = 4.0f;
        particles->speedRandomness = 0.5f;
        particles->coneAngle = 20.0f;
        particles->lifetime = 0.5f;
        particles->lifetimeRandomness = 0.0f;
        particles->startColor = {0.8f, 0, 0, 1};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(kFrame);
    }

    engine::Scene scene;
    engine::ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, PlayBurstsFromTheObjectIntoTheConeAroundItsForwardAtTheSetSpeeds) {
    particles->Play();

    ASSERT_EQ(particles->particles().size(), 40u);
    for (const engine::Particle& p : particles->particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        // A start speed of 4 with a randomness of 0.5 allows speeds from 4 * (1 - 0.5) = 2 up to
        // 4.
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        // The x component divided by the speed is the cosine of the angle to +x. Rounding can push
        // it slightly above 1, where acos returns NaN, hence the min.
        EXPECT_LE(glm::degrees(std::acos(std::min(1.0f, p.velocity.x / speed))), 20.0f + 1e-3f);
        EXPECT_EQ(p.color, glm::vec4(0.8f, 0, 0, 1));
    }
    EXPECT_NE(particles->particles()[0].velocity, particles->particles()[1].velocity) << "a spray, not a beam";
}

TEST_F(ParticleSystemTest, ParticlesFallFadeAndDieAtTheEndOfTheirLife) {
    particles->gravity = {0, -10, 0};
    particles->Play();
    // This is a copy, because the simulation goes on to change the particles and the starting
    // values are needed for comparison.
    const engine::Particle first = particles->particles()[0];

    Frames(15);  // 0.25 s: half their life
    const engine::Particle& later = particles->particles()[0];
    // A quarter of a second at -10 changes the fall speed by 2.5.
    EXPECT_NEAR(later.velocity.y, first.velocity.y - 2.5f, 1e-3f);
    // Even the slowest particle at the edge of the cone flies forward at 2 * cos(20°) ≈ 1.88,
    // which is about 0.47 in 0.25 s and so clears the 0.4.
    EXPECT_GT(later.position.x, first.position.x + 0.4f) << "they fly off along forward";
    EXPECT_NEAR(later.color.a, 0.5f, 0.02f);
    EXPECT_TRUE(particles->isAlive());

    // That makes 31 frames, or about 0.517 s. The one frame beyond the 30 of a full life keeps
    // rounding from deciding the result.
    Frames(16);
    EXPECT_TRUE(particles->particles().empty());
    EXPECT_FALSE(particles->isAlive());
}

TEST_F(ParticleSystemTest, EmissionRateKeepsEmittingUntilStopAndTheBufferNeverGrows) {
    particles->burstCount = 0;
    particles->emissionRate = 30.0f;
    // A life of 10 s outlasts the 90 frames stepped here, so no particle dies and the size of the
    // list equals the number emitted.
    particles->lifetime = 10.0f;
    particles->Play();
    Frames(60);
    EXPECT_NEAR(static_cast<float>(particles->particles().size()), 30.0f, 1.0f);

    particles->Stop();
    const std::size_t stopped = particles->particles().size();
    Frames(30);
    // Stop ends the emission but leaves the live particles in place.
    EXPECT_EQ(particles->particles().size(), stopped);

    // About 30 particles are still alive, so only some 34 of the 100 fit under the limit of 64.
    particles->burstCount = 100;
    particles->Play();
    EXPECT_EQ(particles->particles().size(), 64u) << "bursts beyond maxParticles are dropped";
}

TEST_F(ParticleSystemTest, PlayingAndSimulatingAllocateNothingAndLeaveTheGamesRandomSequenceAlone) {
    // One frame runs before counting starts, so work done only on the first step is not charged to
    // the effect.
    Frames(1);
    engine::Random::Seed(5);
    engine::Random::Value();
    const float expected = engine::Random::Value();  // the second number drawn after seeding
    engine::Random::Seed(5);
    std::int64_t allocations = 0;
    {
        test::AllocationScope scope;
        particles->Play();
        // 40 frames last about 0.67 s, longer than the 0.5 s life, so the count covers birth,
        // simulation and death as well as a second burst.
        for (int i = 0; i < 40; ++i) scene.Step(kFrame);
        particles->Play();
        allocations = scope.Count();
    }
    // After reseeding, this is the first number and the next is the second. If the effect had
    // drawn from the shared generator, the sequence would have moved on and the values would
    // differ.
    engine::Random::Value();
    EXPECT_EQ(engine::Random::Value(), expected);
    EXPECT_EQ(allocations, 0);
}

TEST_F(ParticleSystemTest, HidingTheEffectClearsItAndPlayOnEnablePlaysWhenShown) {
    particles->Play();
    particles->gameObject().SetActive(false);
    EXPECT_TRUE(particles->particles().empty());

    // The flag is set while the object is inactive, so it takes effect when SetActive shows the
    // object again.
    particles->playOnEnable = true;
    particles->gameObject().SetActive(true);
    EXPECT_EQ(particles->particles().size(), 40u);
    // One explicit Play and one on enabling make two.
    EXPECT_EQ(particles->playCount(), 2);
}

}  // namespace
