#pragma once
// Short tweens that answer a touch: something bought pops or eases in, a changed label punches, a refused card
// shakes. Each plays on the scene's TweenManager, ends exactly on the pose it started from, and first completes
// any of these still running on the same object, so quick repeats never leave an object off its rest pose.

namespace engine {
class GameObject;
}  // namespace engine

namespace feedback {

/// Seconds each answer lasts.
inline constexpr float kPopDuration = 0.35f;
inline constexpr float kEaseInDuration = 0.3f;
inline constexpr float kPunchDuration = 0.25f;
inline constexpr float kShakeDuration = 0.4f;

/// Ends the answers still running on the object at once, on its rest pose.
void Finish(engine::GameObject& object);

/// Grows the object from a fifth of its scale to its scale, overshooting a little on the way (a bought archer).
void PopIn(engine::GameObject& object);
/// Grows the object from `fromScale` (a fraction, 0 … 1) of its scale to its scale, slowing down at the end
/// (a new trampoline or board).
void EaseIn(engine::GameObject& object, float fromScale);
/// Swells the object's scale by a quarter and back (a label whose value changed).
void Punch(engine::GameObject& object);
/// Shakes the object sideways by up to `amplitude` local units, fading out (a refused card).
void Shake(engine::GameObject& object, float amplitude);

}  // namespace feedback
