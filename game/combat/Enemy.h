#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Subscriptions.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Image;
class TextMesh;
class Transform;
}  // namespace engine
class EnemyRank;
class Ragdoll;
struct IntVariable;

/// An enemy archer's health and its part in the battle. When activated at its spawn point it takes its full health
/// from the enemy's health table for its rank.
class Enemy : public engine::Component {
public:
    /// Health by rank, index = rank value (Rank1 = 0), 14 entries: the enemy's own table.
    std::vector<IntVariable*> rankHealth;
    /// The transform that bobs.
    engine::Transform* enemyTransform = nullptr;
    /// The archer's rank; its EnemyRankType picks the health entry.
    EnemyRank* enemyRank = nullptr;
    /// The archer's ragdoll switch.
    Ragdoll* enemyRagdoll = nullptr;
    /// Played on every hit.
    engine::ParticleSystem* bloodParticle = nullptr;
    /// Receives the trigger "TakeDamage".
    engine::Animator* enemyAnimator = nullptr;
    /// Health bar; its fill amount shows health over maximum.
    engine::Image* healthBar = nullptr;
    /// The health bar's canvas, hidden at death.
    engine::GameObject* healthBarCanvasGameObject = nullptr;
    /// Flashes on a head hit.
    engine::TextMesh* headshotText = nullptr;

    // Parameters
    /// Whether the archer bobs during the battle.
    bool jump = false;
    /// Local height of the top of a bob, metres.
    float jumpTopPosY = 0.0f;
    /// Local height of the bottom of a bob, metres.
    float jumpBottomPosY = 0.0f;
    /// Ease of the upward move.
    engine::AnimationCurve moveUp;
    /// Ease of the downward move.
    engine::AnimationCurve moveDown;
    /// Duration of the upward move, seconds.
    float moveTopDuration = 0.0f;
    /// Duration of the downward move, seconds.
    float moveBottomDuration = 0.0f;

    /// Subscribes; takes full health for the archer's rank, fills the bar, shows it and hides the headshot label.
    void OnEnable() override;
    /// Unsubscribes, stops bobbing and switches the ragdoll off.
    void OnDisable() override;

    /// A hit by an arrow of `damageAmount` health points: a head hit costs one and a half times that (rounded to
    /// the nearest, halves to even) and flashes the headshot label; then blood and the "TakeDamage" trigger.
    void ColliderDetection(EnemyColliderType kind, int damageAmount);
    /// Takes `damage` health points, tweens the bar, and at 0 or below dies: bar hidden, bobbing stopped, ragdoll
    /// on, and back to the pool 2.2 seconds later.
    void DecreaseEnemyHealth(int damage);
    /// Builds and starts the endless bobbing sequence of `enemyTransform`'s local height.
    void MovementUpDown();

    /// Handler of OnNewLevelStart: starts bobbing if `jump`.
    void LevelStart();
    /// Handler of OnLevelDone; the outcome is not used: stops bobbing, ragdoll off.
    void LevelDone(bool isWin);

    /// The running bobbing sequence (inactive when the archer does not bob).
    const engine::Sequence& UpDownMovementSequence() const { return upDownMovementSequence; }

    /// Current health.
    int Health() const { return enemyHealth; }
    /// Maximum health, fixed when the archer was activated.
    int MaxHealth() const { return enemyMaxHealth; }

private:
    /// Waits 2.2 seconds, returns the archer to the enemy pool and raises OnEnemyAmountChange.
    engine::Routine PutPoolPlayer();
    void KillBobbing();

    engine::Sequence upDownMovementSequence;
    int enemyHealth = 0;
    int enemyMaxHealth = 0;
    engine::Subscriptions subscriptions;
};
