/*
 * Hands an archer's bones over to physics and takes them back. Awake records local poses in
 * ragdollPart order, and ChangeRagdoll restores them by the same index, so that list must keep its
 * order in between.
 */
#include "game/combat/Ragdoll.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"

namespace {

glm::vec3 Normalized(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void Ragdoll::Awake() {
    restPoses.clear();
    for (const engine::RigidBody* part : ragdollPart) {
        const engine::Transform& bone = part->transform();
        restPoses.push_back({bone.localPosition(), bone.localRotation()});
    }
}

void Ragdoll::ChangeRagdoll(bool ragdollState) {
    // The push directions are read before anything moves.
    glm::vec3 back(0.0f);
    // Without a meshRenderer both directions stay zero, so the bones get zero velocity and simply
    // drop.
    glm::vec3 side(0.0f);
    if (meshRenderer) {
        back = Normalized(-meshRenderer->transform().forward());
        side = Normalized(meshRenderer->transform().right());
    }

    if (rig) rig->SetActive(!ragdollState);
    if (animator) animator->SetEnabled(!ragdollState);
    engine::Material* material = ragdollState ? gray : original;
    if (meshRenderer) meshRenderer->SetSharedMaterial(material);
    for (engine::MeshRenderer* renderer : bodyRenderers) renderer->SetSharedMaterial(material);

    // Bodies and colliders are enabled first, so the loop below sets gravity and velocity on
    // enabled bodies.
    if (ragdollState) {
        for (engine::RigidBody* part : ragdollPart) part->SetEnabled(true);
        for (engine::Collider* collider : ragdollColliders) collider->SetEnabled(true);
    }
    for (engine::RigidBody* part : ragdollPart) {
        part->SetUseGravity(ragdollState);
        part->SetKinematic(!ragdollState);
        // With a = 10 and b = -3 a bone leaves at 10 backwards and 3 to the left, about 10.4 m/s
        // in total. Both numbers are drawn when switching off too.
        const float a = engine::Random::Range(7.0f, 13.0f);
        const float b = engine::Random::Range(-5.0f, 5.0f);
        part->SetVelocity(back * a + side * b);
    }
    if (!ragdollState) {
        for (engine::Collider* collider : ragdollColliders) collider->SetEnabled(false);
        for (engine::RigidBody* part : ragdollPart) part->SetEnabled(false);
        // The second bound covers a call before Awake: restPoses is empty then, and the bones keep
        // their current pose.
        for (std::size_t i = 0; i < ragdollPart.size() && i < restPoses.size(); ++i) {
            engine::Transform& bone = ragdollPart[i]->transform();
            bone.SetLocalPosition(restPoses[i].position);
            bone.SetLocalRotation(restPoses[i].rotation);
        }
    }
}
