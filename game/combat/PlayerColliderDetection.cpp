#include "game/combat/PlayerColliderDetection.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Arrow.h"
#include "game/combat/Player.h"
#include "game/core/GameTypes.h"

void PlayerColliderDetection::OnCollisionEnter(const engine::Collision& collision) {
    if (!player || !collision.gameObject || !collision.gameObject->CompareTag("EnemyArrow")) return;
    const Arrow* arrow = collision.gameObject->GetComponent<Arrow>();
    if (!arrow) return;
    const int damage = arrow->ArrowDamage;
    if (gameObject().CompareTag("PlayerBody"))
        player->ColliderDetection(PlayerColliderType::Body, damage);
    else if (gameObject().CompareTag("PlayerHead"))
        player->ColliderDetection(PlayerColliderType::Head, damage);
}
