#pragma once
#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

/// Picks the live one of the level's four virtual cameras (priority 1, the others 0), points the arrow camera at
/// the arrow to follow, and hands the arrow camera to the bows when the battle starts.
class VirtualCameraManager : public engine::Component {
public:
    /// Behind the player's army, looking at the enemy (CameraType::Player).
    engine::VirtualCamera* playerCamera = nullptr;
    /// Behind the enemy's army, looking at the player (CameraType::Enemy).
    engine::VirtualCamera* enemyCamera = nullptr;
    /// Follows an arrow in flight (CameraType::Arrow).
    engine::VirtualCamera* arrowCamera = nullptr;
    /// Over the trampoline grid during the setup (CameraType::Merge).
    engine::VirtualCamera* mergeCamera = nullptr;

    /// The priority of the live camera; the other three get 0.
    static constexpr int LIVE_PRIORITY = 1;

    /// Listens to level starts, camera changes and arrow follow changes.
    void OnEnable() override;

    /// Raises OnCameraReference with the arrow camera, so the bows know it.
    void LevelStart();
    /// Gives every camera priority 0, then the one `type` selects priority 1; a value outside CameraType leaves
    /// all four at 0.
    void CameraChange(CameraType type);
    /// Makes the arrow camera follow `arrowTransform`.
    void ChangeFollowedArrow(engine::Transform* arrowTransform);

private:
};
