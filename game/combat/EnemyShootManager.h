#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/core/GameTypes.h"

namespace engine {
class Transform;
}

/// Plays the enemy's side of the duel: at the camera-ready moment of the enemy's turn it draws a launch angle and
/// a peak height, turns them into one launch velocity for every enemy bow, announces the aim, waits, and announces
/// the shot.
class EnemyShootManager : public engine::Component {
public:
    /// Anchor of the enemy side; its world position is the launch point of the computation.
    engine::Transform* enemysTransform = nullptr;
    /// Range of the launch angle, degrees: x the minimum, y the maximum (both strictly between 0 and 180).
    glm::vec2 shootDegree{0.0f};
    /// Range of the peak height, an absolute world y in metres: x the minimum, y the maximum.
    glm::vec2 shootHeight{0.0f};
    /// Seconds the enemy arrows sit on the bows between the aim and the shot.
    float shootWaitDuration = 0.0f;
    /// Launch speed of the angle computation, m/s; the volley aims at the point (-shootPower, 0, 0).
    float shootPower = 0.0f;

    /// Reads the engine's gravity once.
    void Awake() override;
    /// Listens to camera-ready moments and turn announcements.
    void OnEnable() override;

    /// In the enemy's turn: Ready, start a volley, and forget the turn so its repeats start no second volley.
    /// Otherwise: Standby.
    void CameraReady();
    /// Remembers whose turn it is; unlike the player's aiming this never switches the component off.
    void TurnTypeChange(TurnType type);

    /// Launch velocity of the latest volley, m/s.
    glm::vec3 ShootVelocity() const { return shootVelocity; }
    /// Whether the enemy may shoot now.
    BowState EnemyBowState() const { return enemyBowState; }
    /// The turn last announced, None once a volley has started.
    TurnType CurrentTurnType() const { return turnType; }

private:
    engine::Routine ShootArrow();
    /// Draws the degree, then the height, and solves the arc from the anchor into shootVelocity.
    void CalculateShoot();

    TurnType turnType = TurnType::None;
    BowState enemyBowState = BowState::Standby;
    glm::vec3 shootVelocity{0.0f};
    float gravity = 0.0f;
};
