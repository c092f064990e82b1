/*
 * Supplies the enemy's tags and seating pose to the shared bow core and ties it to the bus: the
 * aim announcement takes and seats an arrow, and the later shot announcement launches it.
 */
#include "game/combat/EnemyBow.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/core/BusSystem.h"
#include "game/setup/EnemyRank.h"

namespace {

// Toward −x, pitched like the bow, whatever way the archer's body happens to turn.
void SeatTowardThePlayer(engine::Transform& arrow, engine::RigidBody* body, engine::Transform& bow) {
    arrow.SetPosition(bow.position());
    // Only the pitch comes from the bow: one pitched 20 degrees gives (20, -90, 0), whatever its
    // yaw or roll.
    arrow.SetEulerAngles({bow.eulerAngles().x, -90.0f, 0.0f});
    if (body) body->SetKinematic(true);
    arrow.SetParent(&bow, true);
}

const BowSideRules ENEMY_BOW{"EnemyBow", "EnemyArrow", "EnemyArrow", &SeatTowardThePlayer};

}  // namespace

EnemyBow::EnemyBow() : ArcherBow(ENEMY_BOW) {}

void EnemyBow::OnEnable() {
    subscriptions.Add(BusSystem::OnEnemysTakeAim, this, &EnemyBow::GetArrowInPool);
    subscriptions.Add(BusSystem::OnEnemysTakeShoot, this, &EnemyBow::ShootArrow);
    subscriptions.Add(BusSystem::OnShootedModelChange, this, &EnemyBow::ShootedModelChange);
    subscriptions.Add(BusSystem::OnCameraReference, this, &EnemyBow::CameraReference);
}

// A missing rank passes an empty optional, which stays distinct from a damage of 0.
void EnemyBow::GetArrowInPool() { TakeArrow(enemyRank ? std::optional<int>(enemyRank->ArrowDamage) : std::nullopt); }

void EnemyBow::ShootArrow(glm::vec3 shootVelocity) { LaunchArrow(shootVelocity); }
