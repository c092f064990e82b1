/*
 * Keeps keyframes in a vector sorted by time and reads a value from the two keys around the
 * requested time. The constructors and AddKey keep that order, which Evaluate's binary search
 * depends on. Linear and EaseInOut build two-key curves that differ only in their tangents.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so among keys sharing a time the one given last stays last; AddKey places a new key
    // the same way.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time would divide by zero, so the slope is flat there.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN time reads the first value too
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key strictly after `time`; the segment runs from the key before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // Both neighbours exist: the checks above leave only times strictly between the first and last
    // key, so dt is above zero too.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    const float dt = k1.time - k0.time;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    // For Linear(0, 0, 2, 4) at time 0.5, s is 0.25, h01 is 0.15625 and the weighted sum is 1.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time; the Hermite basis wants them per segment.
    return h00 * k0.value + h10 * (k0.outTangent * dt) + h01 * k1.value + h11 * (k1.inTangent * dt);
}

}  // namespace engine
