/*
 * Reaches a tween through a slot index and a generation inside its manager, and writes settings
 * straight into the slot that the manager reads while advancing. Calls go through Live first and
 * change nothing when it returns null; setters still return the handle, so a chain carries on.
 * Sequences are built the same way, by adding elements in time order until the slot is marked
 * started.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

// Tween handles, their settings and the sequence builder: everything a caller does to a tween before and while it
// runs. The manager that advances them is TweenManager.cpp.
namespace engine {

TweenManager* TweenHandle::Live() const {
    // The token is checked before the manager pointer is followed, because that pointer dangles
    // once the manager is destroyed.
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
    // A nested tween advances only through its sequence, so the sequence's flag decides.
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
        // The delay may still change while it is running, but not inside a sequence, whose
        // duration was computed from it.
        if (!s.started && !s.nested && !s.delayDone) s.delay = std::max(0.0f, seconds);
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int loops, LoopType) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        // Any negative count becomes -1, the endless marker, and 0 becomes 1.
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
    // No guard is needed: Finish makes the handle stale before it runs onKill, so the running
    // callback cannot be replaced from here.
    if (TweenManager* m = Live()) m->slots_[index_]->onKill = std::move(callback);
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(const Tracked& target) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (s.started) return self();
        // The cast starts from a Tracked reference, as in KillAll(const Tracked&), so both sides
        // compare the same address.
        s.targetId = static_cast<const void*>(&target);
        s.targetToken = target.lifeToken();
    }
    return self();
}

// The template bodies live in this source file, so both versions must be instantiated here for
// callers elsewhere to link.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        // Allowed while running, since Apply reads the ease on each update. Clearing useCurve
        // makes the latest SetEase win.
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
    // GotoSequence stops at the first element not yet due, so this order must hold.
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
    // Slot indices mean something only within one manager, and a sequence cannot contain itself.
    if (!m || tween.manager_ != manager_ || tween.index_ == index_) return *this;
    TweenSlot& s = *m->slots_[index_];
    TweenSlot* n = m->Resolve(tween.index_, tween.generation_);
    if (s.started || !n || n->nested || n->started || n->isSequence) return *this;
    n->nested = true;
    m->nestedSinceSweep_ = true;  // its entry among the top-level tweens goes at the next sweep
    n->parent = index_;
    InsertElement(s.elements, {at, tween.index_, false, false});
    // NestedLength includes the delay and the loops. Reading it once is enough because both are
    // frozen as soon as nested is set; at = 1 with a length of 2 makes the duration at least 3.
    s.duration = std::max(s.duration, at + n->NestedLength());
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    TweenManager* m = Live();
    if (!m) return *this;
    // Goes past Insert to keep the position a double, so long chains pick up no float rounding.
    return InsertTween(m->slots_[index_]->duration, tween);
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    return InsertCallbackAt(std::max(0.0, static_cast<double>(atSeconds)), std::move(callback));
}

Sequence& Sequence::InsertCallbackAt(double at, TweenCallback callback) {
    TweenManager* m = Live();
    if (!m) return *this;
    TweenSlot& s = *m->slots_[index_];
    // Once started, the lists must not grow: GotoSequence holds references into them while
    // callbacks run.
    if (s.started) return *this;
    s.callbacks.push_back(std::move(callback));
    // For a callback, the element's index points into callbacks, not into the manager's slots.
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
        // Only the length grows: after a 1 s tween, an interval of 0.5 makes the next Append start
        // at 1.5.
        if (!s.started) s.duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = Live()) {
        TweenSlot& s = *m->slots_[index_];
        if (s.started) return *this;
        const double d = std::max(0.0f, seconds);
        // Shifting every start by the same amount keeps the elements sorted.
        for (TweenSlot::Element& e : s.elements) e.start += d;
        s.duration += d;
    }
    return *this;
}
}  // namespace engine
