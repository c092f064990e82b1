#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Event.h"
#include "game/core/GameTypes.h"

namespace engine {
class Camera;
class VirtualCamera;
class Transform;
}  // namespace engine

/// The one channel between the game's components: 36 process-wide events, each with its raise operation.
/// Listeners add their handlers when enabled and remove them when disabled; every raise is synchronous, calls a
/// snapshot of the listeners in the order they were added, and nests. The lists are never cleared by the bus.
struct BusSystem {
    BusSystem() = delete;

    static inline engine::Event<> OnNewLevelStart{"OnNewLevelStart"};
    static void CallNewLevelStart() { OnNewLevelStart.Raise(); }
    static inline engine::Event<bool> OnLevelDone{"OnLevelDone"};
    static void CallLevelDone(bool status) { OnLevelDone.Raise(status); }
    static inline engine::Event<> OnNewLevelLoad{"OnNewLevelLoad"};
    static void CallNewLevelLoad() { OnNewLevelLoad.Raise(); }
    static inline engine::Event<int> OnAddCoin{"OnAddCoin"};
    static void CallAddCoin(int value) { OnAddCoin.Raise(value); }
    static inline engine::Event<> OnSetCoins{"OnSetCoins"};
    static void CallSetCoins() { OnSetCoins.Raise(); }
    static inline engine::Event<bool> OnSoundChange{"OnSoundChange"};
    static void CallSoundChange(bool value) { OnSoundChange.Raise(value); }
    static inline engine::Event<bool> OnVibrationChange{"OnVibrationChange"};
    static void CallVibrationChange(bool value) { OnVibrationChange.Raise(value); }
    static inline engine::Event<engine::Camera*> OnHealthBarCameraReference{"OnHealthBarCameraReference"};
    static void CallHealthBarCameraReference(engine::Camera* camera) { OnHealthBarCameraReference.Raise(camera); }
    static inline engine::Event<SkyboxType> OnDayOrNight{"OnDayOrNight"};
    static void CallDayOrNight(SkyboxType type) { OnDayOrNight.Raise(type); }
    static inline engine::Event<> OnPlayTrampolineAnimation{"OnPlayTrampolineAnimation"};
    static void CallPlayTrampolineAnimation() { OnPlayTrampolineAnimation.Raise(); }
    static inline engine::Event<> OnShakeCamera{"OnShakeCamera"};
    static void CallShakeCamera() { OnShakeCamera.Raise(); }
    static inline engine::Event<> OnCameraReady{"OnCameraReady"};
    static void CallCameraReady() { OnCameraReady.Raise(); }
    static inline engine::Event<CameraType> OnCameraChange{"OnCameraChange"};
    static void CallCameraChange(CameraType type) { OnCameraChange.Raise(type); }
    static inline engine::Event<TurnType> OnTurnTypeChange{"OnTurnTypeChange"};
    static void CallTurnTypeChange(TurnType type) { OnTurnTypeChange.Raise(type); }
    static inline engine::Event<engine::Transform*> OnPlayerBowReference{"OnPlayerBowReference"};
    static void CallPlayerBowReference(engine::Transform* playerPow) { OnPlayerBowReference.Raise(playerPow); }
    static inline engine::Event<engine::VirtualCamera*> OnCameraReference{"OnCameraReference"};
    static void CallCameraReference(engine::VirtualCamera* camera) { OnCameraReference.Raise(camera); }
    static inline engine::Event<ShootedModelType> OnShootedModelChange{"OnShootedModelChange"};
    static void CallShootedModelChange(ShootedModelType type) { OnShootedModelChange.Raise(type); }
    static inline engine::Event<engine::Transform*> OnArrowFollowChange{"OnArrowFollowChange"};
    static void CallArrowFollowChange(engine::Transform* arrowTransform) { OnArrowFollowChange.Raise(arrowTransform); }
    static inline engine::Event<> OnArrowCollide{"OnArrowCollide"};
    static void CallArrowCollide() { OnArrowCollide.Raise(); }
    static inline engine::Event<> OnTurnOffMergeTutorial{"OnTurnOffMergeTutorial"};
    static void CallTurnOffMergeTutorial() { OnTurnOffMergeTutorial.Raise(); }
    static inline engine::Event<> OnTurnOffStartButton{"OnTurnOffStartButton"};
    static void CallTurnOffStartButton() { OnTurnOffStartButton.Raise(); }
    static inline engine::Event<> OnTurnPlayerUI{"OnTurnPlayerUI"};
    static void CallTurnPlayerUI() { OnTurnPlayerUI.Raise(); }
    static inline engine::Event<> OnBuyArcher{"OnBuyArcher"};
    static void CallBuyArcher() { OnBuyArcher.Raise(); }
    static inline engine::Event<> OnBuyTrampoline{"OnBuyTrampoline"};
    static void CallBuyTrampoline() { OnBuyTrampoline.Raise(); }
    static inline engine::Event<int> OnReloadEnemyAmount{"OnReloadEnemyAmount"};
    static void CallReloadEnemyAmount(int value) { OnReloadEnemyAmount.Raise(value); }
    static inline engine::Event<> OnPlayerAmountChange{"OnPlayerAmountChange"};
    static void CallPlayerAmountChange() { OnPlayerAmountChange.Raise(); }
    static inline engine::Event<> OnPlayersTakeAim{"OnPlayersTakeAim"};
    static void CallPlayersTakeAim() { OnPlayersTakeAim.Raise(); }
    static inline engine::Event<glm::vec3> OnPlayersTakeShoot{"OnPlayersTakeShoot"};
    static void CallPlayersTakeShoot(glm::vec3 shootVelocity) { OnPlayersTakeShoot.Raise(shootVelocity); }
    static inline engine::Event<> OnPlayersRankChange{"OnPlayersRankChange"};
    static void CallPlayersRankChange() { OnPlayersRankChange.Raise(); }
    static inline engine::Event<glm::vec3> OnPlayerPositions{"OnPlayerPositions"};
    static void CallPlayerPositions(glm::vec3 pos) { OnPlayerPositions.Raise(pos); }
    static inline engine::Event<> OnEnemyAmountChange{"OnEnemyAmountChange"};
    static void CallEnemyAmountChange() { OnEnemyAmountChange.Raise(); }
    static inline engine::Event<> OnEnemyRankChange{"OnEnemyRankChange"};
    static void CallEnemyRankChange() { OnEnemyRankChange.Raise(); }
    static inline engine::Event<> OnEnemysTakeAim{"OnEnemysTakeAim"};
    static void CallEnemysTakeAim() { OnEnemysTakeAim.Raise(); }
    static inline engine::Event<glm::vec3> OnEnemysTakeShoot{"OnEnemysTakeShoot"};
    static void CallEnemysTakeShoot(glm::vec3 shootVelocity) { OnEnemysTakeShoot.Raise(shootVelocity); }
    static inline engine::Event<SoundEffects> OnSoundPlay{"OnSoundPlay"};
    static void CallSoundPlay(SoundEffects eff) { OnSoundPlay.Raise(eff); }
    static inline engine::Event<DefaultMusic> OnDefaultMusicChange{"OnDefaultMusicChange"};
    static void CallDefaultMusicChange(DefaultMusic eff) { OnDefaultMusicChange.Raise(eff); }
};
