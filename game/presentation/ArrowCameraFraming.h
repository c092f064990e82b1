#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

/// The arrow camera's framing: it films the arrow the camera follows (set by the bows and the arrows) from the side
/// and above, so its arc reads as an arc, and keeps the point where the arrow will come down in the same frame.
///
/// It looks at the middle of the arrow and its predicted impact (where the ballistic path comes down to
/// `impactHeight`), from a distance that grows with their separation: wide while the arrow climbs, closing in as it
/// comes down, with the arrow itself in the middle of the screen when it strikes. The point looked at never leaves
/// the battlefield (`fieldMinX` … `fieldMaxX`): an arrow flying off the field, or coming down from its peak toward a
/// point beyond it, is a miss, and from then on the camera eases over `handBackSeconds` to the pose of the camera filming the side that answers (`enemyCamera` for
/// the player's arrows, `playerCamera` for the enemy's), so the turn's own change of camera continues from there. A
/// new followed arrow is eased to over `retargetSeconds`.
class ArrowCameraFraming : public engine::Component {
public:
    /// The camera framed; its follow target is the arrow.
    engine::VirtualCamera* camera = nullptr;
    /// The cameras handed back to when the arrow has left the field.
    engine::VirtualCamera* playerCamera = nullptr;
    engine::VirtualCamera* enemyCamera = nullptr;

    /// Height above the world origin where an arrow counts as coming down on someone, metres (an archer's chest).
    float impactHeight = 1.2f;
    /// How far below the middle of the arrow and its impact the camera looks, metres.
    float lookBelowArrow = 0.7f;
    /// The lowest point looked at, metres: the middle of an archer on a trampoline.
    float minLookHeight = 1.1f;
    /// Camera distance at the strike and with the arrow far from its impact, metres.
    float nearDistance = 12.0f;
    float farDistance = 40.0f;
    /// Extra metres of distance per metre between the arrow and its impact.
    float distancePerSpan = 0.9f;
    /// Angle of the view from straight behind the flight toward the world's −z side, and above the horizon, degrees.
    float yawFromBehind = 36.0f;
    float elevation = 32.0f;
    /// The battlefield along x, metres: the point looked at stays within it.
    float fieldMinX = -30.0f;
    float fieldMaxX = 44.0f;
    /// Seconds of the ease to a newly followed arrow, and of the hand-back.
    float retargetSeconds = 0.45f;
    float handBackSeconds = 0.8f;

    /// After the frame's updates, before the camera brain places the engine camera: frames the followed arrow.
    void LateUpdate() override;

    /// Where the arrow at `position` flying at `velocity` (m/s) comes down to `impactHeight` under `gravity` (m/s²,
    /// negative y); `position` itself when it is not flying or already below that height on its way down.
    glm::vec3 PredictImpact(glm::vec3 position, glm::vec3 velocity, float gravity) const;

private:
    /// The pose this framing wants for an arrow at `position` flying at `velocity`: camera position and the point
    /// looked at. Sets `offField` when the arrow has left the battlefield.
    void Frame(glm::vec3 position, glm::vec3 velocity, glm::vec3& eye, glm::vec3& look, bool& offField) const;

    engine::Transform* followed = nullptr;
    glm::vec3 flightDirection{1.0f, 0.0f, 0.0f};
    glm::vec3 lastEye{0.0f};
    glm::vec3 lastLook{0.0f};
    glm::vec3 fromEye{0.0f};
    glm::vec3 fromLook{0.0f};
    float retargetLeft = 0.0f;
    float offFieldFor = 0.0f;
    bool framed = false;
};
