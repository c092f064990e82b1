#include "game/core/Pooling.h"

#include <initializer_list>

#include "game/core/BusSystem.h"

void Pooling::Initialize() {
    // The fields hold the configuration the scene data gave them. Each runs as a fresh copy of it, so the pool
    // that lends objects out never shares state with the asset it was configured from.
    for (Pool* pool : {&Arrow, &Trampoline, &Player, &Enemy}) {
        *pool = Pool(*pool);
        pool->Setup(&transform());
    }
}

void Pooling::OnEnable() {
    subscriptions.Add(BusSystem::OnShootedModelChange, this, &Pooling::ShootedModelChange);
    subscriptions.Add(BusSystem::OnDayOrNight, this, &Pooling::DayOrNight);
}

