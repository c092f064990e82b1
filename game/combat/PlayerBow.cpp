#include "game/combat/PlayerBow.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Pointer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/combat/VolleyReach.h"
#include "game/core/BusSystem.h"
#include "game/setup/PlayerRank.h"

namespace {

// Along the bow's forward axis, at the bow: the pose the player's drag keeps it in while the body moves.
void SeatOnBow(engine::Transform& arrow, engine::RigidBody* body, engine::Transform& bow) {
    arrow.SetParent(&bow, true);
    arrow.SetLocalPosition({0.0f, 0.0f, 0.0f});
    arrow.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (body) body->SetKinematic(true);
}

const BowSideRules PLAYER_BOW{"PlayerBow", "PlayerArrow", "PlayerArrow", &SeatOnBow};

}  // namespace

PlayerBow::PlayerBow() : ArcherBow(PLAYER_BOW) {}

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
    ArcherBow::OnDisable();
}

void PlayerBow::Update() {
    if (!isLevelStart || !engine::Pointer::held() || !turnSpineArchers) return;
    if (playerSpineBone && aimBowTransform)
        playerSpineBone->SetEulerAngles({0.0f, 180.0f, aimBowTransform->eulerAngles().x});
    // The body moves under the held arrow (bobbing, bending): keep it seated on the bow. Only while it is still
    // here: a launched arrow has no parent, and its local origin is the world's.
    if (HoldsArrow()) {
        arrowTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
        arrowTransform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void PlayerBow::LevelStart() { isLevelStart = true; }

void PlayerBow::GetArrowInPool() { TakeArrow(playerRank ? std::optional<int>(playerRank->ArrowDamage) : std::nullopt); }

void PlayerBow::ShootArrow(glm::vec3 shootVelocity) {
    turnSpineArchers = false;
    LaunchArrow(ReachFromBehind(shootVelocity, RowsBehindFront(), engine::Physics::gravity().y));
}

float PlayerBow::RowsBehindFront() const {
    // The archer stands on its trampoline, whose place in the grid is local to the army: row 0 at x = 0, each
    // row behind it further along -x.
    const engine::Transform* trampoline = playerRank ? playerRank->transform().parent() : nullptr;
    return trampoline ? -trampoline->localPosition().x : 0.0f;
}

void PlayerBow::CameraReady() { turnSpineArchers = turnType != TurnType::Enemy; }

void PlayerBow::TurnTypeChange(TurnType type) {
    if (type == TurnType::None) SetEnabled(false);
    turnType = type;
}

void PlayerBow::PlayerAmountChange() { BusSystem::CallPlayerBowReference(bowTransform); }

void PlayerBow::AimBowReference(engine::Transform* aimBow) { aimBowTransform = aimBow; }

void PlayerBow::HearShotLast() {
    if (!isLive()) return;
    // The subscription set still releases the pair: it stays the one equal entry, only later in the list.
    BusSystem::OnPlayersTakeShoot.MoveLast(this, &PlayerBow::ShootArrow);
}
