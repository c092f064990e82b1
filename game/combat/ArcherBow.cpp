/*
 * Carries an arrow from pool to flight. TakeArrow prepares a pooled arrow and seats it on the bow,
 * and LaunchArrow detaches it, frees its body and turns the camera and sound to it. Awake must run
 * before the first TakeArrow, which uses the transform and layer number kept there.
 */
#include "game/combat/ArcherBow.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"
#include "game/combat/Arrow.h"
#include "game/core/BusSystem.h"
#include "game/core/SoundPlace.h"
#include "game/core/Pooling.h"

void ArcherBow::Awake() {
    bowTransform = &transform();
    arrowLayer = engine::PhysicsLayers::NameToLayer(rules.arrowLayer);
    if (arrowLayer < 0) engine::Log::Error("{}: no physics layer named \"{}\"", rules.name, rules.arrowLayer);
}

void ArcherBow::TakeArrow(std::optional<int> damage) {
    Pooling* pooling = Pooling::Find(scene());
    if (!pooling) {
        engine::Log::Error("{}: no arrow pool to take an arrow from", rules.name);
        return;
    }
    engine::GameObject& taken = pooling->Arrow.GetItem();
    taken.SetTag(rules.arrowTag);
    taken.SetLayer(arrowLayer);
    arrowClone = taken;
    arrowTransform = &taken.transform();
    arrowRigidbody = taken.GetComponent<engine::RigidBody>();
    // Without a `damage` value the arrow keeps the ArrowDamage it already has.
    if (Arrow* arrow = taken.GetComponent<Arrow>(); arrow && damage) arrow->ArrowDamage = *damage;
    if (arrowRigidbody) arrowRigidbody->SetUseGravity(false);
    rules.seat(*arrowTransform, arrowRigidbody, *bowTransform);
    // Activated last, so that Arrow::OnEnable runs with tag, layer, damage and seat already in
    // place.
    taken.SetActive(true);
}

// Parentage is the test: launching clears the parent, and a hit may then attach the arrow to an
// archer, so neither counts as held.
bool ArcherBow::HoldsArrow() const { return arrowClone && arrowTransform && arrowTransform->parent() == bowTransform; }

void ArcherBow::LaunchArrow(glm::vec3 velocity) {
    // Only an arrow still held here flies: one already launched is stuck in someone or back in the pool.
    if (!HoldsArrow()) return;
    // From here HoldsArrow() is false, so a repeated launch returns early.
    arrowTransform->SetParent(nullptr, true);
    if (arrowRigidbody) {
        // The seat left the body kinematic and TakeArrow turned gravity off; both are undone
        // before the velocity is given.
        arrowRigidbody->SetKinematic(false);
        arrowRigidbody->SetUseGravity(true);
        arrowRigidbody->SetVelocity(velocity);
    }
    CameraFollowArrow();
    SoundPlace::Play(SoundEffects::Shoot, arrowTransform->position());
}

void ArcherBow::ShootedModelChange(ShootedModelType type) {
    if (bowModel) bowModel->SetActive(type != ShootedModelType::Spear);
    engine::Log::Debug("{} change: {}", rules.name, ToString(type));
}

void ArcherBow::CameraReference(engine::VirtualCamera* camera) { arrowCamera = camera; }

void ArcherBow::CameraFollowArrow() {
    if (arrowCamera && arrowTransform) arrowCamera->SetFollow(arrowTransform);
    // Announced even when there is no camera or arrow to follow.
    BusSystem::CallCameraChange(CameraType::Arrow);
}
