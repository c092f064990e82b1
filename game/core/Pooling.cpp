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
    BusSystem::OnShootedModelChange.Add(this, &Pooling::ShootedModelChange);
    BusSystem::OnDayOrNight.Add(this, &Pooling::DayOrNight);
}

void Pooling::OnDisable() {
    BusSystem::OnShootedModelChange.Remove(this, &Pooling::ShootedModelChange);
    BusSystem::OnDayOrNight.Remove(this, &Pooling::DayOrNight);
}
