#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

/// Watches both armies and ends the level when one side has no archers left. A level ends once: after its
/// OnLevelDone this instance raises no other, even when the last archer of the other side dies right after.
class InfoSendUI : public engine::Component {
public:
    /// The player's archers' parent in the level; the player side is counted by its pool instead.
    engine::Transform* playersParent = nullptr;
    /// Its direct children are exactly the enemy archers still on the field.
    engine::Transform* enemysParent = nullptr;

    /// Throws MissingPart when the template wired no enemysParent: without it every enemy count is 0, a won level.
    void Awake() override;
    void OnEnable() override;

    /// Raises OnLevelDone(false) when no player archer is taken from the player pool and the level has not ended.
    void PlayerAmountChange();
    /// Raises OnReloadEnemyAmount with the enemies left, then OnLevelDone(true) when none is left and the level
    /// has not ended.
    void EnemyAmountChange();

    /// Whether this level has ended (OnLevelDone was raised by this instance).
    bool LevelEnded() const { return levelEnded; }

private:
    void EndLevel(bool isWin);

    // A dying archer goes back to its pool 2.2 s after its death, and the level end does not stop the enemies'
    // returns: the last enemy can still report after the player's side has lost, or the other way round.
    bool levelEnded = false;
};
