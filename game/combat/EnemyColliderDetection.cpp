/*
 * Sets up the shared hit zone with the enemy side's tags.
 */
#include "game/combat/EnemyColliderDetection.h"

namespace {
constexpr HitZoneTags ENEMY_ZONES{"PlayerArrow", "EnemyHead", "EnemyBody"};
}  // namespace

EnemyColliderDetection::EnemyColliderDetection() : ArcherHitZone(ENEMY_ZONES) {}
