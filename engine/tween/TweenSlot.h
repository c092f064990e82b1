#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Lifetime.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// The tween pool's slot, shared by the manager that runs tweens (TweenManager.cpp) and the handles and builders
// that set them up (Tween.cpp). Internal to the tween library.
namespace engine {

class Transform;

namespace tween_detail {
enum Property : int { kLocalPosition, kPosition, kLocalY, kScale, kLocalRotation, kBlendRotation, kShakeScale, kValue };
}  // namespace tween_detail

/// One pooled tween or sequence. Reset (callbacks dropped, buffers kept) when recycled.
struct TweenSlot {
    struct Element {
        double start = 0.0;
        uint32_t index = 0;     // nested tween slot, or callback index
        bool isCallback = false;
        bool done = false;      // reached in the current loop
    };

    uint32_t generation = 1;    // handles of generation 0 (default-made) never match
    bool inUse = false;
    bool killed = false;
    bool isSequence = false;
    bool nested = false;
    uint32_t parent = 0;        // the sequence, when nested
    bool delayDone = false;
    bool started = false;       // start values taken
    bool playedOnce = false;    // OnStart run (or skipped)
    bool paused = false;

    double delay = 0.0;
    double delayElapsed = 0.0;
    double duration = 0.0;      // one loop
    double position = 0.0;      // in the current loop
    int loops = 1;              // -1: endless
    int completedLoops = 0;

    Ease ease = kDefaultEase;
    bool useCurve = false;
    AnimationCurve curve;

    TweenCallback onStart, onComplete, onKill;
    const void* targetId = nullptr;
    LifeTokenPtr targetToken;   // null: nothing to outlive

    // a tween of one value
    int property = tween_detail::kValue;
    int dims = 4;
    Transform* transform = nullptr;
    RotateMode rotateMode = RotateMode::Fast;
    glm::vec4 startValue{0.0f}, endValue{0.0f}, change{0.0f};
    std::function<glm::vec4()> getter;
    std::function<void(const glm::vec4&)> setter;
    glm::quat blendApplied{1.0f, 0.0f, 0.0f, 0.0f};  // the share of the blendable turn applied so far
    std::vector<glm::vec3> shakeOffsets;              // one per shake step; the last is zero
    std::vector<double> shakeEnds;                    // end time of each step; the last is the duration

    // a sequence
    std::vector<Element> elements;                    // sorted by start, stable
    std::size_t firstPending = 0;                     // elements before it are all done in the current loop
    std::vector<TweenCallback> callbacks;

    /// False once the object this tween or sequence is tied to (if any) has been destroyed.
    bool OwnTargetAlive() const { return !targetToken || targetToken->alive; }

    /// Seconds this tween occupies inside a sequence.
    double NestedLength() const { return delay + duration * std::max(1, loops); }

    void Reset() {
        const uint32_t nextGeneration = generation;
        std::vector<glm::vec3> offsets = std::move(shakeOffsets);
        std::vector<double> ends = std::move(shakeEnds);
        std::vector<Element> els = std::move(elements);
        std::vector<TweenCallback> cbs = std::move(callbacks);
        AnimationCurve keptCurve = std::move(curve);
        *this = TweenSlot();
        generation = nextGeneration;
        // Keep the buffers' capacity for the next tween made in this slot.
        offsets.clear();
        ends.clear();
        els.clear();
        cbs.clear();
        shakeOffsets = std::move(offsets);
        shakeEnds = std::move(ends);
        elements = std::move(els);
        callbacks = std::move(cbs);
        curve = std::move(keptCurve);
    }
};

}  // namespace engine
