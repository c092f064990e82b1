#include "game/combat/PlayerBow.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Pointer.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"
#include "engine/physics/Physics.h"
#include "game/combat/Arrow.h"
#include "game/combat/VolleyReach.h"
#include "game/core/BusSystem.h"
#include "game/core/Pooling.h"
#include "game/setup/PlayerRank.h"

void PlayerBow::Awake() {
    bowTransform = &transform();
    playerArrowLayer = engine::PhysicsLayers::NameToLayer("PlayerArrow");
    if (playerArrowLayer < 0) engine::Log::Error("PlayerBow: no physics layer named \"PlayerArrow\"");
}

void PlayerBow::OnEnable() {
    isLevelStart = false;
    turnSpineArchers = false;
    subscriptions.Add(BusSystem::OnNewLevelStart, this, &PlayerBow::LevelStart);
    subscriptions.Add(BusSystem::OnShootedModelChange, this, &PlayerBow::ShootedModelChange);
    subscriptions.Add(BusSystem::OnPlayersTakeAim, this, &PlayerBow::GetArrowInPool);
    subscriptions.Add(BusSystem::OnPlayersTakeShoot, this, &PlayerBow::ShootArrow);
    subscriptions.Add(BusSystem::OnCameraReady, this, &PlayerBow::CameraReady);
    subscriptions.Add(BusSystem::OnTurnTypeChange, this, &PlayerBow::TurnTypeChange);
    subscriptions.Add(BusSystem::OnPlayerAmountChange, this, &PlayerBow::PlayerAmountChange);
    subscriptions.Add(BusSystem::OnCameraReference, this, &PlayerBow::CameraReference);
    subscriptions.Add(BusSystem::OnPlayerBowReference, this, &PlayerBow::AimBowReference);
}

void PlayerBow::OnDisable() {
    isLevelStart = false;
    turnSpineArchers = false;
    subscriptions.Release();
}

void PlayerBow::Update() {
    if (!isLevelStart || !engine::Pointer::held() || !turnSpineArchers) return;
    if (playerSpineBone && aimBowTransform)
        playerSpineBone->SetEulerAngles({0.0f, 180.0f, aimBowTransform->eulerAngles().x});
    // The body moves under the held arrow (bobbing, bending): keep it seated on the bow. Only while it is still
    // here: a launched arrow has no parent, and its local origin is the world's.
    if (arrowClone && arrowTransform && arrowTransform->parent() == bowTransform) {
        arrowTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
        arrowTransform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void PlayerBow::LevelStart() { isLevelStart = true; }

void PlayerBow::ShootedModelChange(ShootedModelType type) {
    shootedModelType = type;
    if (bowModel) bowModel->SetActive(type != ShootedModelType::Spear);
    engine::Log::Debug("PlayerBow change: {}", ToString(type));
}

void PlayerBow::GetArrowInPool() {
    Pooling* pooling = Pooling::Instance();
    if (!pooling) {
        engine::Log::Error("PlayerBow: no arrow pool to take an arrow from");
        return;
    }
    engine::GameObject& taken = pooling->Arrow.GetItem();
    taken.SetTag("PlayerArrow");
    taken.SetLayer(playerArrowLayer);
    arrowClone = taken;
    arrowTransform = &taken.transform();
    arrowRigidbody = taken.GetComponent<engine::RigidBody>();
    arrow = taken.GetComponent<Arrow>();
    if (arrow && playerRank) arrow->ArrowDamage = playerRank->ArrowDamage;
    if (arrowRigidbody) arrowRigidbody->SetUseGravity(false);
    arrowTransform->SetParent(bowTransform, true);
    arrowTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    arrowTransform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (arrowRigidbody) arrowRigidbody->SetKinematic(true);
    taken.SetActive(true);
}

void PlayerBow::ShootArrow(glm::vec3 shootVelocity) {
    turnSpineArchers = false;
    // Only an arrow still held here flies: one already launched is stuck in someone or back in the pool.
    if (!arrowClone || arrowTransform->parent() != bowTransform) return;
    arrowTransform->SetParent(nullptr, true);
    if (arrowRigidbody) {
        arrowRigidbody->SetKinematic(false);
        arrowRigidbody->SetUseGravity(true);
        arrowRigidbody->SetVelocity(ReachFromBehind(shootVelocity, RowsBehindFront(), engine::Physics::gravity().y));
    }
    CameraFollowArrow();
    BusSystem::CallSoundPlay(SoundEffects::Shoot);
}

float PlayerBow::RowsBehindFront() const {
    // The archer stands on its trampoline, whose place in the grid is local to the army: row 0 at x = 0, each
    // row behind it further along -x.
    const engine::Transform* trampoline = playerRank ? playerRank->transform().parent() : nullptr;
    return trampoline ? -trampoline->localPosition().x : 0.0f;
}

void PlayerBow::CameraFollowArrow() {
    if (arrowCamera && arrowTransform) arrowCamera->SetFollow(arrowTransform);
    BusSystem::CallCameraChange(CameraType::Arrow);
}

void PlayerBow::CameraReady() { turnSpineArchers = turnType != TurnType::Enemy; }

void PlayerBow::TurnTypeChange(TurnType type) {
    if (type == TurnType::None) SetEnabled(false);
    turnType = type;
}

void PlayerBow::PlayerAmountChange() { BusSystem::CallPlayerBowReference(bowTransform); }

void PlayerBow::CameraReference(engine::VirtualCamera* camera) { arrowCamera = camera; }

void PlayerBow::AimBowReference(engine::Transform* aimBow) { aimBowTransform = aimBow; }
