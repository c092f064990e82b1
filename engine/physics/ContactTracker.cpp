/*
 * Collects the touching pairs of one step and compares them with those of the step before to
 * produce enter and exit events. A step runs BeginStep(), then Touch() for each contact, then
 * EndStep(), which leaves its pairs in previous_ for the next comparison. Pairs hold raw collider
 * pointers between steps, so Forget() has to run before a collider is destroyed.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace engine {

namespace {
constexpr std::size_t kReservedPairs = 512;
}

ContactTracker::ContactTracker() {
    current_.reserve(kReservedPairs);
    previous_.reserve(kReservedPairs);
}

bool ContactTracker::Pair::operator<(const Pair& o) const {
    if (lowId != o.lowId) return lowId < o.lowId;
    if (highId != o.highId) return highId < o.highId;
    return distance < o.distance;  // the deepest record of a pair first
}

void ContactTracker::Touch(Collider& a, Collider& b, glm::vec3 point, glm::vec3 normalTowardsA, float distance,
                           bool trigger) {
    if (&a == &b) return;
    Pair p;
    const bool aLow = a.instanceId() < b.instanceId();
    p.low = aLow ? &a : &b;
    p.high = aLow ? &b : &a;
    p.lowId = p.low->instanceId();
    p.highId = p.high->instanceId();
    p.point = point;
    // The normal must point towards low. With ids a = 9 and b = 4, b becomes low and the normal is
    // negated.
    p.normal = aLow ? normalTowardsA : -normalTowardsA;
    p.distance = distance;
    p.trigger = trigger;
    current_.push_back(p);
}

ContactEvent ContactTracker::MakeEvent(ContactEvent::Kind kind, const Pair& pair) {
    ContactEvent e;
    e.kind = kind;
    e.first = Ref<Collider>(pair.low);
    e.second = Ref<Collider>(pair.high);
    e.point = pair.point;
    e.normal = pair.normal;
    return e;
}

void ContactTracker::EndStep(std::vector<ContactEvent>& events) {
    std::sort(current_.begin(), current_.end());
    // unique keeps the first record of each run, which the sort made the one with the smallest
    // distance: -0.02 wins over 0.01.
    current_.erase(
        std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
        current_.end());
    // Both lists are sorted by key: one merge walk finds the pairs that began and those that ended.
    const auto keyLess = [](const Pair& x, const Pair& y) {
        return x.lowId < y.lowId || (x.lowId == y.lowId && x.highId < y.highId);
    };
    // With previous (1,2), (3,4) and current (1,2), (2,5), the first pair matches silently, (2,5)
    // is new and (3,4) has ended.
    std::size_t i = 0, j = 0;
    const std::size_t now = current_.size(), before = previous_.size();
    while (i < now || j < before) {
        if (i < now && j < before && current_[i].SameKey(previous_[j])) {
            ++i, ++j;
        } else if (j == before || (i < now && keyLess(current_[i], previous_[j]))) {
            if (!current_[i].trigger) events.push_back(MakeEvent(ContactEvent::Kind::CollisionEnter, current_[i]));
            ++i;
        } else {
            if (previous_[j].trigger) events.push_back(MakeEvent(ContactEvent::Kind::TriggerExit, previous_[j]));
            ++j;
        }
    }
    // Swapping keeps both buffers' capacity.
    std::swap(current_, previous_);
    current_.clear();
}

void ContactTracker::Forget(const Collider& collider) {
    const int id = collider.instanceId();
    // remove_if keeps the remaining pairs in order, which the merge in EndStep() relies on.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                   [id](const Pair& p) { return p.lowId == id || p.highId == id; }),
                    previous_.end());
}

}  // namespace engine
