#include "game/combat/EnemyShootManager.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"
#include "game/combat/ProjectileMathCalculator.h"
#include "game/core/BusSystem.h"

using Corvane::Shoot::ProjectileMathCalculator;

void EnemyShootManager::Awake() {
    gravity = engine::Physics::gravity().y;
    enemyBowState = BowState::Standby;
}

void EnemyShootManager::OnEnable() {
    subscriptions.Add(BusSystem::OnCameraReady, this, &EnemyShootManager::CameraReady);
    subscriptions.Add(BusSystem::OnTurnTypeChange, this, &EnemyShootManager::TurnTypeChange);
}

void EnemyShootManager::CameraReady() {
    if (turnType == TurnType::Enemy) {
        enemyBowState = BowState::Ready;
        StartRoutine(ShootArrow());
        // Every contact of the player's volley brings one more camera-ready moment; only the first one fires.
        turnType = TurnType::None;
        return;
    }
    enemyBowState = BowState::Standby;
}

void EnemyShootManager::TurnTypeChange(TurnType type) { turnType = type; }

engine::Routine EnemyShootManager::ShootArrow() {
    if (enemyBowState != BowState::Ready) co_return;
    CalculateShoot();
    BusSystem::CallEnemysTakeAim();
    co_await engine::WaitForSeconds(shootWaitDuration);
    // Not checked again: the arrows already sit on the bows and must leave them.
    BusSystem::CallEnemysTakeShoot(shootVelocity);
}

void EnemyShootManager::CalculateShoot() {
    // The draws keep this order, so a seed always gives the same volleys.
    const float degree = engine::Random::Range(shootDegree.x, shootDegree.y);
    const float height = engine::Random::Range(shootHeight.x, shootHeight.y);

    // The angle only sets the horizontal speed; the peak height sets the vertical one.
    const float flightTime = std::fabs(ProjectileMathCalculator::TimeOfFlight(shootPower, degree, 0.0f, gravity));
    const float distance = ProjectileMathCalculator::Distance(shootPower, degree, flightTime);
    const float lateral = std::fabs(distance) / flightTime;

    const glm::vec3 from = enemysTransform ? enemysTransform->position() : glm::vec3(0.0f);
    const glm::vec3 target(-shootPower, 0.0f, 0.0f);
    float impliedGravity = 0.0f;  // the arrows fly under the engine's gravity instead
    ProjectileMathCalculator::SolveBallisticArcLateral(from, lateral, target, height, shootVelocity, impliedGravity);
}
