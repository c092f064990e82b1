#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

/// A component base with one registered instance per T, reached from anywhere as `T::Instance()`.
///
/// When a T is created (Awake), it registers itself and calls Initialize() once, unless another live T is
/// already registered: then it destroys itself at once (the component only; its object stays) and Initialize()
/// is not called. A registered instance that was destroyed counts as none, so the next T created registers.
/// The registration is never cleared by hand. Derived classes do their creation work in Initialize().
template <class T>
class Singleton : public engine::Component {
public:
    /// The registered instance, or nullptr when none was created or it has been destroyed.
    static T* Instance() { return instance_.get(); }

    void Awake() final {
        T* registered = instance_.get();
        if (registered && registered != this) {
            // Destroyed right away so that nothing else of this duplicate runs. The reference AddComponent
            // handed back for it must not be used: check GetComponent<T>() or a Ref instead.
            scene().DestroyImmediate(*this);
            return;
        }
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        Initialize();
    }

protected:
    /// Called once on the registered instance, right after it registered. Does nothing here.
    virtual void Initialize() {}

private:
    static inline engine::Ref<T> instance_;
};
