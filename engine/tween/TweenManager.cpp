#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Ends of delays, loops and nested tweens are reached within this many seconds, like timed routines, so that
// 60 frames of 1/60 s finish a 1 s tween in frame 60 whatever the rounding.
constexpr double kTimeEpsilon = 1e-5;

enum Property : int { kLocalPosition, kPosition, kLocalY, kScale, kLocalRotation, kBlendRotation, kShakeScale, kValue };

struct Registration {
    const Scene* scene;
    TweenManager* manager;
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

float WrapDegrees180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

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
    int property = kValue;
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
    std::vector<TweenCallback> callbacks;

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

// ---------------------------------------------------------------------------------------------------------------
// The manager's life

TweenManager& TweenManager::Of(Scene& scene) {
    for (const Registration& r : Registry())
        if (r.scene == &scene) return *r.manager;
    // The scene's system list owns the manager, so it dies with the scene, after every object is gone.
    auto manager = std::make_shared<TweenManager>(Passkey{});
    TweenManager* raw = manager.get();
    Registry().push_back({&scene, raw});
    scene.AddSystem(FramePhase::Tweens, [manager](float dt) { manager->Advance(dt); });
    return *raw;
}

TweenManager::TweenManager(Passkey) {
    slots_.reserve(64);
    active_.reserve(64);
    free_.reserve(64);
    killed_.reserve(64);
}

TweenManager::~TweenManager() {
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const Registration& r) { return r.manager == this; }),
                   registry.end());
}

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
        slots_.push_back(std::make_unique<TweenSlot>());
    }
    TweenSlot& s = *slots_[index];
    s.inUse = true;
    s.property = property;
    s.transform = transform;
    s.targetId = targetId;
    s.targetToken = std::move(token);
    s.duration = std::max(0.0f, duration);
    active_.push_back(index);
    return index;
}

Tween TweenManager::MakeTween(uint32_t index) {
    return Tween(this, lifeToken(), index, slots_[index]->generation);
}

Tween TweenManager::LocalMove(Transform& target, glm::vec3 end, float duration) {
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
    s.change = s.endValue;
    return MakeTween(i);
}

Tween TweenManager::ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    const uint32_t i = Create(kShakeScale, &target, &target, target.gameObject().lifeToken(), duration);
    TweenSlot& s = *slots_[i];
    s.ease = Ease::Linear;

    // The steps are drawn now, relative to whatever scale the shake starts from.
    const int steps = std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(0.0f, duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.shakeOffsets.resize(static_cast<std::size_t>(steps));
    s.shakeEnds.resize(static_cast<std::size_t>(steps));

    // Fading out, each step lasts longer than the one before, so the shake slows as it dies away.
    double weightSum = 0.0;
    for (int k = 0; k < steps; ++k) weightSum += fadeOut ? static_cast<double>(k + 1) : 1.0;
    double elapsed = 0.0;
    for (int k = 0; k < steps; ++k) {
        elapsed += (fadeOut ? static_cast<double>(k + 1) : 1.0) / weightSum * s.duration;
        s.shakeEnds[static_cast<std::size_t>(k)] = elapsed;
    }
    s.shakeEnds.back() = s.duration;

    const glm::vec3 limit = glm::abs(strength);
    const float magnitude = glm::length(strength);
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 0; k < steps - 1; ++k) {
        const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(steps - 1) : 1.0f;
        float yaw = 0.0f;
        if (k > 0) {
            angle = angle - 180.0f + Random::Range(-randomness, randomness);
            yaw = Random::Range(-randomness, randomness);
        }
        const float a = glm::radians(angle);
        const float y = glm::radians(yaw);
        // A direction in the xy plane, swung about the up axis by the yaw jitter.
        const glm::vec3 flat(std::cos(a), std::sin(a), 0.0f);
        const glm::vec3 dir(flat.x * std::cos(y), flat.y, -flat.x * std::sin(y));
        glm::vec3 offset = dir * (magnitude * fade);
        offset = glm::clamp(offset, -limit * fade, limit * fade);
        s.shakeOffsets[static_cast<std::size_t>(k)] = offset;
    }
    s.shakeOffsets.back() = glm::vec3(0.0f);
    return MakeTween(i);
}

Tween TweenManager::ToValue(int dims, std::function<glm::vec4()> getter,
                            std::function<void(const glm::vec4&)> setter, glm::vec4 end, float duration,
                            const Tracked* target) {
    const uint32_t i = Create(kValue, nullptr, target, target ? target->lifeToken() : LifeTokenPtr(), duration);
    TweenSlot& s = *slots_[i];
    s.dims = dims;
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    s.endValue = end;
    return MakeTween(i);
}

Sequence TweenManager::NewSequence() {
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
    if (s.targetToken && !s.targetToken->alive) return false;
    if (s.isSequence)
        for (const TweenSlot::Element& e : s.elements)
            if (!e.isCallback && !TargetsAlive(*slots_[e.index])) return false;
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
        if (!s.started) Startup(s);
        s.position = s.duration;
        s.completedLoops = std::max(1, s.loops);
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
    for (std::size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        TweenSlot& s = *slots_[i];
        if (!s.inUse || s.killed || s.nested || s.targetId != targetId) continue;
        KillTop(i, complete);
        ++killed;
    }
    return killed;
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

void TweenManager::Housekeep() {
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
    if (updating_) return;
    Housekeep();
    struct Scope {
        TweenManager& m;
        ~Scope() {
            m.updating_ = false;
            m.Housekeep();
        }
    } scope{*this};
    updating_ = true;
    const std::size_t n = active_.size();  // tweens made during this pass wait for the next frame
    for (std::size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        const TweenSlot& s = *slots_[i];
        if (!s.inUse || s.killed || s.nested) continue;
        AdvanceTop(i, static_cast<double>(dt));
    }
}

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
    if (s.paused) return;
    const uint32_t generation = s.generation;

    double step = dt;
    if (!s.delayDone) {
        s.delayElapsed += step;
        if (s.delayElapsed < s.delay - kTimeEpsilon) return;
        step = std::max(0.0, s.delayElapsed - s.delay);
        s.delayDone = true;
    }
    if (!s.started) Startup(s);
    if (!s.playedOnce) {
        s.playedOnce = true;
        if (!Invoke(index, generation, s.onStart)) return;
    }
    s.position += step;
    Play(index, generation);
}

void TweenManager::Play(uint32_t index, uint32_t generation) {
    TweenSlot& s = *slots_[index];
    for (;;) {
        if (s.position < s.duration - kTimeEpsilon) {
            if (!Goto(index, generation, s.position, true) && StillValid(index, generation))
                Finish(index, false, false);
            return;
        }
        if (!Goto(index, generation, s.duration, true)) {
            if (StillValid(index, generation)) Finish(index, false, false);
            return;
        }
        ++s.completedLoops;
        if (s.loops >= 0 && s.completedLoops >= std::max(1, s.loops)) {
            s.position = s.duration;
            return Finish(index, true, true);
        }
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
    for (std::size_t k = 0; k < s.elements.size(); ++k) {
        TweenSlot::Element& e = s.elements[k];
        if (e.done) continue;
        if (position + kTimeEpsilon < e.start) break;  // sorted by start: nothing later is due either
        if (e.isCallback) {
            e.done = true;
            if (fire && !Invoke(index, generation, s.callbacks[e.index])) return false;
            continue;
        }
        TweenSlot& n = *slots_[e.index];
        const double local = position - e.start - n.delay;
        if (local < -kTimeEpsilon) continue;  // still in its own delay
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
    if (!n.started) Startup(n);
    if (!n.playedOnce) {
        n.playedOnce = true;
        if (fire && !Invoke(sequence, generation, n.onStart)) return false;
    }
    const int loops = std::max(1, n.loops);
    const double full = n.duration * loops;
    double inLoop;
    if (local >= full - kTimeEpsilon) {
        inLoop = n.duration;
        n.completedLoops = loops;
    } else if (n.duration > 0.0) {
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
    for (std::size_t k = s.elements.size(); k-- > 0;) {
        TweenSlot::Element& e = s.elements[k];
        e.done = false;
        if (e.isCallback) continue;
        TweenSlot& n = *slots_[e.index];
        n.completedLoops = 0;
        if (n.started && !Apply(n, 0.0)) return false;
    }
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
            if (s.rotateMode == RotateMode::Fast)
                for (int c = 0; c < 3; ++c) change[c] = WrapDegrees180(change[c]);
            s.change = change;
            s.endValue = s.startValue + change;
            return;
        }
        case kBlendRotation:
            s.blendApplied = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            return;
        case kValue: s.startValue = s.getter(); break;
    }
    s.change = s.endValue - s.startValue;
}

bool TweenManager::Apply(TweenSlot& s, double position) {
    if (s.targetToken && !s.targetToken->alive) return false;

    float t = s.duration > 0.0 ? static_cast<float>(position / s.duration) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float e;
    if (s.useCurve) {
        const float from = s.curve.startTime();
        const float to = s.curve.endTime();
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
            tr->SetLocalRotation(glm::normalize(delta * tr->localRotation()));
            break;
        }
        case kShakeScale: {
            const double time = static_cast<double>(e) * s.duration;
            glm::vec3 offset(0.0f);
            if (time < s.duration && !s.shakeEnds.empty()) {
                std::size_t k = 0;
                while (k + 1 < s.shakeEnds.size() && s.shakeEnds[k] < time) ++k;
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

// ---------------------------------------------------------------------------------------------------------------
// Handles

TweenManager* TweenHandle::Live() const {
    if (!manager_ || !managerToken_ || !managerToken_->alive) return nullptr;
    return manager_->Resolve(index_, generation_) ? manager_ : nullptr;
}

bool TweenHandle::IsActive() const {
    TweenManager* m = Live();
    return m && m->TargetsAlive(*m->slots_[index_]);
}

bool TweenHandle::IsPlaying() const {
    if (!IsActive()) return false;
    const TweenSlot& s = *manager_->slots_[index_];
    return !(s.nested ? manager_->slots_[s.parent]->paused : s.paused);
}

void TweenHandle::Kill(bool complete) {
    if (TweenManager* m = Live()) m->KillTop(index_, complete);
}

void TweenHandle::Pause() {
    if (TweenManager* m = Live()) m->slots_[index_]->paused = true;
}

void TweenHandle::Play() {
    if (TweenManager* m = Live()) m->slots_[index_]->paused = false;
}

float TweenHandle::Duration() const {
    TweenManager* m = Live();
    return m ? static_cast<float>(m->slots_[index_]->duration) : 0.0f;
}

float TweenHandle::Elapsed() const {
    TweenManager* m = Live();
    return m ? static_cast<float>(m->slots_[index_]->position) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    TweenManager* m = Live();
    return m ? m->slots_[index_]->completedLoops : 0;
}

template <class Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (!s.started && !s.nested && !s.delayDone) s.delay = std::max(0.0f, seconds);
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int loops, LoopType) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (!s.started && !s.nested) s.loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnStart(TweenCallback callback) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (!s.playedOnce) s.onStart = std::move(callback);  // never replace a callback that may be running
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnComplete(TweenCallback callback) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        // A nested tween's OnComplete runs once per loop of its sequence; leave it alone once it has begun.
        if (!(s.nested && s.playedOnce)) s.onComplete = std::move(callback);
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnKill(TweenCallback callback) {
    if (TweenManager* m = Live()) m->slots_[index_]->onKill = std::move(callback);
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(const Tracked& target) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (s.started) return self();
        s.targetId = static_cast<const void*>(&target);
        s.targetToken = target.lifeToken();
    }
    return self();
}

template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        s.ease = ease;
        s.useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        s.curve = curve;
        s.useCurve = true;
    }
    return *this;
}

namespace {

// Inserts after every element that starts at or before `start`, so equal starts keep the order they were added in.
void InsertElement(std::vector<TweenSlot::Element>& elements, TweenSlot::Element element) {
    const auto at = std::upper_bound(elements.begin(), elements.end(), element.start,
                                     [](double t, const TweenSlot::Element& e) { return t < e.start; });
    elements.insert(at, element);
}

}  // namespace

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    return InsertTween(std::max(0.0, static_cast<double>(atSeconds)), tween);
}

Sequence& Sequence::InsertTween(double at, const Tween& tween) {
    TweenManager* m = Live();
    if (!m || tween.manager_ != manager_ || tween.index_ == index_) return *this;
    TweenSlot& s = *m->slots_[index_];
    TweenSlot* n = m->Resolve(tween.index_, tween.generation_);
    if (s.started || !n || n->nested || n->started || n->isSequence) return *this;
    n->nested = true;
    n->parent = index_;
    InsertElement(s.elements, {at, tween.index_, false, false});
    s.duration = std::max(s.duration, at + n->NestedLength());
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    TweenManager* m = Live();
    if (!m) return *this;
    return InsertTween(m->slots_[index_]->duration, tween);
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    return InsertCallbackAt(std::max(0.0, static_cast<double>(atSeconds)), std::move(callback));
}

Sequence& Sequence::InsertCallbackAt(double at, TweenCallback callback) {
    TweenManager* m = Live();
    if (!m) return *this;
    TweenSlot& s = *m->slots_[index_];
    if (s.started) return *this;
    s.callbacks.push_back(std::move(callback));
    InsertElement(s.elements, {at, static_cast<uint32_t>(s.callbacks.size() - 1), true, false});
    s.duration = std::max(s.duration, at);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    TweenManager* m = Live();
    if (!m) return *this;
    return InsertCallbackAt(m->slots_[index_]->duration, std::move(callback));
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (!s.started) s.duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (s.started) return *this;
        const double d = std::max(0.0f, seconds);
        for (TweenSlot::Element& e : s.elements) e.start += d;
        s.duration += d;
    }
    return *this;
}

}  // namespace engine
