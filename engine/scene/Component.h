#pragma once
#include <cstdint>

#include "engine/scene/Lifetime.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Subscriptions.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collision;  // defined by engine/physics
class Collider;   // defined by engine/physics

/// A behaviour attached to a GameObject; made only by `GameObject::AddComponent<T>(...)`.
///
/// A component is *live* while it is enabled and its object is active in the hierarchy. Its life is this list
/// of callbacks, in this order:
///   Awake       once, when its object is first active in the hierarchy (even if the component is disabled);
///   OnEnable    each time it becomes live;
///   Start       once, in the Start phase of the first frame after it became live, before its first Update;
///   Update      every frame while live; LateUpdate every frame while live, after the tweens (the frame's steps
///               are listed on Scene, in engine/scene/Scene.h);
///   OnDisable   each time it stops being live (disabled, object or ancestor deactivated, destroyed); right after
///               it returns, the scene releases `subscriptions`, so listeners added in OnEnable leave with it;
///   OnDestroy   once, when it or its object is destroyed, if it was ever awoken.
/// Within a phase components run in the order in which they became live. An exception escaping a callback is
/// logged (Log::Error) and counted by the scene; the frame goes on with the next component.
/// `gameObject()` and `transform()` already work in the constructor of a component made by AddComponent.
class Component : public Tracked {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    /// Enables or disables; runs OnEnable or OnDisable when liveness changes. Routines keep running.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy (and not destroyed).
    bool isLive() const { return live_; }
    /// Process-unique, increasing, never reused (shared counter with GameObject).
    int instanceId() const { return instanceId_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base versions of Update and LateUpdate do nothing and, once called, tell the scene that this component
    /// has none, so the scene stops calling them: a frame costs only the components that do something in it.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Sent by physics once per new touching pair, to the live components of both objects.
    virtual void OnCollisionEnter(const Collision&) {}
    /// Sent by physics when this object's body leaves a trigger volume (or its trigger is left).
    virtual void OnTriggerExit(const Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// Starts a timed routine, running it now up to its first co_await. On a component that is not live it does
    /// nothing (the routine is destroyed unrun) and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    /// Ends one routine of this component; no-op for an empty, finished or foreign handle.
    void StopRoutine(RoutineHandle handle);
    /// Ends every routine of this component.
    void StopAllRoutines();
    /// Routines of this component that are started and not yet ended.
    int routineCount() const { return routineCount_; }

protected:
    /// The listeners this component adds to events while it is live (`subscriptions.Add` in OnEnable). The scene
    /// releases them right after OnDisable, so no component removes its listeners by hand, and none can forget to.
    Subscriptions subscriptions;

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    int instanceId_ = 0;
    int liveIndex_ = -1;      // slot in the scene's live list while live
    int updateIndex_ = -1;    // slot in the scene's Update list while live and not known to have none
    int lateUpdateIndex_ = -1;
    int routineCount_ = 0;
    bool enabled_ = true;
    bool live_ = false;       // OnEnable sent and OnDisable not yet
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool noUpdate_ = false;      // the base Update ran: the class does not override it
    bool noLateUpdate_ = false;

    static inline thread_local GameObject* constructingFor_ = nullptr;
};

}  // namespace engine
