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
class PlayerRank;

/// The bow of a player archer. On the player's aim it takes an arrow from the arrow pool, tags it "PlayerArrow",
/// gives it the archer's damage and seats it on the bow; on the shot it launches it with the announced velocity,
/// points the arrow camera at it and asks for the shot sound. It hides its bow model in spear levels, announces
/// itself as the aim bow on every change of the army's size, and bends the archer's spine with the aim bow's
/// pitch while the player drags in their own turn.
///
/// The bow's object (the component's transform) is where the held arrow lies, pointing along the bow's forward
/// axis. The archer template gives each bow a child tagged "Bow" on the "PlayerBow" layer with a trigger
/// BoxCollider that encloses the held projectile: an arrow is 1 m long, centred on the bow (box centre (0, 0, 0));
/// a spear is 2.5 m long reaching back from the bow (centre (0, 0, −1.25)). A trigger of centre (0, 0, −1) and
/// size (0.4, 0.4, 3.4) in the bow's space encloses both; the arrow starts its flight when it leaves that volume.
class PlayerBow : public engine::Component {
public:
    /// The archer's rank; its ArrowDamage goes onto each arrow.
    PlayerRank* playerRank = nullptr;
    /// The visible bow.
    engine::GameObject* bowModel = nullptr;
    /// The spine bone turned with the aim.
    engine::Transform* playerSpineBone = nullptr;

    /// Keeps its own transform and the "PlayerArrow" layer number.
    void Awake() override;
    /// Subscribes; clears the battle and spine flags.
    void OnEnable() override;
    /// Unsubscribes; clears the battle and spine flags.
    void OnDisable() override;
    /// While the pointer is held in the player's turn: bends the spine with the aim bow, keeps the arrow seated.
    void Update() override;

    /// Handler of OnNewLevelStart: the battle has started.
    void LevelStart();
    /// Handler of OnShootedModelChange: the bow model shows for arrows and hides for spears.
    void ShootedModelChange(ShootedModelType type);
    /// Handler of OnPlayersTakeAim: takes an arrow from the pool and seats it on the bow.
    void GetArrowInPool();
    /// Handler of OnPlayersTakeShoot: launches the held arrow with a velocity in metres per second.
    void ShootArrow(glm::vec3 shootVelocity);
    /// Handler of OnCameraReady: the spine follows the aim unless it is the enemy's turn.
    void CameraReady();
    /// Handler of OnTurnTypeChange: None switches the bow off.
    void TurnTypeChange(TurnType type);
    /// Handler of OnPlayerAmountChange: announces this bow as the aim bow.
    void PlayerAmountChange();
    /// Handler of OnCameraReference: keeps the arrow camera.
    void CameraReference(engine::VirtualCamera* camera);
    /// Handler of OnPlayerBowReference: keeps the aim bow (the last announcement wins).
    void AimBowReference(engine::Transform* aimBow);
    /// Makes the arrow camera follow the arrow taken last and switches to it.
    void CameraFollowArrow();

    /// The arrow object taken last, or nullptr.
    engine::GameObject* ArrowClone() const { return arrowClone.get(); }
    /// The aim bow this bow heard last, or nullptr.
    engine::Transform* AimBowTransform() const { return aimBowTransform; }
    /// How far behind the front row this archer's trampoline stands, metres (0 in the front row).
    float RowsBehindFront() const;
    /// The arrow camera heard last, or nullptr.
    engine::VirtualCamera* ArrowCamera() const { return arrowCamera; }
    /// The battle has started since the bow was enabled.
    bool IsLevelStart() const { return isLevelStart; }
    /// The spine follows the aim bow while the pointer is held.
    bool TurnSpineArchers() const { return turnSpineArchers; }

private:
    engine::VirtualCamera* arrowCamera = nullptr;
    engine::Transform* bowTransform = nullptr;
    engine::Transform* aimBowTransform = nullptr;
    ShootedModelType shootedModelType = ShootedModelType::Arrow;
    engine::Ref<engine::GameObject> arrowClone;
    engine::Transform* arrowTransform = nullptr;
    engine::RigidBody* arrowRigidbody = nullptr;
    Arrow* arrow = nullptr;
    TurnType turnType = TurnType::None;
    int playerArrowLayer = 0;
    bool isLevelStart = false;
    bool turnSpineArchers = false;
    engine::Subscriptions subscriptions;
};
