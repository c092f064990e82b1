#pragma once
#include "engine/anim/AnimatorHash.h"

/// The animator ids of the two triggers the game sets.
struct AnimationNames {
    AnimationNames() = delete;

    /// Set on a player archer's animator when the battle starts.
    static constexpr int Idle = engine::AnimatorHash("Idle");
    /// Set on an archer's animator on every hit.
    static constexpr int TakeDamage = engine::AnimatorHash("TakeDamage");
};
