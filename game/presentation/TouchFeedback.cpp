#include "game/presentation/TouchFeedback.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace feedback {
namespace {

constexpr float kPi = 3.14159265f;
/// The pop starts this small.
constexpr float kPopStart = 0.2f;
/// How much a punch swells the scale at its peak.
constexpr float kPunchSwell = 0.25f;
/// Swings of a shake over its duration.
constexpr float kShakeSwings = 4.0f;

/// Completes the answers still running on the object, so its pose is the rest pose again, and hands the manager.
engine::TweenManager& Settled(engine::GameObject& object) {
    engine::TweenManager& tweens = engine::TweenManager::Of(object.scene());
    tweens.KillAll(object, true);
    return tweens;
}

/// Plays `pose(eased, done)` over `duration` seconds: `eased` is the linear progress 0 … 1 under `ease` (a back
/// ease overshoots 1 on the way), `done` is true at the end, where the pose must be the rest pose.
template <class Pose>
void Play(engine::GameObject& object, float duration, engine::Ease ease, Pose pose) {
    engine::TweenManager& tweens = Settled(object);
    pose(0.0f, false);
    tweens
        .To<float>([] { return 0.0f; },
                   [pose, ease](float progress) { pose(engine::Evaluate(ease, progress), progress >= 1.0f); }, 1.0f,
                   duration, &object)
        .SetEase(engine::Ease::Linear);
}

}  // namespace

void Finish(engine::GameObject& object) { Settled(object); }

void PopIn(engine::GameObject& object) {
    Settled(object);
    engine::Transform& t = object.transform();
    const glm::vec3 rest = t.localScale();
    Play(object, kPopDuration, engine::Ease::OutBack, [&t, rest](float p, bool done) {
        t.SetLocalScale(done ? rest : rest * (kPopStart + (1.0f - kPopStart) * p));
    });
}

void EaseIn(engine::GameObject& object, float fromScale) {
    Settled(object);
    engine::Transform& t = object.transform();
    const glm::vec3 rest = t.localScale();
    Play(object, kEaseInDuration, engine::Ease::OutCubic, [&t, rest, fromScale](float p, bool done) {
        t.SetLocalScale(done ? rest : rest * (fromScale + (1.0f - fromScale) * p));
    });
}

void Punch(engine::GameObject& object) {
    Settled(object);
    engine::Transform& t = object.transform();
    const glm::vec3 rest = t.localScale();
    Play(object, kPunchDuration, engine::Ease::Linear, [&t, rest](float p, bool done) {
        t.SetLocalScale(done ? rest : rest * (1.0f + kPunchSwell * std::sin(kPi * p)));
    });
}

void Shake(engine::GameObject& object, float amplitude) {
    Settled(object);
    engine::Transform& t = object.transform();
    const glm::vec3 rest = t.localPosition();
    Play(object, kShakeDuration, engine::Ease::Linear, [&t, rest, amplitude](float p, bool done) {
        const float swing = amplitude * (1.0f - p) * std::sin(2.0f * kPi * kShakeSwings * p);
        t.SetLocalPosition(done ? rest : rest + glm::vec3(swing, 0.0f, 0.0f));
    });
}

}  // namespace feedback
