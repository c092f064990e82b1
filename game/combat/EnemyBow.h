#pragma once
#include "game/combat/ArcherBow.h"

class EnemyRank;

/// The bow of an enemy archer: the bow core (see ArcherBow) on the enemy's side. It answers OnEnemysTakeAim and
/// OnEnemysTakeShoot, tags its arrows "EnemyArrow" and holds them at the bow pointing toward −x, pitched like the
/// bow, whatever way the archer's body happens to turn.
///
/// The archer template gives each bow a child tagged "Bow" on the "EnemyBow" layer with a trigger BoxCollider that
/// encloses the held projectile. The arrow is held with its forward axis along world −x: an arrow is 1 m long
/// centred on the bow, a spear 2.5 m reaching back (toward +x) from it. For an enemy facing −x (yaw −90) a trigger of
/// centre (0, 0, −1) and size (0.4, 0.4, 3.4) in the bow's space encloses both.
class EnemyBow : public ArcherBow {
public:
    /// The archer's rank; its ArrowDamage goes onto each arrow.
    EnemyRank* enemyRank = nullptr;

    EnemyBow();

    /// Listens, while live, for the enemy side's aim and shot, the level's missile and the camera reference.
    void OnEnable() override;

    /// Handler of OnEnemysTakeAim: takes an arrow from the pool and holds it at the bow.
    void GetArrowInPool();
    /// Handler of OnEnemysTakeShoot: launches the held arrow with a velocity in metres per second.
    void ShootArrow(glm::vec3 shootVelocity);
};
