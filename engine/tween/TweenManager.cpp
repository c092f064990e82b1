/*
 * Advances a scene's tweens frame by frame and writes their values to transforms or setters.
 * Tweens live in reusable slots: active_ lists those to advance, killed_ those ended but still in
 * memory, free_ those ready for reuse. AdvanceTop handles delay and start, Play the loops, Goto
 * chooses between a single value and a sequence walk, and Apply writes. Callbacks and setters can
 * kill tweens or destroy targets midway, so steps return false to stop, and callers check index
 * and generation before finishing. Slots are recycled only before and after a pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

using namespace tween_detail;

namespace {

// Ends of delays, loops and nested tweens are reached within this many seconds, like timed routines, so that
// 60 frames of 1/60 s finish a 1 s tween in frame 60 whatever the rounding.
constexpr double kTimeEpsilon = 1e-5;

// fmod keeps the sign and leaves a value inside (-360, 360), so one correction is enough: 270
// becomes -90, -340 becomes 20, and 180 stays 180.
float WrapDegrees180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The manager's life

TweenManager& TweenManager::Of(Scene& scene) {
    // A second call finds the registered service, so the system is added once and a tween is not
    // advanced twice in a frame.
    if (TweenManager* existing = scene.FindService<TweenManager>()) return *existing;
    // The scene owns the manager as a service, so it dies with the scene, after every object is gone; the system
    // never runs after that (a dying scene steps no more).
    TweenManager* manager = &scene.AddService(std::make_unique<TweenManager>(Passkey{}));
    scene.AddSystem(FramePhase::Tweens, [manager](float dt) { manager->Advance(dt); });
    return *manager;
}

TweenManager::TweenManager(Passkey) {
    slots_.reserve(64);
    active_.reserve(64);
    free_.reserve(64);
    killed_.reserve(64);
}

// Defined here, where TweenSlot is a complete type, as destroying the unique_ptr slots requires.
TweenManager::~TweenManager() = default;

// ---------------------------------------------------------------------------------------------------------------
// Creation

uint32_t TweenManager::Create(int property, Transform* transform, const void* targetId, LifeTokenPtr token,
                              float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // Each slot has its own allocation, so a reference to it survives slots_ growing when a
        // callback creates tweens during an update.
        slots_.push_back(std::make_unique<TweenSlot>());
    }
    TweenSlot& s = *slots_[index];
    s.inUse = true;
    s.property = property;
    s.transform = transform;
    s.targetId = targetId;
    s.targetToken = std::move(token);
    // A negative duration counts as 0, which Apply treats as already at the end.
    s.duration = std::max(0.0f, duration);
    active_.push_back(index);
    return index;
}

Tween TweenManager::MakeTween(uint32_t index) {
    return Tween(this, lifeToken(), index, slots_[index]->generation);
}

Tween TweenManager::LocalMove(Transform& target, glm::vec3 end, float duration) {
    // Life is followed through the game object's token, while the transform's address is the id
    // KillAll looks for. Only the end is stored now; Startup reads the start value when the tween
    // first runs, so the target may still move before that.
    const uint32_t i = Create(kLocalPosition, &target, &target, target.gameObject().lifeToken(), duration);
    slots_[i]->endValue = glm::vec4(end, 0.0f);
    return MakeTween(i);
}

Tween TweenManager::Move(Transform& target, glm::vec3 end, float duration) {
    const uint32_t i = Create(kPosition, &target, &target, target.gameObject().lifeToken(), duration);
    slots_[i]->endValue = glm::vec4(end, 0.0f);
    return MakeTween(i);
}

Tween TweenManager::LocalMoveY(Transform& target, float endY, float duration) {
    const uint32_t i = Create(kLocalY, &target, &target, target.gameObject().lifeToken(), duration);
    // A single number travels in x; Startup and Apply use the same component.
    slots_[i]->endValue = glm::vec4(endY, 0.0f, 0.0f, 0.0f);
    return MakeTween(i);
}

Tween TweenManager::Scale(Transform& target, glm::vec3 end, float duration) {
    const uint32_t i = Create(kScale, &target, &target, target.gameObject().lifeToken(), duration);
    slots_[i]->endValue = glm::vec4(end, 0.0f);
    return MakeTween(i);
}

Tween TweenManager::LocalRotate(Transform& target, glm::vec3 end, float duration, RotateMode mode) {
    const uint32_t i = Create(kLocalRotation, &target, &target, target.gameObject().lifeToken(), duration);
    slots_[i]->endValue = glm::vec4(end, 0.0f);
    slots_[i]->rotateMode = mode;
    return MakeTween(i);
}

Tween TweenManager::BlendableLocalRotateBy(Transform& target, glm::vec3 by, float duration) {
    const uint32_t i = Create(kBlendRotation, &target, &target, target.gameObject().lifeToken(), duration);
    TweenSlot& s = *slots_[i];
    s.endValue = glm::vec4(by, 0.0f);
    // A relative turn needs no reading of the transform, so its change is complete here and
    // Startup leaves it alone.
    s.change = s.endValue;
    return MakeTween(i);
}

Tween TweenManager::ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    const uint32_t i = Create(kShakeScale, &target, &target, target.gameObject().lifeToken(), duration);
    TweenSlot& s = *slots_[i];
    // Linear, so that the shake time in Apply equals the elapsed time and the step ends below
    // hold.
    s.ease = Ease::Linear;

    // The steps are drawn now, relative to whatever scale the shake starts from.
    const int steps = std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(0.0f, duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.shakeOffsets.resize(static_cast<std::size_t>(steps));
    s.shakeEnds.resize(static_cast<std::size_t>(steps));

    // Fading out, each step lasts longer than the one before, so the shake slows as it dies away.
    double weightSum = 0.0;
    // Four fading steps weigh 1, 2, 3 and 4 out of 10, so over 1 s they end at 0.1, 0.3, 0.6 and
    // 1.
    for (int k = 0; k < steps; ++k) weightSum += fadeOut ? static_cast<double>(k + 1) : 1.0;
    double elapsed = 0.0;
    for (int k = 0; k < steps; ++k) {
        elapsed += (fadeOut ? static_cast<double>(k + 1) : 1.0) / weightSum * s.duration;
        s.shakeEnds[static_cast<std::size_t>(k)] = elapsed;
    }
    s.shakeEnds.back() = s.duration;

    // Absolute, since clamp needs its lower bound not to exceed the upper one when a strength is
    // negative.
    const glm::vec3 limit = glm::abs(strength);
    const float magnitude = glm::length(strength);
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 0; k < steps - 1; ++k) {
        // With 5 steps the fade is 1, 0.75, 0.5 and 0.25; the fifth step is the zero offset set
        // after the loop.
        const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(steps - 1) : 1.0f;
        float yaw = 0.0f;
        if (k > 0) {
            // Points opposite to the previous step, plus a jitter of up to randomness degrees
            // either way.
            angle = angle - 180.0f + Random::Range(-randomness, randomness);
            yaw = Random::Range(-randomness, randomness);
        }
        const float a = glm::radians(angle);
        const float y = glm::radians(yaw);
        // A direction in the xy plane, swung about the up axis by the yaw jitter.
        const glm::vec3 flat(std::cos(a), std::sin(a), 0.0f);
        const glm::vec3 dir(flat.x * std::cos(y), flat.y, -flat.x * std::sin(y));
        glm::vec3 offset = dir * (magnitude * fade);
        // dir is scaled by the length of the whole strength vector, which can exceed a single
        // axis's share. The clamp holds each axis to its own limit, so with strength (1, 0, 0) y
        // and z stay still.
        offset = glm::clamp(offset, -limit * fade, limit * fade);
        s.shakeOffsets[static_cast<std::size_t>(k)] = offset;
    }
    s.shakeOffsets.back() = glm::vec3(0.0f);
    return MakeTween(i);
}

Tween TweenManager::ToValue(int dims, std::function<glm::vec4()> getter,
                            std::function<void(const glm::vec4&)> setter, glm::vec4 end, float duration,
                            const Tracked* target) {
    // A target is optional: without one there is no id for KillAll to match, and the life token is
    // empty.
    const uint32_t i = Create(kValue, nullptr, target, target ? target->lifeToken() : LifeTokenPtr(), duration);
    TweenSlot& s = *slots_[i];
    s.dims = dims;
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    s.endValue = end;
    return MakeTween(i);
}

Sequence TweenManager::NewSequence() {
    // kValue is only a filler here, as Startup, Goto and Rewind check isSequence before using the
    // property. The duration starts at 0 and the builder calls extend it.
    const uint32_t i = Create(kValue, nullptr, nullptr, LifeTokenPtr(), 0.0f);
    slots_[i]->isSequence = true;
    return Sequence(this, lifeToken(), i, slots_[i]->generation);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries and kills

TweenSlot* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    TweenSlot* s = slots_[index].get();
    return s->inUse && !s->killed && s->generation == generation ? s : nullptr;
}

bool TweenManager::StillValid(uint32_t index, uint32_t generation) const { return Resolve(index, generation); }

bool TweenManager::TargetsAlive(const TweenSlot& s) const {
    // One lost target ends a whole sequence, since the check covers its nested tweens too.
    if (!s.OwnTargetAlive()) return false;
    // A sequence never holds another sequence: its nested tweens have only their own targets.
    if (s.isSequence)
        for (const TweenSlot::Element& e : s.elements)
            if (!e.isCallback && !slots_[e.index]->OwnTargetAlive()) return false;
    return true;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i : active_) {
        const TweenSlot& s = *slots_[i];
        if (s.inUse && !s.killed && !s.nested && TargetsAlive(s)) ++n;
    }
    return n;
}

void TweenManager::MarkKilled(uint32_t index) {
    TweenSlot& s = *slots_[index];
    // An index must enter killed_ only once, or Housekeep would put the slot on the free list
    // twice and two tweens would share it.
    if (s.killed) return;
    s.killed = true;
    ++s.generation;  // every handle to it goes stale now
    killed_.push_back(index);
    if (s.isSequence)
        for (const TweenSlot::Element& e : s.elements)
            if (!e.isCallback) MarkKilled(e.index);
}

void TweenManager::Finish(uint32_t index, bool complete, bool callbacks) {
    TweenSlot& s = *slots_[index];
    // Stale first, so the callbacks see it ended and cannot end it twice; the slot (and the callbacks being run)
    // stays in memory until the next housekeeping.
    MarkKilled(index);
    if (!callbacks) return;
    if (complete && s.onComplete) {
        s.onComplete();
        if (!TargetsAlive(s)) return;  // OnComplete destroyed the target: nothing more to tell
    }
    if (s.onKill) s.onKill();
}

void TweenManager::KillTop(uint32_t index, bool complete) {
    TweenSlot& s = *slots_[index];
    if (s.killed || s.nested) return;
    if (!TargetsAlive(s)) return Finish(index, false, false);
    const uint32_t generation = s.generation;
    if (complete && s.loops >= 0) {  // an endless loop has no end to jump to
        // A tween killed before its first update still needs Startup, which computes the change
        // and may adjust the end that Goto is about to apply.
        if (!s.started) Startup(s);
        s.position = s.duration;
        s.completedLoops = std::max(1, s.loops);
        // Callbacks inside a sequence stay quiet on this jump; only the tween's own OnComplete and
        // OnKill follow. On failure either a target is gone and the tween ends silently, or it has
        // already ended and nothing is left to do.
        if (!Goto(index, generation, s.duration, /*fire=*/false)) {
            if (StillValid(index, generation)) Finish(index, false, false);
            return;
        }
        return Finish(index, true, true);
    }
    Finish(index, false, true);
}

int TweenManager::KillAll(const Transform& target, bool complete) {
    return KillAllById(static_cast<const void*>(&target), complete);
}

int TweenManager::KillAll(const Tracked& target, bool complete) {
    return KillAllById(static_cast<const void*>(&target), complete);
}

int TweenManager::KillAllById(const void* targetId, bool complete) {
    int killed = 0;
    // Only those that exist now: a kill callback that starts a new tween on the same target keeps it.
    const std::size_t n = active_.size();
    // Indexed rather than iterated, because a callback may create a tween and make active_
    // reallocate.
    for (std::size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        TweenSlot& s = *slots_[i];
        // A nested tween is skipped even when its own target matches; a sequence is found by the
        // target set on the sequence itself.
        if (!s.inUse || s.killed || s.nested || s.targetId != targetId) continue;
        KillTop(i, complete);
        ++killed;
    }
    return killed;
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

void TweenManager::Housekeep() {
    // Entries leave only when killed or put into a sequence: with neither since the last sweep, all stay.
    if (killed_.empty() && !nestedSinceSweep_) return;
    nestedSinceSweep_ = false;
    // Drop ended and nested entries first, so no entry can point at a slot that is reused below.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](uint32_t i) {
                                     const TweenSlot& s = *slots_[i];
                                     return !s.inUse || s.killed || s.nested;
                                 }),
                  active_.end());
    for (uint32_t i : killed_) {
        slots_[i]->Reset();
        free_.push_back(i);
    }
    killed_.clear();
}

void TweenManager::Advance(float dt) {
    // A callback that calls Advance returns at once: an inner pass would sweep slots the outer one
    // is still using.
    if (updating_) return;
    Housekeep();
    struct Scope {
        TweenManager& m;
        ~Scope() {
            // Runs on every way out, exceptions included. The sweep waits until here because it
            // resets slots whose callbacks may have been running during the pass.
            m.updating_ = false;
            m.Housekeep();
        }
    } scope{*this};
    updating_ = true;
    const std::size_t n = active_.size();  // tweens made during this pass wait for the next frame
    for (std::size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        const TweenSlot& s = *slots_[i];
        // An earlier tween's callback in this pass may have killed this one or put it into a
        // sequence, and active_ is not shrunk until the pass ends.
        if (!s.inUse || s.killed || s.nested) continue;
        AdvanceTop(i, static_cast<double>(dt));
    }
}

// Runs a callback and reports whether the tween can go on. On false it has already ended, silently
// if a target was destroyed, so the caller must stop there. An empty callback still gets the
// checks.
bool TweenManager::Invoke(uint32_t index, uint32_t generation, TweenCallback& callback) {
    if (callback) callback();
    if (!StillValid(index, generation)) return false;
    if (!TargetsAlive(*slots_[index])) {
        Finish(index, false, false);
        return false;
    }
    return true;
}

void TweenManager::AdvanceTop(uint32_t index, double dt) {
    TweenSlot& s = *slots_[index];
    if (!TargetsAlive(s)) return Finish(index, false, false);
    // Tested ahead of the delay, so pausing also stops the wait.
    if (s.paused) return;
    const uint32_t generation = s.generation;

    double step = dt;
    if (!s.delayDone) {
        s.delayElapsed += step;
        if (s.delayElapsed < s.delay - kTimeEpsilon) return;
        // Time beyond the delay is kept: a delay of 0.5 reached at 0.51 gives a first step of
        // 0.01. The max covers arriving slightly early, within the tolerance.
        step = std::max(0.0, s.delayElapsed - s.delay);
        s.delayDone = true;
    }
    // Start values are taken before onStart runs, so what the callback changes does not move the
    // tween's starting point.
    if (!s.started) Startup(s);
    if (!s.playedOnce) {
        s.playedOnce = true;
        if (!Invoke(index, generation, s.onStart)) return;
    }
    s.position += step;
    Play(index, generation);
}

// Turns through as many loops as the position covers. With a duration of 1, endless loops and a
// position of 2.5, it visits the end twice, counts 2 loops and settles at 0.5.
void TweenManager::Play(uint32_t index, uint32_t generation) {
    TweenSlot& s = *slots_[index];
    for (;;) {
        if (s.position < s.duration - kTimeEpsilon) {
            if (!Goto(index, generation, s.position, true) && StillValid(index, generation))
                Finish(index, false, false);
            return;
        }
        // Each loop is first brought to its exact end, so callbacks late in a sequence run even
        // when a long frame jumps past them.
        if (!Goto(index, generation, s.duration, true)) {
            if (StillValid(index, generation)) Finish(index, false, false);
            return;
        }
        ++s.completedLoops;
        if (s.loops >= 0 && s.completedLoops >= std::max(1, s.loops)) {
            s.position = s.duration;
            return Finish(index, true, true);
        }
        // The surplus carries into the next loop, so no time is lost; the max removes a tiny
        // negative when the end was reached within the tolerance.
        s.position = std::max(0.0, s.position - s.duration);
        if (!Rewind(index, generation)) {
            if (StillValid(index, generation)) Finish(index, false, false);
            return;
        }
        if (s.duration <= kTimeEpsilon) return;  // an empty endless loop turns once per frame, not forever
    }
}

bool TweenManager::Goto(uint32_t index, uint32_t generation, double position, bool fire) {
    TweenSlot& s = *slots_[index];
    if (s.isSequence) return GotoSequence(index, generation, position, fire);
    return Apply(s, position);
}

bool TweenManager::GotoSequence(uint32_t index, uint32_t generation, double position, bool fire) {
    TweenSlot& s = *slots_[index];
    // Everything before the first element still to do is done for this loop: the walk starts there.
    while (s.firstPending < s.elements.size() && s.elements[s.firstPending].done) ++s.firstPending;
    for (std::size_t k = s.firstPending; k < s.elements.size(); ++k) {
        TweenSlot::Element& e = s.elements[k];
        if (e.done) continue;
        if (position + kTimeEpsilon < e.start) break;  // sorted by start: nothing later is due either
        if (e.isCallback) {
            // Marked before the call, so it runs at most once per loop; Rewind clears the mark.
            e.done = true;
            if (fire && !Invoke(index, generation, s.callbacks[e.index])) return false;
            continue;
        }
        TweenSlot& n = *slots_[e.index];
        // Time on the nested tween's own clock: at position 2.5, a start of 1 and a delay of 0.5
        // give 1.
        const double local = position - e.start - n.delay;
        // Skips instead of breaking off, because a later element may have a shorter delay and be
        // due already.
        if (local < -kTimeEpsilon) continue;  // still in its own delay
        // NestedLength counts the delay, which local no longer does, so it is taken off again.
        const bool finished = local >= n.NestedLength() - n.delay - kTimeEpsilon;
        if (!GotoNested(index, generation, e.index, std::max(0.0, local), fire)) return false;
        if (finished) {
            e.done = true;
            if (fire && !Invoke(index, generation, n.onComplete)) return false;
        }
    }
    return true;
}

bool TweenManager::GotoNested(uint32_t sequence, uint32_t generation, uint32_t nested, double local, bool fire) {
    TweenSlot& n = *slots_[nested];
    // Started only when the timeline gets there, so it begins from what earlier tweens left in the
    // property.
    if (!n.started) Startup(n);
    if (!n.playedOnce) {
        n.playedOnce = true;
        if (fire && !Invoke(sequence, generation, n.onStart)) return false;
    }
    // An endless count of -1 plays once inside a sequence, whose length has to be finite.
    const int loops = std::max(1, n.loops);
    const double full = n.duration * loops;
    double inLoop;
    if (local >= full - kTimeEpsilon) {
        inLoop = n.duration;
        n.completedLoops = loops;
    } else if (loops == 1) {
        inLoop = local;  // short of its end: still in its only loop
        n.completedLoops = 0;
    } else if (n.duration > 0.0) {
        // With a duration of 1, 3 loops and local at 2.25, loop is 2 and inLoop 0.25.
        const int loop = static_cast<int>(local / n.duration);
        n.completedLoops = loop;
        inLoop = local - loop * n.duration;
    } else {
        inLoop = 0.0;
    }
    return Apply(n, inLoop);
}

bool TweenManager::Rewind(uint32_t index, uint32_t generation) {
    TweenSlot& s = *slots_[index];
    if (!s.isSequence) return Apply(s, 0.0);
    // Back to front, so the earliest tween of a shared property leaves its start value there.
    s.firstPending = 0;
    for (std::size_t k = s.elements.size(); k-- > 0;) {
        TweenSlot::Element& e = s.elements[k];
        e.done = false;
        if (e.isCallback) continue;
        TweenSlot& n = *slots_[e.index];
        n.completedLoops = 0;
        // A tween that never started has no start value to restore. Started ones keep the values
        // from the first loop, as Startup does not run again.
        if (n.started && !Apply(n, 0.0)) return false;
    }
    // A setter called above may have ended the sequence.
    return StillValid(index, generation);
}

void TweenManager::Startup(TweenSlot& s) {
    s.started = true;
    if (s.isSequence) return;
    Transform* t = s.transform;
    switch (s.property) {
        case kLocalPosition: s.startValue = glm::vec4(t->localPosition(), 0.0f); break;
        case kPosition: s.startValue = glm::vec4(t->position(), 0.0f); break;
        case kLocalY: s.startValue = glm::vec4(t->localPosition().y, 0.0f, 0.0f, 0.0f); break;
        case kScale:
        case kShakeScale: s.startValue = glm::vec4(t->localScale(), 0.0f); break;
        case kLocalRotation: {
            s.startValue = glm::vec4(t->localEulerAngles(), 0.0f);
            glm::vec4 change = s.endValue - s.startValue;
            // From 350 to 10 the difference is -340, which becomes 20; the end is then rewritten
            // to 370 so that the exact end value agrees with the change.
            if (s.rotateMode == RotateMode::Fast)
                for (int c = 0; c < 3; ++c) change[c] = WrapDegrees180(change[c]);
            s.change = change;
            s.endValue = s.startValue + change;
            return;
        }
        case kBlendRotation:
            // Identity, as nothing of the turn has been applied yet. Returning here keeps the
            // change set at creation.
            s.blendApplied = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            return;
        case kValue: s.startValue = s.getter(); break;
    }
    s.change = s.endValue - s.startValue;
}

bool TweenManager::Apply(TweenSlot& s, double position) {
    if (!s.OwnTargetAlive()) return false;

    // Without a duration the tween is at its end at once, which also avoids dividing by zero.
    float t = s.duration > 0.0 ? static_cast<float>(position / s.duration) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float e;
    if (s.useCurve) {
        const float from = s.curve.startTime();
        const float to = s.curve.endTime();
        // Progress is spread over the curve's key range: keys from 0 to 2 are read at 0.5 when t
        // is 0.25. Without keys, plain linear progress is used.
        e = s.curve.length() > 0 ? s.curve.Evaluate(from + (to - from) * t) : t;
    } else {
        e = Evaluate(s.ease, t);
    }
    // The end value is written exactly when the ease arrives there; the start value exactly when it is at 0.
    const glm::vec4 value = e == 1.0f ? s.endValue : s.startValue + s.change * e;

    Transform* tr = s.transform;
    switch (s.property) {
        case kLocalPosition: tr->SetLocalPosition(glm::vec3(value)); break;
        case kPosition: tr->SetPosition(glm::vec3(value)); break;
        case kLocalY: {
            // Read again on each update, so x and z stay free for others to move.
            glm::vec3 p = tr->localPosition();
            p.y = value.x;
            tr->SetLocalPosition(p);
            break;
        }
        case kScale: tr->SetLocalScale(glm::vec3(value)); break;
        case kLocalRotation: tr->SetLocalEulerAngles(glm::vec3(value)); break;
        case kBlendRotation: {
            // Only this tween's own change since its last update, in the parent's frame: others blend in.
            const glm::quat wanted = EulerToQuat(glm::vec3(value));
            const glm::quat delta = wanted * glm::inverse(s.blendApplied);
            s.blendApplied = wanted;
            // Normalised because a rotation built up from many small products drifts away from
            // unit length.
            tr->SetLocalRotation(glm::normalize(delta * tr->localRotation()));
            break;
        }
        case kShakeScale: {
            const double time = static_cast<double>(e) * s.duration;
            glm::vec3 offset(0.0f);
            // At the end the offset stays zero, which restores the exact start scale.
            if (time < s.duration && !s.shakeEnds.empty()) {
                std::size_t k = 0;
                while (k + 1 < s.shakeEnds.size() && s.shakeEnds[k] < time) ++k;
                // The offset moves in a straight line from the previous step's to this one's: with
                // step ends at 0.1 and 0.3, time 0.2 lies halfway between the first two offsets.
                const double from = k > 0 ? s.shakeEnds[k - 1] : 0.0;
                const glm::vec3 previous = k > 0 ? s.shakeOffsets[k - 1] : glm::vec3(0.0f);
                const double span = s.shakeEnds[k] - from;
                const float f = span > 0.0 ? static_cast<float>((time - from) / span) : 1.0f;
                offset = previous + (s.shakeOffsets[k] - previous) * f;
            }
            tr->SetLocalScale(glm::vec3(s.startValue) + offset);
            break;
        }
        case kValue: s.setter(value); break;
    }
    return true;
}

}  // namespace engine
