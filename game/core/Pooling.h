#pragma once
#include "game/core/Pool.h"
#include "game/core/Singleton.h"

/// The scene component that owns the four object pools, reached as Pooling::Instance(). Its own transform is the
/// holder under which every waiting object is parked; it lives in the persistent scene for the whole run.
class Pooling : public Singleton<Pooling> {
public:
    /// Arrows, for both sides.
    Pool Arrow;
    /// Trampolines.
    Pool Trampoline;
    /// The player's archers.
    Pool Player;
    /// Enemy archers.
    Pool Enemy;

protected:
    /// Replaces each pool by a run-time copy of its configured asset and sets it up, in the order Arrow,
    /// Trampoline, Player, Enemy.
    void Initialize() override;
};
