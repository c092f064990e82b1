#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Image;
class TextMesh;
class Transform;
}  // namespace engine
class Pool;
class Pooling;
class Ragdoll;
struct IntVariable;

/// What tells one side's archers from the other's in the core below; each side states its own in its .cpp.
struct ArcherSideRules {
    /// The pool a fallen archer of this side goes back to.
    Pool Pooling::*pool;
    /// Raised once the fallen archer is back in its pool.
    void (*announceAmountChange)();
    /// Whether every bob begins by asking the trampolines to flex (OnPlayTrampolineAnimation).
    bool flexesTrampolines;
};

/// The archer core both sides share: health taken from a per-rank table, hits (a head hit costs one and a half
/// times the damage), the health bar and headshot label, death by ragdoll and the return to the side's pool 2.2 s
/// later, and the endless bobbing during a battle. Player and Enemy add their rank, their hit kinds and what
/// their side does besides.
class Archer : public engine::Component {
public:
    /// Health by rank, index = rank value (Rank1 = 0), 14 entries: the side's own table.
    std::vector<IntVariable*> rankHealth;
    /// The transform that bobs; for a player archer its parent is the trampoline it stands on.
    engine::Transform* bobbingTransform = nullptr;
    /// Switched on at death, off when the battle ends or the archer leaves the scene.
    Ragdoll* ragdoll = nullptr;
    /// Played on every hit.
    engine::ParticleSystem* bloodParticle = nullptr;
    /// Receives the trigger "TakeDamage" on every hit.
    engine::Animator* animator = nullptr;
    /// Its fill amount shows health over maximum.
    engine::Image* healthBar = nullptr;
    /// The health bar's canvas, hidden at death.
    engine::GameObject* healthBarCanvasGameObject = nullptr;
    /// "HEADSHOT!", flashed on a head hit.
    engine::TextMesh* headshotText = nullptr;

    // Bobbing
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

    /// Subscribes (the battle's start and end, and what the side hears besides); takes full health for the
    /// archer's rank, fills the bar, shows it and hides the headshot label.
    void OnEnable() override;
    /// Leaves the bus, stops bobbing and switches the ragdoll off.
    void OnDisable() override;

    /// Takes `damage` health points (one and a half times that, rounded to the nearest with halves to even, on the
    /// head, which also flashes the label), tells the screen's hit labels (HitListener), bleeds (twice as much on the
    /// head) and sets "TakeDamage"; at 0 or below dies: bar hidden, bobbing
    /// stopped, ragdoll on, and back to the side's pool 2.2 seconds later.
    void TakeHit(bool head, int damage);
    /// Builds and starts the endless bobbing sequence of `bobbingTransform`'s local height.
    void MovementUpDown();
    /// Handler of OnNewLevelStart: starts bobbing afresh if the archer jumps (a second battle start must not leave
    /// two sequences fighting over the height).
    virtual void LevelStart();
    /// Handler of OnLevelDone; the outcome is not used: stops bobbing, ragdoll off.
    void LevelDone(bool isWin);

    /// The running bobbing sequence (inactive when the archer does not bob).
    const engine::Sequence& UpDownMovementSequence() const { return upDownMovementSequence; }
    /// Health points left.
    int Health() const { return health; }
    /// Maximum health, fixed when the archer was activated (or, for a player archer, merged).
    int MaxHealth() const { return maxHealth; }

protected:
    explicit Archer(const ArcherSideRules& sideRules) : rules(sideRules) {}

    /// The archer's rank value (Rank1 = 0), which picks its health entry.
    virtual int RankIndex() const = 0;
    /// Adds the handlers of the side's own events to `subscriptions`; called by OnEnable.
    virtual void SubscribeSide() {}
    /// Health and maximum to the entry of `rankHealth` for RankIndex() (0 without one), bar full and shown, label
    /// hidden.
    void TakeFullHealth();
    /// Handlers the side fills in OnEnable; released in OnDisable.

private:
    void DecreaseHealth(int damage);
    /// Waits 2.2 seconds, returns the archer to its side's pool and announces the side's new amount.
    engine::Routine PutInPool();
    void KillBobbing();

    const ArcherSideRules& rules;
    engine::Sequence upDownMovementSequence;
    int health = 0;
    int maxHealth = 0;
};
