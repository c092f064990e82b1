#include "game/combat/PlayersTrajectoryManager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "game/combat/ProjectileMathCalculator.h"
#include "game/core/BusSystem.h"

using Corvane::Shoot::ProjectileMathCalculator;

namespace {

glm::vec3 PointerPosition() {
    const glm::vec2 p = engine::Pointer::position();
    return {p.x, p.y, 0.0f};
}

/// `v` scaled to length 1, or the zero vector when it is too short to have a direction.
glm::vec3 Normalized(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

}  // namespace

float PlayersTrajectoryManager::SwipeAmountOf(glm::vec2 pull, glm::vec2 screenSize) {
    // The same length counts the same whichever way the thumb pulls: a round reach, not one squeezed by the
    // screen's narrow width.
    const float full = FullPullPixels(screenSize);
    return full > 0.0f ? std::min(glm::length(pull) / full, 1.0f) : 1.0f;
}

void PlayersTrajectoryManager::Awake() {
    gravity = engine::Physics::gravity().y;
    screenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    turnType = TurnType::Player;
    playerBowState = BowState::Standby;
    if (landingMarker) landingMarkerScale = landingMarker->localScale();
    if (aimLineParent && aimLineParent->childCount() > 0) liveDotScale = aimLineParent->GetChild(0)->localScale();
}

void PlayersTrajectoryManager::OnEnable() {
    subscriptions.Add(BusSystem::OnCameraReady, this, &PlayersTrajectoryManager::CameraReady);
    subscriptions.Add(BusSystem::OnTurnTypeChange, this, &PlayersTrajectoryManager::TurnTypeChange);
    subscriptions.Add(BusSystem::OnPlayerBowReference, this, &PlayersTrajectoryManager::PlayerBowTransform);
}

void PlayersTrajectoryManager::CameraReady() {
    playerBowState = turnType == TurnType::Player ? BowState::Ready : BowState::Standby;
}

void PlayersTrajectoryManager::TurnTypeChange(TurnType type) {
    // The level is over; the next level brings its own aiming.
    if (type == TurnType::None) {
        // The end panel is about to cover the field: no aim aid may stand in front of it.
        PutAway(aimLineParent);
        PutAway(aimLineLastShootParent);
        if (landingMarker) landingMarker->SetPosition(HIDDEN_DOT_POSITION);
        SetEnabled(false);
    }
    turnType = type;
}

void PlayersTrajectoryManager::PlayerBowTransform(engine::Transform* bow) { playerBowTransform = bow; }

void PlayersTrajectoryManager::Update() {
    if (playerBowState != BowState::Ready) return;
    const int dotCount = aimLineParent ? aimLineParent->childCount() : 0;

    if (engine::Pointer::down()) BeginAim(PointerPosition());
    if (engine::Pointer::held()) {
        if (isArrowReady) {
            FollowPointer(dotCount);
        } else {
            // The finger was already down when the turn came, so no press was seen: measure the drag from a
            // point low on the right, where a thumb pulling back would have started.
            BeginAim({0.75f * screenSize.x, 0.25f * screenSize.y, 0.0f});
        }
    }
    if (engine::Pointer::up() && isArrowReady) Shoot(dotCount);
}

void PlayersTrajectoryManager::BeginAim(glm::vec3 from) {
    startPos = from;
    BusSystem::CallPlayersTakeAim();
    isArrowReady = true;
}

void PlayersTrajectoryManager::FollowPointer(int dotCount) {
    deltaPos = startPos - PointerPosition();
    const glm::vec3 n = Normalized(deltaPos);
    if (glm::length(n) <= 0.01f) return;  // still on the start point: keep the previous aim

    // A pull-back: never backwards toward the player's own side, and never steeply into the ground.
    aimDirection = {std::clamp(n.x, 0.25f, 1.0f), std::clamp(n.y, -0.45f, 1.0f), 0.0f};
    swipeAmount = SwipeAmountOf(glm::vec2(deltaPos), screenSize);
    velocityPower = swipeAmount * shootPower;

    if (!playerBowTransform) return;
    // The pitch is the one last frame's look-at gave the bow: the preview trails the finger by one frame.
    SampleArc(dotCount);
    if (aimLineParent) PlaceDots(*aimLineParent, dotCount);
    ClearHud(dotCount);
    PlaceLandingMarker();
    playerBowTransform->LookAt(playerBowTransform->position() + shootPower * aimDirection);
}

void PlayersTrajectoryManager::Shoot(int dotCount) {
    deltaPos = glm::vec3(0.0f);
    BusSystem::CallPlayersTakeShoot(velocityPower * aimDirection);

    if (playerBowTransform) {
        SampleArc(dotCount);
        if (aimLineLastShootParent) PlaceDots(*aimLineLastShootParent, dotCount);
    }
    if (aimLineParent) {
        for (int i = 0; i < dotCount; ++i)
            if (engine::Transform* dot = aimLineParent->GetChild(i)) dot->SetPosition(HIDDEN_DOT_POSITION);
    }
    if (landingMarker) landingMarker->SetPosition(HIDDEN_DOT_POSITION);
    engine::Haptics::Pulse();
    isArrowReady = false;
    playerBowState = BowState::Standby;
    // One volley per turn. Every contact of the enemy's volley brought its own camera-ready moment, and those still
    // waiting would re-arm the aim: the turn is forgotten until the next announcement of the player's turn, which
    // only the enemy's answer can bring (its arrows went quiet when this aim began).
    turnType = TurnType::None;
}

void PlayersTrajectoryManager::SampleArc(int dotCount) {
    const float distance = swipeAmount * static_cast<float>(dotCount) / aimLenghtDecreaseAmount;
    const float pitch = playerBowTransform->eulerAngles().x;
    ProjectileMathCalculator::ProjectileArcPoints(dotCount, velocityPower, distance, gravity, pitch, points);
}

void PlayersTrajectoryManager::PlaceDots(engine::Transform& parent, int dotCount) {
    const float startX = aimPoint ? aimPoint->position().x : 0.0f;
    const float startY = playerBowTransform->position().y + aimPointOffsetY;
    const int count = std::min({dotCount, parent.childCount(), static_cast<int>(points.size())});
    // The arc points count height downward (the engine's gravity and pitch are both negative), hence the minus.
    for (int i = 0; i < count; ++i)
        parent.GetChild(i)->SetPosition({startX + points[static_cast<std::size_t>(i)].x,
                                         startY - points[static_cast<std::size_t>(i)].y, 0.0f});
}

void PlayersTrajectoryManager::ClearHud(int dotCount) {
    const engine::Camera* camera = engine::Camera::main();
    if (!aimLineParent || !camera || screenSize.y <= 0.0f) return;
    const int count = std::min(dotCount, aimLineParent->childCount());
    for (int i = 0; i < count; ++i) {
        engine::Transform* dot = aimLineParent->GetChild(i);
        const glm::vec3 seen = camera->WorldToScreenPoint(dot->position());
        const float below = HUD_CLEAR_SCREEN_FRACTION - seen.y / screenSize.y;
        const float size = seen.z <= 0.0f ? 1.0f : std::clamp(below / HUD_FADE_BAND, 0.0f, 1.0f);
        dot->SetLocalScale(liveDotScale * size);
        if (size <= 0.0f) dot->SetPosition(HIDDEN_DOT_POSITION);
    }
}

void PlayersTrajectoryManager::PlaceLandingMarker() {
    if (!landingMarker) return;
    // The flight of the launch itself, from where the dotted arc starts: the dots show only its first metres, the
    // mark shows where it ends.
    const glm::vec3 velocity = velocityPower * aimDirection;
    const float fall = -gravity;
    const float startX = aimPoint ? aimPoint->position().x : playerBowTransform->position().x;
    const float startY = playerBowTransform->position().y + aimPointOffsetY;
    // Where the falling flight crosses `height`, as world x; none when it never comes down to it.
    const auto fallsThrough = [&](float height, float& x) {
        const float discriminant = velocity.y * velocity.y + 2.0f * fall * (startY - height);
        if (fall <= 0.0f || velocity.x <= 0.0f || discriminant < 0.0f) return false;
        x = startX + velocity.x * (velocity.y + std::sqrt(discriminant)) / fall;
        return true;
    };
    // The falling flight meets the highest ground first: the enemy's field, where it lies beyond the river; else the
    // water; else the player's own field short of the river.
    const LandingGround& g = landingGround;
    float x = 0.0f;
    float height = g.farHeight;
    if (!(fallsThrough(g.farHeight, x) && x >= g.riverTo)) {
        height = g.nearHeight;
        if (!(fallsThrough(g.nearHeight, x) && x < g.riverFrom)) {
            height = g.waterHeight;
            if (!fallsThrough(g.waterHeight, x)) {
                landingMarker->SetPosition(HIDDEN_DOT_POSITION);
                return;
            }
        }
    }
    landingMarker->SetPosition({x, height, 0.0f});
    constexpr float kTurn = 6.2831853f;
    const float pulse = 1.0f + LANDING_MARKER_PULSE * std::sin(kTurn * LANDING_MARKER_PULSE_HZ * engine::Time::time());
    landingMarker->SetLocalScale({landingMarkerScale.x * pulse, landingMarkerScale.y, landingMarkerScale.z * pulse});
}

bool PlayersTrajectoryManager::LandingShown() const {
    return landingMarker && landingMarker->position().y > HIDDEN_DOT_POSITION.y;
}

void PlayersTrajectoryManager::PutAway(engine::Transform* parent) {
    if (!parent) return;
    for (engine::Transform* dot : parent->children()) dot->SetPosition(HIDDEN_DOT_POSITION);
}
