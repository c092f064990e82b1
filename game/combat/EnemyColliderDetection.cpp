#include "game/combat/EnemyColliderDetection.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Arrow.h"
#include "game/combat/Enemy.h"
#include "game/core/GameTypes.h"

void EnemyColliderDetection::OnCollisionEnter(const engine::Collision& collision) {
    if (!enemy || !collision.gameObject || !collision.gameObject->CompareTag("PlayerArrow")) return;
    const Arrow* arrow = collision.gameObject->GetComponent<Arrow>();
    if (!arrow) return;
    const int damage = arrow->ArrowDamage;
    if (gameObject().CompareTag("EnemyBody"))
        enemy->ColliderDetection(EnemyColliderType::Body, damage);
    else if (gameObject().CompareTag("EnemyHead"))
        enemy->ColliderDetection(EnemyColliderType::Head, damage);
}
