#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/scene/Lifetime.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

/// How a looping tween starts its next loop. Restart jumps back to the start values (no back-and-forth).
enum class LoopType { Restart };

/// How a rotation tween reads its end angles. Fast turns each Euler angle the short way (at most 180 degrees);
/// FastBeyond360 turns by the full difference, so (0, 360, 0) from (0, 0, 0) is one whole turn.
enum class RotateMode { Fast, FastBeyond360 };

using TweenCallback = std::function<void()>;

/// A weak handle to a tween or a sequence. Copies are cheap and never own anything; every call on a handle whose
/// tween has ended (completed, killed, its target destroyed, its manager gone) or that was never set does nothing
/// and reports inactive.
class TweenHandle {
public:
    TweenHandle() = default;

    /// True from creation until the tween ends; false at once when its target (or a nested tween's) was destroyed.
    bool IsActive() const;
    /// Active and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    /// Ends the tween. With complete, it first jumps to its end values and runs OnComplete (an endless loop has
    /// no end: it is just killed). OnKill runs in both cases. No callback runs when the target was destroyed.
    /// A tween inside a sequence is not killed on its own: kill the sequence.
    void Kill(bool complete = false);
    /// Stops advancing until Play; values stay where they are.
    void Pause();
    void Play();

    /// One loop's length in seconds, without the delay.
    float Duration() const;
    /// Seconds into the current loop.
    float Elapsed() const;
    /// Loops finished so far.
    int CompletedLoops() const;

    /// Handles are equal when they name the same tween (stale ones included).
    bool operator==(const TweenHandle& o) const {
        return manager_ == o.manager_ && index_ == o.index_ && generation_ == o.generation_;
    }

protected:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, LifeTokenPtr managerToken, uint32_t index, uint32_t generation)
        : manager_(manager), managerToken_(std::move(managerToken)), index_(index), generation_(generation) {}
    /// The manager while it is alive and this handle's tween is still there, else nullptr.
    TweenManager* Live() const;

    TweenManager* manager_ = nullptr;
    LifeTokenPtr managerToken_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// Settings shared by tweens and sequences; each returns the handle for chaining. A delay, loops, OnStart and a
/// target are part of how a tween is built and are ignored once it has started; OnComplete and OnKill may be set
/// until they run. Delay and loops of a tween already put into a sequence are ignored too.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    /// Seconds to wait before the first update; OnStart runs at the first update after it.
    Self& SetDelay(float seconds);
    /// Number of loops; -1 loops without end. 0 and 1 both play once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs once, at the first update after the delay, after the start values were taken.
    Self& OnStart(TweenCallback callback);
    /// Runs once, when the last loop ends (or on Kill(true)); never for an endless loop.
    Self& OnComplete(TweenCallback callback);
    /// Runs once when the tween ends, after OnComplete; not when its target was destroyed.
    Self& OnKill(TweenCallback callback);
    /// Ties the tween to an object: it ends silently when the object is destroyed, and
    /// TweenManager::KillAll(object) kills it. Property tweens already have their transform or target.
    Self& SetTarget(const Tracked& target);

protected:
    TweenSettings() = default;
    TweenSettings(TweenManager* manager, LifeTokenPtr token, uint32_t index, uint32_t generation)
        : TweenHandle(manager, std::move(token), index, generation) {}
    Self& self() { return static_cast<Self&>(*this); }
};

/// A handle to a tween of one value (a property of a transform, or any value through a getter and a setter).
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;
    /// A named ease; the default is OutQuad.
    Tween& SetEase(Ease ease);
    /// An ease read from a curve over the curve's own time range (its first to its last key); the curve is copied.
    Tween& SetEase(const AnimationCurve& curve);

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, LifeTokenPtr token, uint32_t index, uint32_t generation)
        : TweenSettings(manager, std::move(token), index, generation) {}
};

/// A handle to a sequence: a timeline of tweens, callbacks and intervals that plays as one tween (linearly; each
/// nested tween keeps its own ease). Build it before its first update; a nested tween belongs to the sequence.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    /// Adds a tween at the end of the timeline. Only a fresh tween (not started, not in a sequence) is taken.
    Sequence& Append(const Tween& tween);
    /// Adds a tween at a time from the start of the timeline, alongside whatever plays then.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Calls a function when the timeline reaches its current end (again on every loop).
    Sequence& AppendCallback(TweenCallback callback);
    /// Calls a function when the timeline reaches a time (again on every loop).
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);
    /// Adds an empty stretch at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds an empty stretch at the start, pushing everything already in it later.
    Sequence& PrependInterval(float seconds);

private:
    friend class TweenManager;
    Sequence& InsertTween(double atSeconds, const Tween& tween);
    Sequence& InsertCallbackAt(double atSeconds, TweenCallback callback);
    Sequence(TweenManager* manager, LifeTokenPtr token, uint32_t index, uint32_t generation)
        : TweenSettings(manager, std::move(token), index, generation) {}
};

}  // namespace engine
