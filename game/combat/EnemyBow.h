#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Subscriptions.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class RigidBody;
class Transform;
class VirtualCamera;
}  // namespace engine
class Arrow;
class EnemyRank;

/// The bow of an enemy archer. On the enemy's aim it takes an arrow from the arrow pool, tags it "EnemyArrow",
/// gives it the archer's damage and holds it at the bow pointing toward −x, pitched like the bow; on the shot it
/// launches it with the announced velocity, points the arrow camera at it and asks for the shot sound. It hides its
/// bow model in spear levels.
///
/// The archer template gives each bow a child tagged "Bow" on the "EnemyBow" layer with a trigger BoxCollider that
/// encloses the held projectile. The arrow is held with its forward axis along world −x: an arrow is 1 m long
/// centred on the bow, a spear 2.5 m reaching back (toward +x) from it. For an enemy facing −x (yaw −90) a trigger of
/// centre (0, 0, −1) and size (0.4, 0.4, 3.4) in the bow's space encloses both.
class EnemyBow : public engine::Component {
public:
    /// The visible bow.
    engine::GameObject* bowModel = nullptr;
    /// The archer's rank; its ArrowDamage goes onto each arrow.
    EnemyRank* enemyRank = nullptr;

    /// Keeps its own transform and the "EnemyArrow" layer number.
    void Awake() override;
    /// Subscribes.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Handler of OnEnemysTakeAim: takes an arrow from the pool and holds it at the bow.
    void GetArrowInPool();
    /// Handler of OnEnemysTakeShoot: launches the held arrow with a velocity in metres per second.
    void ShootArrow(glm::vec3 shootVelocity);
    /// Handler of OnShootedModelChange: the bow model shows for arrows and hides for spears.
    void ShootedModelChange(ShootedModelType type);
    /// Handler of OnCameraReference: keeps the arrow camera.
    void ArrowCameraReferance(engine::VirtualCamera* camera);
    /// Makes the arrow camera follow the arrow taken last and switches to it.
    void CameraFollowArrow();

    /// The arrow object taken last, or nullptr.
    engine::GameObject* ArrowClone() const { return arrowClone.get(); }
    /// The arrow camera heard last, or nullptr.
    engine::VirtualCamera* ArrowCamera() const { return arrowCamera; }

private:
    engine::VirtualCamera* arrowCamera = nullptr;
    engine::Transform* bowTransform = nullptr;
    ShootedModelType shootedModelType = ShootedModelType::Arrow;
    engine::Ref<engine::GameObject> arrowClone;
    engine::Transform* arrowTransform = nullptr;
    engine::RigidBody* arrowRigidbody = nullptr;
    Arrow* arrow = nullptr;
    int enemyArrowLayer = 0;
    engine::Subscriptions subscriptions;
};
