#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

/// Watches both armies and ends the level when one side has no archers left.
class InfoSendUI : public engine::Component {
public:
    /// The player's archers' parent in the level; the player side is counted by its pool instead.
    engine::Transform* playersParent = nullptr;
    /// Its direct children are exactly the enemy archers still on the field.
    engine::Transform* enemysParent = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    /// Raises OnLevelDone(false) when no player archer is taken from the player pool.
    void PlayerAmountChange();
    /// Raises OnReloadEnemyAmount with the enemies left, then OnLevelDone(true) when none is left.
    void EnemyAmountChange();
};
