#include "game/combat/Arrow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/core/BusSystem.h"
#include "game/core/SoundPlace.h"
#include "game/core/Pooling.h"

namespace {

constexpr float RAD_TO_DEG = 57.29578f;

// engine::QuatToEuler's z (roll) alone, value for value: the flight turn keeps the roll and sets the other two.
float RollDegrees(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    if (!(std::abs(sx) < 0.9999995f)) return 0.0f;  // gimbal lock: the roll is folded into the yaw
    // An arrow in flight mostly has no roll: atan2 of ±0 over a positive cosine is that ±0, in degrees too.
    // atan2 stays within ±180 degrees, where fmod by 360 gives its argument back: only the wrap below is left.
    float a = m[0][1] == 0.0f && m[1][1] > 0.0f ? m[0][1] : glm::degrees(std::atan2(m[0][1], m[1][1]));
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// glm::angleAxis, without the sine and cosine of a zero angle (exactly what angleAxis gives then).
glm::quat AngleAxis(float radians, glm::vec3 axis) {
    if (radians == 0.0f) return glm::quat(1.0f, axis * (radians * 0.5f));
    return glm::angleAxis(radians, axis);
}

// The flight turn's yaw of 90 degrees as engine::EulerToQuat makes it, worked out once.
const glm::quat& QuarterYaw() {
    static const glm::quat yaw = AngleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    return yaw;
}

// engine::EulerToQuat({pitch, 90, roll}), value for value.
glm::quat FlightTurn(float pitchDegrees, float rollDegrees) {
    const glm::quat qx = AngleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    const glm::quat qz = AngleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1));
    return glm::normalize(QuarterYaw() * qx * qz);
}

// Equal to the bit: the turn must not merge +0 and -0, which can lead to different quaternions.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool IsEnemyHitZone(const engine::GameObject& other) {
    return other.CompareTag("EnemyHead") || other.CompareTag("EnemyBody");
}

bool IsPlayerHitZone(const engine::GameObject& other) {
    return other.CompareTag("PlayerHead") || other.CompareTag("PlayerBody");
}

}  // namespace

void Arrow::Awake() {
    const int layer = engine::PhysicsLayers::NameToLayer("Default");
    defaultLayer = layer < 0 ? 0 : layer;
    // Made when the pool ran dry mid-level, after the level's look was announced: without this it would fly with
    // the template's look (an arrow in a spear level, an unlit head at night).
    if (const Pooling* pooling = Pooling::Find(scene())) {
        if (const auto model = pooling->AnnouncedModel()) ShootedModelChange(*model);
        if (const auto sky = pooling->AnnouncedSky()) DayOrNight(*sky);
    }
}

void Arrow::OnEnable() {
    subscriptions.Add(BusSystem::OnLevelDone, this, &Arrow::LevelDone);
    subscriptions.Add(BusSystem::OnArrowCollide, this, &Arrow::ArrowCollide);
    subscriptions.Add(BusSystem::OnPlayersTakeAim, this, &Arrow::PlayersTakeAim);
    subscriptions.Add(BusSystem::OnEnemysTakeAim, this, &Arrow::EnemysTakeAim);
    StopFollowingLook();
    arrowCollide = false;
    passesTurn = true;
}

void Arrow::OnDisable() {
    StartFollowingLook();
    arrowCollide = false;
    // An arrow taken back while still flying would otherwise come out of the pool already "in flight" and handle
    // contacts while it is held at the next bow.
    arrowOnAir = false;
    returnPending = false;
    returnRoutine = {};
    unhandledFlightTime = 0.0f;
    if (arrowTransform) arrowTransform->gameObject().SetTag("Untagged");
    gameObject().SetLayer(defaultLayer);
    if (arrowRigidbody) {
        arrowRigidbody->SetUseGravity(true);
        arrowRigidbody->SetKinematic(false);
    }
    if (arrowCollider) arrowCollider->SetEnabled(true);
    SetTrailVisible(false);
}

void Arrow::OnDestroy() {
    // A pooled arrow is inactive, so no OnDisable runs when the scene goes: its look handlers leave here.
    StopFollowingLook();
}

void Arrow::Update() {
    if (arrowOnAir) RotateArrowOnAir();
    if (arrowRigidbody && !arrowRigidbody->isKinematic() && !returnPending) {
        unhandledFlightTime += engine::Time::deltaTime();
        if (unhandledFlightTime >= maxFlightSeconds) {
            // Lost to the world: it counts as landed, so the turn still passes and the arrow still comes home.
            arrowCollide = true;
            Land();
            AfterContact();
        }
    }
}

void Arrow::RotateArrowOnAir() {
    if (!arrowTransform || !arrowRigidbody) return;
    const glm::vec3 v = arrowRigidbody->velocity();
    const float z = RollDegrees(arrowTransform->rotation());
    // The turn depends on the velocity and the roll alone; frames without a physics step bring the same pair.
    if (!flightTurn.known || !SameBits(v, flightTurn.velocity) || !SameBits(z, flightTurn.roll)) {
        flightTurn = {v, z, FlightTurn(-std::atan2(v.y, v.x) * RAD_TO_DEG, z), {}, true, false};
    } else if (flightTurn.set && !arrowTransform->parent() &&
               SameBits(flightTurn.stored, arrowTransform->localRotation())) {
        // It still stands as this very turn left it: setting it again would change nothing but tell everyone
        // (physics, the trail) that it moved.
        return;
    }
    arrowTransform->SetRotation(flightTurn.turn);
    flightTurn.set = !arrowTransform->parent();
    flightTurn.stored = arrowTransform->localRotation();
}

void Arrow::OnTriggerExit(const engine::Collider& other) {
    if (!other.gameObject().CompareTag("Bow")) return;
    arrowOnAir = true;
    SetTrailVisible(true);
}

void Arrow::OnCollisionEnter(const engine::Collision& collision) {
    if (!arrowOnAir || !collision.gameObject) return;
    arrowCollide = true;
    engine::GameObject& other = *collision.gameObject;
    if (IsEnemyHitZone(other)) {
        if (gameObject().CompareTag("PlayerArrow")) Stick(other.transform());
    } else if (IsPlayerHitZone(other)) {
        if (gameObject().CompareTag("EnemyArrow")) Stick(other.transform());
    } else if (other.CompareTag("Ground")) {
        Land();
    }
    AfterContact();
}

void Arrow::Stick(engine::Transform& body) {
    if (arrowCollider) arrowCollider->SetEnabled(false);
    arrowOnAir = false;
    gameObject().transform().SetParent(&body, true);  // rides along with the archer from now on
    if (arrowRigidbody) arrowRigidbody->SetKinematic(true);
    SoundPlace::Play(SoundEffects::TakeDamage, gameObject().transform().position());
}

void Arrow::Land() {
    if (arrowCollider) arrowCollider->SetEnabled(false);
    arrowOnAir = false;
    if (arrowRigidbody) arrowRigidbody->SetKinematic(true);
    BusSystem::CallArrowCollide();
    SoundPlace::Play(SoundEffects::ArrowStab, gameObject().transform().position());
}

void Arrow::AfterContact() {
    BusSystem::CallShakeCamera();
    if (!returnPending) {
        // One return per trip: a second PutItem of the same arrow would throw, and bounces bring more contacts.
        returnPending = true;
        returnRoutine = StartRoutine(PutArrowInPool());
    }
    engine::Haptics::Pulse();
    SetTrailVisible(false);
    TurnChange();
}

void Arrow::TurnChange() {
    // Once the other side aims, the turn it was handed is being played: a bounce or a late landing of this volley
    // would otherwise give that side a second volley, or take the turn away from it before it shoots.
    if (!passesTurn) return;
    if (gameObject().CompareTag("PlayerArrow"))
        BusSystem::CallTurnTypeChange(TurnType::Enemy);
    else if (gameObject().CompareTag("EnemyArrow"))
        BusSystem::CallTurnTypeChange(TurnType::Player);
}

engine::Routine Arrow::PutArrowInPool() {
    co_await engine::WaitForSeconds(RETURN_DELAY);
    returnRoutine = {};
    Pooling* pooling = Pooling::Find(scene());
    if (!pooling) {
        engine::Log::Error("Arrow: no arrow pool to return \"{}\" to", gameObject().name());
        co_return;
    }
    pooling->Arrow.PutItem(gameObject());
}

void Arrow::LevelDone(bool) {
    StopAllRoutines();
    returnRoutine = {};
    returnPending = false;
}

void Arrow::PlayersTakeAim() {
    if (gameObject().CompareTag("EnemyArrow")) passesTurn = false;
}

void Arrow::EnemysTakeAim() {
    if (gameObject().CompareTag("PlayerArrow")) passesTurn = false;
}

void Arrow::ArrowCollide() {
    if (!arrowCollide) BusSystem::CallArrowFollowChange(arrowTransform);
}

void Arrow::ShootedModelChange(ShootedModelType type) {
    shootedModelType = type;
    if (modelsParent)
        for (engine::Transform* child : modelsParent->children()) child->gameObject().SetActive(false);
    if (type == ShootedModelType::Spear) {
        if (spearModel) spearModel->SetActive(true);
        SetBox({0.0f, 0.0f, SPEAR_BOX_CENTER_Z}, SPEAR_BOX_LENGTH);
    } else if (type == ShootedModelType::Arrow) {
        if (arrowModel) arrowModel->SetActive(true);
        SetBox({0.0f, 0.0f, 0.0f}, ARROW_BOX_LENGTH);
    }
    engine::Log::Debug("Arrow change: {}", ToString(type));
}

void Arrow::DayOrNight(SkyboxType type) {
    if (arrowHeadFireParticle) {
        if (type == SkyboxType::Night)
            arrowHeadFireParticle->SetActive(true);
        else if (type == SkyboxType::Day)
            arrowHeadFireParticle->SetActive(false);
    }
    engine::Log::Debug("Day Night Change");
}

void Arrow::SetBox(glm::vec3 center, float length) {
    if (!arrowCollider) return;
    arrowCollider->SetCenter(center);
    arrowCollider->SetSize({BOX_THICKNESS, BOX_THICKNESS, length});
}

void Arrow::SetTrailVisible(bool visible) {
    if (trail) trail->SetVisible(visible);
}

void Arrow::StartFollowingLook() {
    if (lookSubscriptions.Count() > 0) return;
    lookSubscriptions.Add(BusSystem::OnShootedModelChange, this, &Arrow::ShootedModelChange);
    lookSubscriptions.Add(BusSystem::OnDayOrNight, this, &Arrow::DayOrNight);
}

void Arrow::StopFollowingLook() {
    lookSubscriptions.Release();
}
