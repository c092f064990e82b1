#pragma once
#include "game/combat/ArcherHitZone.h"

/// A player archer's hit zone (see ArcherHitZone): on an object tagged "PlayerHead" or "PlayerBody", it is hurt by
/// the enemy's arrows ("EnemyArrow") only.
class PlayerColliderDetection : public ArcherHitZone {
public:
    PlayerColliderDetection();
};
