#include "game/combat/PlayerColliderDetection.h"

#include "game/combat/Player.h"

namespace {
constexpr HitZoneTags PLAYER_ZONES{"EnemyArrow", "PlayerHead", "PlayerBody"};
}  // namespace

void PlayerColliderDetection::OnCollisionEnter(const engine::Collision& collision) {
    if (!player) return;
    if (const std::optional<ArrowHit> hit = HarmfulHit(collision, gameObject(), PLAYER_ZONES))
        player->ColliderDetection(hit->head ? PlayerColliderType::Head : PlayerColliderType::Body, hit->damage);
}
