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
class PlayerRank;
class Ragdoll;
struct IntVariable;

/// A player archer's health and its part in the battle. When activated on its trampoline it takes its full health
/// from the health table of its rank, and on every change of the army's size it reports where its trampoline
/// stands, so the enemies can line up opposite.
class Player : public engine::Component {
public:
    /// Health by rank, index = rank value (Rank1 = 0), 14 entries.
    std::vector<IntVariable*> rankHealth;
    /// The transform that bobs; its parent is the trampoline the archer stands on.
    engine::Transform* playerTransform = nullptr;
    /// The archer's rank; its PlayerRankType picks the health entry.
    PlayerRank* playerRank = nullptr;
    /// The archer's ragdoll switch.
    Ragdoll* playerRagdoll = nullptr;
    /// Played on every hit.
    engine::ParticleSystem* bloodParticle = nullptr;
    /// Receives the trigger "TakeDamage" and, at the battle start, "Idle".
    engine::Animator* playerAnimator = nullptr;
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

    /// Health and maximum to the full health of the archer's current rank, bar full: after a merge in setup, so the
    /// merged archer fights at its new rank's health.
    void TakeRankHealth();

    /// A hit by an arrow of `damageAmount` health points: a head hit costs one and a half times that (rounded to
    /// the nearest, halves to even) and flashes the headshot label; then blood and the "TakeDamage" trigger.
    void ColliderDetection(PlayerColliderType kind, int damageAmount);
    /// Takes `damage` health points, tweens the bar, and at 0 or below dies: bar hidden, bobbing stopped, ragdoll
    /// on, and back to the pool 2.2 seconds later.
    void DecreasePlayerHealth(int damage);
    /// Builds and starts the endless bobbing sequence of `playerTransform`'s local height.
    void MovementUpDown();
    /// Start of every upward move: asks the trampolines to flex (OnPlayTrampolineAnimation).
    void PlayerMoveUpStart();

    /// Handler of OnNewLevelStart: starts bobbing if `jump`, and sets the "Idle" trigger.
    void LevelStart();
    /// Handler of OnLevelDone; the outcome is not used: stops bobbing, ragdoll off.
    void LevelDone(bool isWin);
    /// Handler of OnPlayerAmountChange: reports the local position of this archer's trampoline (OnPlayerPositions).
    void AmountChange();

    /// The running bobbing sequence (inactive when the archer does not bob).
    const engine::Sequence& UpDownMovementSequence() const { return upDownMovementSequence; }

    /// Current health.
    int Health() const { return playerHealth; }
    /// Maximum health, fixed when the archer was activated or merged.
    int MaxHealth() const { return playerMaxHealth; }

private:
    /// Waits 2.2 seconds, returns the archer to the player pool and raises OnPlayerAmountChange.
    engine::Routine PutPoolPlayer();
    void KillBobbing();

    engine::Sequence upDownMovementSequence;
    int playerHealth = 0;
    int playerMaxHealth = 0;
    engine::Subscriptions subscriptions;
};
