#pragma once
#include "game/combat/ArcherHitZone.h"

/// Where an arrow of the player's ("PlayerArrow") hurts an enemy archer (see ArcherHitZone): its zones tagged
/// "EnemyHead" and "EnemyBody".
class EnemyColliderDetection : public ArcherHitZone {
public:
    EnemyColliderDetection();
};
