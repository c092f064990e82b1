#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Lifetime.h"
#include "engine/tween/Tween.h"

namespace engine {

class Scene;
class Transform;
struct TweenSlot;

/// The tweens of one scene: creates them, advances them in the frame's Tweens phase (after resumed routines,
/// before LateUpdate: the frame's steps are listed on Scene, in engine/scene/Scene.h) by the frame's game time, and
/// runs their callbacks there.
///
/// Every tween starts playing at once: its first update is the next Tweens phase (a tween made during that phase
/// waits for the next frame). Start values are read at that first update, after the delay. A tween keeps running
/// while its target is inactive; when its target has been destroyed it ends at once, runs no callback and never
/// touches the target again. Tween objects are pooled: a running tween allocates nothing per frame.
/// Exceptions from callbacks propagate to the scene (which logs them); the other tweens wait for the next frame.
class TweenManager : public Tracked {
public:
    /// The scene's manager, made on first use as one of the scene's services and hooked into its Tweens phase; it
    /// lives as long as the scene, past the last object.
    static TweenManager& Of(Scene& scene);
    ~TweenManager() override;

    // --- transform tweens: the transform is the target (its object's life ends the tween) ---

    /// Local position to `end` (units) over `duration` seconds.
    Tween LocalMove(Transform& target, glm::vec3 end, float duration);
    /// World position to `end` over `duration` seconds.
    Tween Move(Transform& target, glm::vec3 end, float duration);
    /// Local y only to `endY`; x and z are read afresh every update, so other tweens may move them.
    Tween LocalMoveY(Transform& target, float endY, float duration);
    /// Local scale to `end`.
    Tween Scale(Transform& target, glm::vec3 end, float duration);
    /// Local Euler angles (degrees) to `end`, interpolating the angles from the start reading.
    Tween LocalRotate(Transform& target, glm::vec3 end, float duration, RotateMode mode = RotateMode::Fast);
    /// Turns the local rotation by `by` Euler degrees in the parent's frame, always the full amount (360 is a whole
    /// turn). Blendable: it applies only its own change every update, so rotation tweens running together add up.
    Tween BlendableLocalRotateBy(Transform& target, glm::vec3 by, float duration);
    /// Shakes the local scale around its start value: `vibrato` shakes per second of random directions that
    /// swing up to `randomness` degrees (0 … 180) from the opposite of the last one, each axis at most its
    /// `strength`, fading to nothing when `fadeOut`. It ends exactly on the start scale. Linear by default.
    Tween ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

    // --- any value ---

    /// A float, vec3 or vec4 from `getter()` (read at the first update) to `end`, written through `setter`.
    /// `target` (may be null) is the object the setter writes to: its destruction ends the tween before the setter
    /// could reach freed memory, and KillAll(*target) kills it. Colour, alpha and fill amount go through here
    /// (see TweenProperties.h).
    /// The getter and setter are kept as given (a lambda holding a pointer or two stays inside the tween's own
    /// storage), so starting a tween of a graphic allocates nothing.
    template <class T, std::invocable Getter, std::invocable<T> Setter>
    Tween To(Getter getter, Setter setter, T end, float duration, const Tracked* target = nullptr) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>,
                      "tweens animate float, glm::vec3 or glm::vec4");
        if constexpr (std::is_same_v<T, float>) {
            return ToValue(
                1, [g = std::move(getter)] { return glm::vec4(static_cast<T>(g()), 0.0f, 0.0f, 0.0f); },
                [s = std::move(setter)](const glm::vec4& v) { s(v.x); }, glm::vec4(end, 0.0f, 0.0f, 0.0f), duration,
                target);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            return ToValue(
                3, [g = std::move(getter)] { return glm::vec4(static_cast<T>(g()), 0.0f); },
                [s = std::move(setter)](const glm::vec4& v) { s(glm::vec3(v)); }, glm::vec4(end, 0.0f), duration,
                target);
        } else {
            return ToValue(4, std::move(getter), [s = std::move(setter)](const glm::vec4& v) { s(v); }, end, duration,
                           target);
        }
    }

    /// An empty sequence; fill it with Append, Insert and the callback and interval calls before its first update.
    Sequence NewSequence();

    /// Kills every tween and sequence whose target is this transform (nested tweens go with their sequence),
    /// completing each first when `complete`. Returns how many were killed.
    int KillAll(const Transform& target, bool complete = false);
    /// The same for a tween target given as an object (a generic tween's target, or a sequence's SetTarget).
    int KillAll(const Tracked& target, bool complete = false);

    /// Tweens and sequences that are active and not inside a sequence.
    int ActiveCount() const;

    /// Advances every tween by dt game seconds. The scene calls it in the Tweens phase; tests may call it directly.
    void Advance(float dt);

private:
    friend class TweenHandle;
    template <class>
    friend class TweenSettings;
    friend class Tween;
    friend class Sequence;

    struct Passkey {};

public:
    explicit TweenManager(Passkey);  // made only by Of

private:
    uint32_t Create(int property, Transform* transform, const void* targetId, LifeTokenPtr token, float duration);
    Tween MakeTween(uint32_t index);
    Tween ToValue(int dims, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                  glm::vec4 end, float duration, const Tracked* target);
    TweenSlot* Resolve(uint32_t index, uint32_t generation) const;
    int KillAllById(const void* targetId, bool complete);

    void AdvanceTop(uint32_t index, double dt);
    void Play(uint32_t index, uint32_t generation);
    bool Goto(uint32_t index, uint32_t generation, double position, bool fire);
    bool GotoSequence(uint32_t index, uint32_t generation, double position, bool fire);
    bool GotoNested(uint32_t sequence, uint32_t generation, uint32_t nested, double local, bool fire);
    bool Rewind(uint32_t index, uint32_t generation);
    bool Apply(TweenSlot& s, double position);
    void Startup(TweenSlot& s);
    bool TargetsAlive(const TweenSlot& s) const;
    bool StillValid(uint32_t index, uint32_t generation) const;
    bool Invoke(uint32_t index, uint32_t generation, TweenCallback& callback);
    void KillTop(uint32_t index, bool complete);
    void Finish(uint32_t index, bool complete, bool callbacks);
    void MarkKilled(uint32_t index);
    void Housekeep();

    std::vector<std::unique_ptr<TweenSlot>> slots_;  // stable addresses: callbacks may create tweens mid-update
    std::vector<uint32_t> free_;                      // recycled slots
    std::vector<uint32_t> active_;                    // top-level tweens in creation order
    std::vector<uint32_t> killed_;                    // killed slots waiting to be recycled
    bool nestedSinceSweep_ = false;                   // a tween of active_ went into a sequence since Housekeep
    bool updating_ = false;
};

}  // namespace engine
