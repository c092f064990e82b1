#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Collider;

/// A contact or trigger overlap that began or ended at the last step, to be reported to both colliders.
struct ContactEvent {
    enum class Kind { CollisionEnter, TriggerExit };
    Kind kind = Kind::CollisionEnter;
    Ref<Collider> first;  // weak: a callback may destroy either side before the other side hears of it
    Ref<Collider> second;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from `second` towards `first`
};

/// Remembers which collider pairs touch, step by step, and turns the differences into events: a collision enter
/// for a solid pair that touches now and did not before, a trigger exit for an overlap that ended. Pairs are keyed
/// by the colliders' instance ids, which are never reused, so the order of events is the same on every run.
/// Steady state allocates nothing: the lists keep their capacity.
class ContactTracker {
public:
    ContactTracker();

    /// Starts collecting the pairs of a new step.
    void BeginStep() { current_.clear(); }
    /// Records that two colliders touch (or overlap, for a trigger pair) with a point and the normal from b to a.
    /// Several records of one pair keep the deepest.
    void Touch(Collider& a, Collider& b, glm::vec3 point, glm::vec3 normalTowardsA, float distance, bool trigger);
    /// Compares the step's pairs with the previous step's and appends the events to `events`.
    void EndStep(std::vector<ContactEvent>& events);
    /// Drops every pair of a collider that left the world, without an event.
    void Forget(const Collider& collider);
    /// Pairs touching after the last step.
    int pairCount() const { return static_cast<int>(previous_.size()); }

private:
    struct Pair {
        int lowId = 0;
        int highId = 0;
        Collider* low = nullptr;
        Collider* high = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // from high towards low
        float distance = 0.0f;
        bool trigger = false;
        bool SameKey(const Pair& o) const { return lowId == o.lowId && highId == o.highId; }
        bool operator<(const Pair& o) const;
    };
    static ContactEvent MakeEvent(ContactEvent::Kind kind, const Pair& pair);

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
};

}  // namespace engine
