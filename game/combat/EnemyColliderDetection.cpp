#include "game/combat/EnemyColliderDetection.h"

#include "game/combat/Enemy.h"

namespace {
constexpr HitZoneTags ENEMY_ZONES{"PlayerArrow", "EnemyHead", "EnemyBody"};
}  // namespace

void EnemyColliderDetection::OnCollisionEnter(const engine::Collision& collision) {
    if (!enemy) return;
    if (const std::optional<ArrowHit> hit = HarmfulHit(collision, gameObject(), ENEMY_ZONES))
        enemy->ColliderDetection(hit->head ? EnemyColliderType::Head : EnemyColliderType::Body, hit->damage);
}
