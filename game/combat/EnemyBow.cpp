#include "game/combat/EnemyBow.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"
#include "game/combat/Arrow.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/setup/EnemyRank.h"

void EnemyBow::Awake() {
    bowTransform = &transform();
    enemyArrowLayer = engine::PhysicsLayers::NameToLayer("EnemyArrow");
    if (enemyArrowLayer < 0) engine::Log::Error("EnemyBow: no physics layer named \"EnemyArrow\"");
}

void EnemyBow::OnEnable() {
    subscriptions.Add(BusSystem::OnEnemysTakeAim, this, &EnemyBow::GetArrowInPool);
    subscriptions.Add(BusSystem::OnEnemysTakeShoot, this, &EnemyBow::ShootArrow);
    subscriptions.Add(BusSystem::OnShootedModelChange, this, &EnemyBow::ShootedModelChange);
    subscriptions.Add(BusSystem::OnCameraReference, this, &EnemyBow::ArrowCameraReferance);
}

void EnemyBow::OnDisable() {
    subscriptions.Release();
}

void EnemyBow::GetArrowInPool() {
    Pooling* pooling = Pooling::Instance();
    if (!pooling) {
        engine::Log::Error("EnemyBow: no arrow pool to take an arrow from");
        return;
    }
    engine::GameObject& taken = pooling->Arrow.GetItem();
    taken.SetTag("EnemyArrow");
    taken.SetLayer(enemyArrowLayer);
    arrowClone = taken;
    arrowTransform = &taken.transform();
    arrowRigidbody = taken.GetComponent<engine::RigidBody>();
    arrow = taken.GetComponent<Arrow>();
    if (arrow && enemyRank) arrow->ArrowDamage = enemyRank->ArrowDamage;
    if (arrowRigidbody) arrowRigidbody->SetUseGravity(false);
    // Toward −x, pitched like the bow, whatever way the archer's body happens to turn.
    arrowTransform->SetPosition(bowTransform->position());
    arrowTransform->SetEulerAngles({bowTransform->eulerAngles().x, -90.0f, 0.0f});
    if (arrowRigidbody) arrowRigidbody->SetKinematic(true);
    arrowTransform->SetParent(bowTransform, true);
    taken.SetActive(true);
}

void EnemyBow::ShootArrow(glm::vec3 shootVelocity) {
    // Only an arrow still held here flies: one already launched is stuck in someone or back in the pool.
    if (!arrowClone || arrowTransform->parent() != bowTransform) return;
    arrowTransform->SetParent(nullptr, true);
    if (arrowRigidbody) {
        arrowRigidbody->SetKinematic(false);
        arrowRigidbody->SetUseGravity(true);
        arrowRigidbody->SetVelocity(shootVelocity);
    }
    CameraFollowArrow();
    BusSystem::CallSoundPlay(SoundEffects::Shoot);
}

void EnemyBow::ShootedModelChange(ShootedModelType type) {
    shootedModelType = type;
    if (bowModel) bowModel->SetActive(type != ShootedModelType::Spear);
    engine::Log::Debug("Enemy Bow change: {}", ToString(type));
}

void EnemyBow::ArrowCameraReferance(engine::VirtualCamera* camera) { arrowCamera = camera; }

void EnemyBow::CameraFollowArrow() {
    if (arrowCamera && arrowTransform) arrowCamera->SetFollow(arrowTransform);
    BusSystem::CallCameraChange(CameraType::Arrow);
}
