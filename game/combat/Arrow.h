#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Subscriptions.h"
#include "game/core/GameTypes.h"

namespace engine {
class BoxCollider;
class GameObject;
class RigidBody;
class TrailRenderer;
class Transform;
}  // namespace engine

/// The pooled projectile, shown as an arrow or as a spear. A bow takes it from the arrow pool, tags it for its
/// side, gives it the archer's damage and launches it; once it has left the bow's "Bow" trigger volume it turns its
/// nose along its velocity every frame. Its first contact with something decides by the other object's tag: an
/// archer of the other side makes it stick, the ground stops it, anything else lets it fly on. Every handled contact
/// shakes the camera, pulses, hides the trail, announces the other side's turn and schedules the return to the pool
/// seven seconds later (once, however many contacts follow). Its contacts pass the turn only until the other side
/// starts aiming: a late contact of an old volley must not hand the turn back to the side that is already playing.
/// It applies no damage: the hit zones read its tag and ArrowDamage from the same contact. While it waits in the pool
/// it follows the level's look (model, head fire); one made after the look was announced takes it from the pool's
/// owner.
///
/// An arrow that is released and never touches anything would hold the turn forever; the ground's kill plane
/// catches it, and as a last resort a released arrow that has flown for `maxFlightSeconds` without a handled
/// contact counts as landed on the ground.
class Arrow : public engine::Component {
public:
    /// Box of the arrow model, in the projectile's local space, metres.
    static constexpr float ARROW_BOX_LENGTH = 1.0f;
    /// Box of the spear model: 2.5 m long, its centre 1.25 m behind the root (the spear's tip sits at the root).
    static constexpr float SPEAR_BOX_LENGTH = 2.5f;
    static constexpr float SPEAR_BOX_CENTER_Z = -1.25f;
    /// Thickness of both boxes, metres.
    static constexpr float BOX_THICKNESS = 0.1f;
    /// Seconds from the first handled contact to the return to the pool.
    static constexpr float RETURN_DELAY = 7.0f;

    /// Damage this arrow carries; set by the bow at each aim, read by the hit zones.
    int ArrowDamage = 0;
    /// Parent of all projectile models.
    engine::Transform* modelsParent = nullptr;
    /// The arrow model.
    engine::GameObject* arrowModel = nullptr;
    /// The spear model.
    engine::GameObject* spearModel = nullptr;
    /// The projectile's root transform (this object's).
    engine::Transform* arrowTransform = nullptr;
    /// The projectile's rigid body.
    engine::RigidBody* arrowRigidbody = nullptr;
    /// The projectile's collider.
    engine::BoxCollider* arrowCollider = nullptr;
    /// Trail drawn behind the projectile in flight.
    engine::TrailRenderer* trail = nullptr;
    /// Fire effect on the head, shown at night.
    engine::GameObject* arrowHeadFireParticle = nullptr;
    /// Seconds a released arrow may fly without a handled contact before it counts as landed.
    float maxFlightSeconds = 12.0f;

    /// Looks up the "Default" layer; takes the level's look announced before it was made, if any.
    void Awake() override;
    /// Out of the pool: listens to the level end and other arrows' landings, stops following the level's look.
    void OnEnable() override;
    /// Back to the pool: untagged, on "Default", gravity on, dynamic, collider on, trail hidden; follows the
    /// level's look again.
    void OnDisable() override;
    /// Leaves the look announcements it listens to while pooled.
    void OnDestroy() override;
    /// Turns the nose along the velocity while in flight; lands an arrow that has flown too long.
    void Update() override;
    /// Handles the first contact with a collider by the other object's tag.
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// Leaving a "Bow" trigger volume starts the flight.
    void OnTriggerExit(const engine::Collider& other) override;

    /// Handler of OnLevelDone: stops the pending return (the level end takes every arrow back at once).
    void LevelDone(bool isWin);
    /// Handler of OnArrowCollide: an arrow that has touched nothing yet asks the arrow camera to follow it.
    void ArrowCollide();
    /// Handler of OnShootedModelChange (while pooled): shows that model and sets the matching collider box.
    void ShootedModelChange(ShootedModelType type);
    /// Handler of OnDayOrNight (while pooled): head fire on at night, off by day.
    void DayOrNight(SkyboxType type);
    /// Handler of OnPlayersTakeAim: an enemy arrow's volley is over, its contacts no longer pass the turn.
    void PlayersTakeAim();
    /// Handler of OnEnemysTakeAim: a player arrow's volley is over, its contacts no longer pass the turn.
    void EnemysTakeAim();

    /// In flight: has left its bow and neither stuck nor landed.
    bool ArrowOnAir() const { return arrowOnAir; }
    /// Has touched something since it was last taken out of the pool.
    bool ArrowCollided() const { return arrowCollide; }
    /// The model shown by the last model announcement heard in the pool.
    ShootedModelType ShownModel() const { return shootedModelType; }

private:
    void RotateArrowOnAir();
    void Stick(engine::Transform& body);
    void Land();
    void AfterContact();
    void TurnChange();
    void SetTrailVisible(bool visible);
    void SetBox(glm::vec3 center, float length);
    void StartFollowingLook();
    void StopFollowingLook();
    engine::Routine PutArrowInPool();

    ShootedModelType shootedModelType = ShootedModelType::Arrow;
    int defaultLayer = 0;
    bool arrowOnAir = false;
    bool arrowCollide = false;
    bool returnPending = false;  // one return routine per trip out of the pool
    bool passesTurn = true;      // its volley is still the latest one
    float unhandledFlightTime = 0.0f;
    engine::RoutineHandle returnRoutine;
    /// The last flight turn worked out, for the velocity and roll it was worked out for.
    struct FlightTurnMemo {
        glm::vec3 velocity{0.0f};
        float roll = 0.0f;
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};    // as given to SetRotation
        glm::quat stored{1.0f, 0.0f, 0.0f, 0.0f};  // the local rotation it left on the root transform
        bool known = false;
        bool set = false;  // the turn was set on the transform as a root, leaving `stored`
    } flightTurn;
    engine::Subscriptions lookSubscriptions;  // the look announcements, while pooled
};
