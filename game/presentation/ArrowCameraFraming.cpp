#include "game/presentation/ArrowCameraFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

/// Starts and ends at rest.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Slower than this across the ground, an arrow keeps the flight direction it had.
constexpr float kMovingSpeed = 0.5f;
/// How far past the battlefield's end an arrow has left the view.
constexpr float kOffFieldMargin = 4.0f;
/// How far ahead of a camera its look point is taken, metres.
constexpr float kLookDistance = 20.0f;

}  // namespace

glm::vec3 ArrowCameraFraming::PredictImpact(glm::vec3 position, glm::vec3 velocity, float gravity) const {
    if (gravity >= 0.0f || glm::length(velocity) < kMovingSpeed) return position;
    // position.y + velocity.y t + g t² / 2 = impactHeight; the later root is the way down.
    const float a = 0.5f * gravity, b = velocity.y, c = position.y - impactHeight;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return position;
    const float t = (-b - std::sqrt(discriminant)) / (2.0f * a);
    if (t <= 0.0f) return position;
    return {position.x + velocity.x * t, impactHeight, position.z + velocity.z * t};
}

void ArrowCameraFraming::Frame(glm::vec3 position, glm::vec3 velocity, glm::vec3& eye, glm::vec3& look,
                               bool& offField) const {
    const glm::vec3 impact = PredictImpact(position, velocity, engine::Physics::gravity().y);
    // A little below the arrow: it strikes an archer at chest or head height, and the whole archer should show.
    look = 0.5f * (position + impact) - glm::vec3(0.0f, lookBelowArrow, 0.0f);
    look.x = std::clamp(look.x, fieldMinX, fieldMaxX);
    // Never into the grass: an arrow coming down by the archers must show them whole, heads and all.
    look.y = std::max(look.y, minLookHeight);
    const auto beyond = [&](float x) { return x > fieldMaxX + kOffFieldMargin || x < fieldMinX - kOffFieldMargin; };
    // Out of the field, or sure to come down beyond it and already on its way down: nobody will be hit.
    offField = beyond(position.x) || (beyond(impact.x) && velocity.y < 0.0f);

    const float distance = std::clamp(nearDistance + distancePerSpan * glm::length(impact - position), nearDistance,
                                      farDistance);
    // From behind the flight, turned toward −z and raised: the side of the field away from the enemy's tower,
    // where the arc shows its curve and the archers their heads.
    const float yaw = glm::radians(yawFromBehind), pitch = glm::radians(elevation);
    const glm::vec3 behind = -flightDirection, side{0.0f, 0.0f, -1.0f};
    const glm::vec3 toEye = std::cos(pitch) * (std::cos(yaw) * behind + std::sin(yaw) * side) +
                            std::sin(pitch) * glm::vec3(0.0f, 1.0f, 0.0f);
    eye = look + distance * toEye;
}

void ArrowCameraFraming::LateUpdate() {
    engine::Transform* arrow = camera ? camera->Follow() : nullptr;
    if (!arrow) {
        followed = nullptr;
        return;
    }
    const engine::RigidBody* body = arrow->gameObject().GetComponent<engine::RigidBody>();
    const glm::vec3 velocity = body && !body->isKinematic() ? body->velocity() : glm::vec3(0.0f);
    const float dt = engine::Time::deltaTime();

    if (arrow != followed) {
        // Not flying (held, stuck or lying): it points the way it flew, or will fly. Read once, when it is new: a
        // stuck arrow turns with the falling archer.
        const glm::vec3 pointing = arrow->forward();
        if (std::hypot(velocity.x, velocity.z) <= kMovingSpeed && std::hypot(pointing.x, pointing.z) > 0.1f)
            flightDirection = glm::normalize(glm::vec3(pointing.x, 0.0f, pointing.z));
        // A new arrow: from wherever the camera looked, not with a jump.
        if (framed) {
            fromEye = lastEye;
            fromLook = lastLook;
            retargetLeft = retargetSeconds;
        }
        followed = arrow;
        offFieldFor = 0.0f;
    }
    if (std::hypot(velocity.x, velocity.z) > kMovingSpeed)
        flightDirection = glm::normalize(glm::vec3(velocity.x, 0.0f, velocity.z));

    glm::vec3 eye, look;
    bool offField = false;
    Frame(arrow->position(), velocity, eye, look, offField);

    // Gone past the field: no one will be hit, so hand the view to the camera of the side that answers.
    if (offField || offFieldFor > 0.0f) offFieldFor += dt;
    engine::VirtualCamera* answering = flightDirection.x > 0.0f ? enemyCamera : playerCamera;
    if (offFieldFor > 0.0f && answering && answering != camera) {
        const engine::CameraState state = answering->State();
        const float w = Smooth(offFieldFor / handBackSeconds);
        eye = glm::mix(eye, state.position, w);
        look = glm::mix(look, state.position + state.rotation * glm::vec3(0.0f, 0.0f, kLookDistance), w);
    }
    if (retargetLeft > 0.0f) {
        retargetLeft = std::max(0.0f, retargetLeft - dt);
        const float w = Smooth(1.0f - retargetLeft / retargetSeconds);
        eye = glm::mix(fromEye, eye, w);
        look = glm::mix(fromLook, look, w);
    }
    lastEye = eye;
    lastLook = look;
    framed = true;

    const glm::vec3 at = arrow->position();
    camera->SetFollowSpace(engine::FollowSpace::World);
    camera->SetFollowOffset(eye - at);
    camera->SetLookAt(arrow);
    camera->SetLookAtOffset(look - at);
}
