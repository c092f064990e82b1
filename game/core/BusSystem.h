#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Event.h"
#include "game/core/GameTypes.h"

namespace engine {
class Camera;
class VirtualCamera;
class Transform;
}  // namespace engine

/// Every bus event, once: X(Name, Payload) for an event with a payload, X(Name) for one without. BusSystem declares
/// `OnName` and `CallName` from it, and `ForEachEvent` walks it, so the leak check sees a new event the day it is added.
#define BOWBOUNCE_BUS_EVENTS(X)                   \
    X(NewLevelStart)                              \
    X(LevelDone, bool)                            \
    X(NewLevelLoad)                               \
    X(AddCoin, int)                               \
    X(SetCoins)                                   \
    X(SoundChange, bool)                          \
    X(VibrationChange, bool)                      \
    X(HealthBarCameraReference, engine::Camera*)  \
    X(DayOrNight, SkyboxType)                     \
    X(PlayTrampolineAnimation)                    \
    X(ShakeCamera)                                \
    X(CameraReady)                                \
    X(CameraChange, CameraType)                   \
    X(TurnTypeChange, TurnType)                   \
    X(PlayerBowReference, engine::Transform*)     \
    X(CameraReference, engine::VirtualCamera*)    \
    X(ShootedModelChange, ShootedModelType)       \
    X(ArrowFollowChange, engine::Transform*)      \
    X(ArrowCollide)                               \
    X(TurnOffMergeTutorial)                       \
    X(TurnOffStartButton)                         \
    X(TurnPlayerUI)                               \
    X(BuyArcher)                                  \
    X(BuyTrampoline)                              \
    X(ReloadEnemyAmount, int)                     \
    X(PlayerAmountChange)                         \
    X(PlayersTakeAim)                             \
    X(PlayersTakeShoot, glm::vec3)                \
    X(PlayersRankChange)                          \
    X(PlayerPositions, glm::vec3)                 \
    X(EnemyAmountChange)                          \
    X(EnemyRankChange)                            \
    X(EnemysTakeAim)                              \
    X(EnemysTakeShoot, glm::vec3)                 \
    X(SoundPlay, SoundEffects)                    \
    X(DefaultMusicChange, DefaultMusic)

/// The one channel between the game's components: process-wide events, each with its raise operation.
/// Listeners add their handlers when enabled and remove them when disabled (see engine::Subscriptions); every raise
/// is synchronous, calls a snapshot of the listeners in the order they were added, and nests. The lists are never
/// cleared by the bus.
struct BusSystem {
    BusSystem() = delete;

#define BOWBOUNCE_DECLARE_BUS_EVENT(Name, ...)                     \
    static inline engine::Event<__VA_ARGS__> On##Name{"On" #Name}; \
    static void Call##Name(__VA_OPT__(__VA_ARGS__ payload)) { On##Name.Raise(__VA_OPT__(payload)); }
    BOWBOUNCE_BUS_EVENTS(BOWBOUNCE_DECLARE_BUS_EVENT)
#undef BOWBOUNCE_DECLARE_BUS_EVENT

    /// Calls `visit(event)` on every event, in the order they are declared.
    template <class Visit>
    static void ForEachEvent(Visit&& visit) {
#define BOWBOUNCE_VISIT_BUS_EVENT(Name, ...) visit(On##Name);
        BOWBOUNCE_BUS_EVENTS(BOWBOUNCE_VISIT_BUS_EVENT)
#undef BOWBOUNCE_VISIT_BUS_EVENT
    }
};
