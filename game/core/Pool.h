#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

/// A failed take or return of a Pool; stops the operation, and with it the event raise that called it.
class PoolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An object pool: creates objects of one template up front and lends them out, so that nothing is created or
/// destroyed during a battle. Objects wait inactive under a holder transform; a take hands one out still inactive
/// and still under the holder (the caller places, parents and activates it); a return deactivates it and parks it
/// under the holder again. Reuse is last in, first out. A data asset: configured by the scene data, copied by
/// Pooling at start-up.
class Pool {
public:
    /// What the pool holds.
    engine::Template Prefab;
    /// Objects created by Setup.
    int PreloadAmount = 5;
    /// Objects created at once when a take finds the pool empty; 0 or less means the pool never grows.
    int IncrementSize = 5;
    /// The data asset's name, used in error messages ("Pool" unless the scene data names it).
    std::string Name = "Pool";

    Pool() = default;
    /// Copies what the data asset stores (Prefab, sizes, name), never the objects: two pools never share one.
    Pool(const Pool& other);
    Pool& operator=(const Pool& other);

    /// Parks waiting objects under poolParent, forgets any objects it held, and creates PreloadAmount of them.
    void Setup(engine::Transform* poolParent);
    /// Takes the waiting object returned or created last, growing the pool by IncrementSize first when none waits.
    /// The object is inactive and under the holder. Throws PoolError when the pool is empty and cannot grow.
    engine::GameObject& GetItem();
    /// Returns a taken object: deactivates it and parks it under the holder, keeping its world pose. Throws
    /// PoolError "object pool does not contain<name>" when the pool has not lent it out, leaving it as it was.
    void PutItem(engine::GameObject& go);
    /// Returns every taken object that still exists, then forgets all taken entries.
    void PutAll();
    /// Creates capacity more waiting objects.
    void Warm(int capacity);
    /// Creates one waiting object: instantiated at the world origin, unrotated, under the holder, then
    /// deactivated (so its enable and disable handlers each run once).
    void CreatePassiveItem();

    /// Objects taken and not returned: the size of activeItems, counting any destroyed while taken.
    int ActiveCount() const { return activeCount_; }
    /// Objects waiting in the pool.
    int WaitingCount() const { return static_cast<int>(passiveItems.size()); }
    /// The holder, or nullptr before Setup.
    engine::Transform* Parent() const { return parent; }
    /// Calls f(instanceId, object) for every taken entry in the order the game's dictionary enumerates them;
    /// object is nullptr for an object destroyed while taken.
    template <class F>
    void ForEachActive(F&& f) const {
        for (const ActiveEntry& e : activeItems)
            if (e.used) f(e.instanceId, e.object.get());
    }

private:
    // The taken objects by instance id. Kept in slot order, like a hash map that reuses the slot
    // freed last (a removed slot is the next one reused), so that PutAll refills the stack in the same order, and
    // without a heap allocation per take once the slots exist. Entries hold weak handles: an object destroyed
    // while taken (inside a removed level instance) stays as an entry but is never touched.
    struct ActiveEntry {
        int instanceId = 0;
        engine::Ref<engine::GameObject> object;
        int nextFree = -1;
        bool used = false;
    };
    int FindActive(int instanceId) const;
    void AddActive(engine::GameObject& go);
    void RemoveActiveAt(int slot);
    void ClearActive();
    void ResetItems();

    std::vector<ActiveEntry> activeItems;
    int activeCount_ = 0;
    int freeSlot_ = -1;
    std::vector<engine::Ref<engine::GameObject>> passiveItems;  // a stack: back is the top
    engine::Transform* parent = nullptr;
};
