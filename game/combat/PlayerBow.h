#pragma once
#include "game/combat/ArcherBow.h"

class PlayerRank;

/// The bow of a player archer: the bow core (see ArcherBow) on the player's side. It answers OnPlayersTakeAim and
/// OnPlayersTakeShoot, tags its arrows "PlayerArrow" and seats them on the bow; each arrow flies a little faster the
/// further behind the front row the archer stands (ReachFromBehind). It announces itself as the aim bow on every
/// change of the army's size, and bends the archer's spine with the aim bow's pitch while the player drags in their
/// own turn.
///
/// The bow's object (the component's transform) is where the held arrow lies, pointing along the bow's forward
/// axis. The archer template gives each bow a child tagged "Bow" on the "PlayerBow" layer with a trigger
/// BoxCollider that encloses the held projectile: an arrow is 1 m long, centred on the bow (box centre (0, 0, 0));
/// a spear is 2.5 m long reaching back from the bow (centre (0, 0, −1.25)). A trigger of centre (0, 0, −1) and
/// size (0.4, 0.4, 3.4) in the bow's space encloses both; the arrow starts its flight when it leaves that volume.
class PlayerBow : public ArcherBow {
public:
    /// The archer's rank; its ArrowDamage goes onto each arrow.
    PlayerRank* playerRank = nullptr;
    /// The spine bone turned with the aim.
    engine::Transform* playerSpineBone = nullptr;

    PlayerBow();

    /// Subscribes; clears the battle and spine flags.
    void OnEnable() override;
    /// Leaves the bus; clears the battle and spine flags.
    void OnDisable() override;
    /// While the pointer is held in the player's turn: bends the spine with the aim bow, keeps the arrow seated.
    void Update() override;

    /// Handler of OnNewLevelStart: the battle has started.
    void LevelStart();
    /// Handler of OnPlayersTakeAim: takes an arrow from the pool and seats it on the bow.
    void GetArrowInPool();
    /// Handler of OnPlayersTakeShoot: launches the held arrow with a velocity in metres per second, scaled for the
    /// archer's row.
    void ShootArrow(glm::vec3 shootVelocity);
    /// Handler of OnCameraReady: the spine follows the aim unless it is the enemy's turn.
    void CameraReady();
    /// Handler of OnTurnTypeChange: None switches the bow off.
    void TurnTypeChange(TurnType type);
    /// Handler of OnPlayerAmountChange: announces this bow as the aim bow.
    void PlayerAmountChange();
    /// Handler of OnPlayerBowReference: keeps the aim bow (the last announcement wins).
    void AimBowReference(engine::Transform* aimBow);
    /// Moves this bow's shot handler to the back of OnPlayersTakeShoot's listeners, so that at the next shot its
    /// arrow is the one the arrow camera follows; nothing while the bow is off the bus.
    void HearShotLast();

    /// The aim bow this bow heard last, or nullptr.
    engine::Transform* AimBowTransform() const { return aimBowTransform; }
    /// How far behind the front row this archer's trampoline stands, metres (0 in the front row).
    float RowsBehindFront() const;
    /// The battle has started since the bow was enabled.
    bool IsLevelStart() const { return isLevelStart; }
    /// The spine follows the aim bow while the pointer is held.
    bool TurnSpineArchers() const { return turnSpineArchers; }

private:
    engine::Transform* aimBowTransform = nullptr;
    TurnType turnType = TurnType::None;
    bool isLevelStart = false;
    bool turnSpineArchers = false;
};
