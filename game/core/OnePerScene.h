#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

/// A component base for the game's one-per-scene parts (the pools, the game manager): each scene registers at most
/// one T, kept in one of the scene's service slots, and anything in the scene reaches it as `T::Find(scene)`.
///
/// When a T is created (Awake), it registers itself with its scene and calls Initialize() once, unless another live
/// T is already registered there: then it destroys itself at once (the component only; its object stays) and
/// Initialize() is not called. A registered instance that was destroyed counts as none, so the next T created in
/// that scene registers. Two scenes never see each other's T. Derived classes do their creation work in Initialize().
template <class T>
class OnePerScene : public engine::Component {
public:
    /// The scene's registered T, or nullptr when none was created there or it has been destroyed.
    static T* Find(const engine::Scene& scene) {
        const Slot* slot = scene.FindService<Slot>();
        return slot ? slot->instance.get() : nullptr;
    }

    void Awake() final {
        engine::Scene& own = scene();
        Slot& slot = own.Service<Slot>();
        T* registered = slot.instance.get();
        if (registered && registered != this) {
            // Destroyed right away so that nothing else of this duplicate runs. The reference AddComponent
            // handed back for it must not be used: check GetComponent<T>() or a Ref instead.
            scene().DestroyImmediate(*this);
            return;
        }
        slot.instance = engine::Ref<T>(static_cast<T*>(this));
        Initialize();
    }

protected:
    /// Called once on the registered instance, right after it registered. Does nothing here.
    virtual void Initialize() {}

private:
    /// The scene's service slot for T: a Ref, so a destroyed instance reads as none.
    struct Slot {
        engine::Ref<T> instance;
    };
};
