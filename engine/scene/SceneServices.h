#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

/// The services of one scene (its tween manager, its physics world, its animator list, the slots of components
/// registered once per scene): one typed slot per service type, filled on first use and emptied, newest first, when the scene has
/// destroyed every object. So a service outlives every component that may reach it during teardown (OnDisable,
/// OnDestroy), and two scenes never share one. Owned by `Scene`; reached through Scene::AddService/FindService.
///
/// What stays process-wide does so on purpose and says why where it is declared: the save store's facade (Prefs),
/// the physics layer table (PhysicsLayers), the pointer (Pointer) and the analytics reports (Analytics).
class SceneServices {
public:
    SceneServices() = default;
    /// Destroys what is left, newest first (the scene empties it earlier, see Clear).
    ~SceneServices() { Clear(); }
    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;

    /// The service of type T, or nullptr when none was added (or it is already destroyed).
    template <class T>
    T* Find() const {
        const std::size_t slot = SlotOf<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot].get()) : nullptr;
    }
    /// Takes ownership of `service` as the one T; throws std::logic_error when a T is already there.
    template <class T>
    T& Add(std::unique_ptr<T> service) {
        const std::size_t slot = SlotOf<T>();
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        if (slots_[slot]) throw std::logic_error("a scene holds one service of each type");
        T& made = *service;
        slots_[slot] = Holder(std::move(service));
        creationOrder_.push_back(slot);
        return made;
    }
    /// Destroys every service, the newest first. A service made while another is destroyed goes too. During the
    /// destructor of a service, Find already answers nullptr for it and for every service destroyed before it.
    void Clear() {
        while (!creationOrder_.empty()) {
            const std::size_t slot = creationOrder_.back();
            creationOrder_.pop_back();
            Holder doomed = std::move(slots_[slot]);
            slots_[slot].reset();
            doomed.reset();
        }
    }
    /// Services held now.
    int count() const { return static_cast<int>(creationOrder_.size()); }

private:
    using Holder = std::shared_ptr<void>;  // only ever one owner; shared_ptr<void> because it deletes the right type

    /// Each service type gets one slot number for the whole process, the first time any scene asks for it: the
    /// numbering only names types (like a type's id), so it is process-wide on purpose and holds no scene's state.
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = nextSlot_.fetch_add(1);
        return slot;
    }

    static inline std::atomic<std::size_t> nextSlot_{0};
    std::vector<Holder> slots_;              // by slot number; empty where this scene has no such service
    std::vector<std::size_t> creationOrder_;  // slot numbers, oldest first
};

}  // namespace engine
