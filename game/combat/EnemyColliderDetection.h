#pragma once
#include "engine/scene/Component.h"

class Enemy;

/// Sits on a enemy archer's head or body hit zone (its object tagged "EnemyHead" or "EnemyBody") and hands every
/// "PlayerArrow" that touches it to the archer as a hit of that zone, with the arrow's damage. Contacts with anything
/// else, and on a zone with neither tag, are ignored: an archer is never hurt by its own side's arrows.
class EnemyColliderDetection : public engine::Component {
public:
    /// The archer hit through this zone.
    Enemy* enemy = nullptr;

    /// First contact of the zone's collider with another collider.
    void OnCollisionEnter(const engine::Collision& collision) override;
};
