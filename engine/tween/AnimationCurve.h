#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an AnimationCurve. Tangents are slopes (value per unit of time) on either side of the key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A curve through keyframes, cubic Hermite between neighbouring keys (as game engines' animation curves are),
/// clamped outside: before the first key it holds the first value, after the last key the last value.
/// An infinite tangent on either side of a segment holds the left key's value over it (a step).
/// Used as a tween ease (Tween::SetEase) over its own time range, and as tuning data (the bobbing curves).
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (stable for equal times).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1): both tangents are the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The curve's value at a time. 0 for a curve without keys; the only value for a single key.
    float Evaluate(float time) const;

    /// Inserts a key, keeping the keys sorted by time; returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Time of the first and of the last key (0 without keys).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
