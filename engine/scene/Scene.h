#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneServices.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

/// Where a system plugs into the frame; the steps of one frame are listed once, on `Scene` below.
enum class FramePhase { Input, Physics, Animation, Tweens, Camera, Render };

/// Identifies a registered system for RemoveSystem.
using SystemId = int;

/// The scene graph and its frame loop. Owns every GameObject (and through them every Component), and its services:
/// one typed slot per subsystem (its tween manager, physics world, …; see SceneServices), made on first use and
/// destroyed after the last object.
///
/// One frame, `Step(dt)` (the one list of the frame's steps; other headers point here):
///   1 advance Time (frameCount + 1, time + dt);   2 Input systems;
///   3 Start of components that became live since the last Start phase (in the order they became live;
///     components that become live during this phase start in it too);
///   4 Physics systems;  5 Animation systems;  6 Update;  7 routines whose wait is over resume;
///   8 Tweens systems;   9 LateUpdate;  10 Camera systems;  11 Render systems;  12 deferred Destroy.
/// Systems run in registration order within a phase. A component that becomes live after the Start phase
/// (during Update, say) gets Start next frame and no Update or LateUpdate before that. Objects may be created,
/// activated, deactivated and destroyed from any callback, and no callback ever reaches a destroyed or non-live
/// component. Destroyed objects stay in memory (dead: Refs are null) until the end of the frame, or of the next
/// Step when destroyed outside one; keep Refs, not references, across frames.
/// A warm frame with no objects created or destroyed performs no heap allocation.
class Scene {
public:
    Scene();
    /// Destroys every object (OnDisable and OnDestroy run, so bus subscriptions are removed), then the scene's
    /// services, newest first: every service outlives every component.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active, empty object at the parent's origin (or the world origin).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Runs the template with callbacks held back (a template instantiated inside a builder joins the outer
    /// build and wakes with it), parents the root (keeping its world pose when
    /// worldPositionStays), then walks the new hierarchy depth-first and, per component of an object active in
    /// the hierarchy, runs Awake (once) then OnEnable if enabled — all before returning the root.
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr, bool worldPositionStays = true);
    /// As above, then places the root at a world position and rotation before any callback runs.
    GameObject& Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);

    /// Destroys an object and its children now: every Ref sees them dead first, then, depth-first, OnDisable of
    /// the live components and OnDestroy of the awoken ones. No-op on an object already destroyed.
    void DestroyImmediate(GameObject& object);
    /// Destroys one component now (OnDisable if live, OnDestroy if awoken).
    void DestroyImmediate(Component& component);
    /// Destroys an object at the end of the current frame (or of the next Step when called outside one).
    /// Until then it goes on living and updating.
    void Destroy(GameObject& object);
    /// Destroys a component at the end of the current frame.
    void Destroy(Component& component);

    /// The first component of type T on an object active in the hierarchy, objects in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (o && o->alive() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// Clears `out`, then fills it with every T on objects active in the hierarchy, in creation order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        out.clear();
        for (const auto& o : objects_)
            if (o && o->alive() && o->activeInHierarchy())
                for (Component& c : o->components())
                    if (T* t = dynamic_cast<T*>(&c)) out.push_back(t);
    }
    /// The first object (creation order, active in the hierarchy) with this name, or nullptr.
    GameObject* Find(std::string_view name) const;

    /// Runs one frame of dt game seconds (usually 1/60). Does nothing at all while paused.
    void Step(float dt);
    /// While paused, Step returns at once: game time and the frame count stand still, no phase or system runs,
    /// and deferred destroys wait. Set by App::Pause.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    /// Registers a per-frame system (physics, animators, tweens, cameras, render) for a phase.
    SystemId AddSystem(FramePhase phase, std::function<void(float dt)> system);
    /// Unregisters a system; safe from inside a system.
    void RemoveSystem(SystemId id);

    /// The scene's service of type T, or nullptr when none was made. Subsystems wrap this in their own lookup
    /// (TweenManager::Of, PhysicsWorld::Find), which is what callers use.
    template <class T>
    T* FindService() const {
        return services_.Find<T>();
    }
    /// Hands the scene its one T; it lives until every object of the scene is gone (see ~Scene). Throws
    /// std::logic_error when the scene already has a T.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        return services_.Add(std::move(service));
    }
    /// The scene's T, made with T(scene) or T() on first use.
    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        if constexpr (std::is_constructible_v<T, Scene&>)
            return AddService(std::make_unique<T>(*this));
        else
            return AddService(std::make_unique<T>());
    }
    /// Services the scene holds now.
    int ServiceCount() const { return services_.count(); }

    /// OnApplicationPause / OnApplicationFocus / OnApplicationQuit on every live component, in live order.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();

    /// Objects alive in this scene (destroyed ones no longer count).
    int ObjectCount() const { return objectCount_; }
    /// Top-level transforms in sibling order.
    const std::vector<Transform*>& roots() const { return roots_; }
    /// This scene's own clock (Time reads the scene that stepped last).
    double time() const { return time_; }
    int frameCount() const { return frame_; }
    /// Grows whenever the shape of the scene changes: a component becomes live or stops being live (objects made,
    /// destroyed, activated, deactivated, components enabled or disabled) or an object is reparented. Systems that
    /// keep what they found in the hierarchy look again only when it changed.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Exceptions that escaped callbacks, systems and routines (each was logged), and the last one's message.
    int ErrorCount() const { return errorCount_; }
    const std::string& LastError() const { return lastError_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner = nullptr;   // null once stopped
        uint64_t id = 0;
        double wakeTime = 0.0;
        int wakeFrame = 0;            // never resumes before this frame
        bool running = false;
        bool stopRequested = false;
    };
    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void(float)> fn;
        bool removed = false;
    };
    /// Live components that have a given per-frame callback (as far as known), in the order they became live.
    struct CallList {
        std::vector<Component*> items;  // null = gone
        int holes = 0;
    };
    class Busy;  // RAII: counts callbacks in flight; the last one out frees destroyed memory

    // lifecycle
    void OnComponentAttached(Component& c);
    void Refresh(Component& c);
    void RefreshObject(GameObject& o);
    void RefreshSubtree(GameObject& o);
    void BecomeLive(Component& c);
    void StopBeingLive(Component& c);
    void StopObjectRoutines(GameObject& o);
    void OnActiveChanged(GameObject& o);
    bool HeldBack(const GameObject& o) const;
    void DestroySubtree(GameObject& root);
    void CompactLists();  // compaction of the lists, at any point where no callback runs
    void FreeDead();       // frees destroyed objects and components: end of Step, and teardown
    void CompactLive();
    void CompactCallLists();
    static void Enlist(CallList& list, int Component::*index, Component& c);
    static void Unlist(CallList& list, int Component::*index, Component& c);
    static void Compact(CallList& list, int Component::*index);

    // routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle h);
    void StopAllRoutines(Component& owner);
    void EndRoutine(RoutineSlot& slot);
    void Resume(std::size_t index);
    void ResumeDueRoutines();

    GameObject& InstantiateImpl(const Template& tmpl, Transform* parent, bool worldPositionStays,
                                const glm::vec3* position, const glm::quat* rotation);
    void RunSystems(FramePhase phase, float dt);
    void RunStarts();
    void RunUpdates(bool late);
    /// Update (or LateUpdate) of every started component on its list, in order.
    template <bool Late>
    void RunCallList();
    void RunDeferredDestroys();
    void ReportError(const char* where, std::exception_ptr e);
    template <class F>
    void Guard(const char* where, F&& f);

    SceneServices services_;                             // emptied in ~Scene, after the objects
    std::vector<std::unique_ptr<GameObject>> objects_;   // creation order; null slots after destruction
    std::vector<Transform*> roots_;
    std::vector<Component*> live_;                       // in the order components became live; null = gone
    CallList updaters_;                                  // the live ones with an Update
    CallList lateUpdaters_;                              // the live ones with a LateUpdate
    std::vector<RoutineSlot> routines_;
    std::vector<std::unique_ptr<System>> systems_;  // boxed: a system may add systems while it runs
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<GameObject*> building_;                  // objects made by template builds in progress
    std::vector<GameObject*> holedObjects_;              // objects whose component lists need compacting

    double time_ = 0.0;
    int frame_ = 0;
    int objectCount_ = 0;
    int liveHoles_ = 0;
    uint64_t hierarchyVersion_ = 0;
    int busy_ = 0;           // callbacks in flight; no freeing while > 0
    int errorCount_ = 0;
    int nextSystemId_ = 1;
    uint64_t nextRoutineId_ = 1;
    int buildDepth_ = 0;     // template builds in progress
    int systemHoles_ = 0;
    bool startPending_ = false;
    bool freeing_ = false;
    bool paused_ = false;
    bool stepping_ = false;
    bool tearingDown_ = false;
    std::string lastError_;
};

}  // namespace engine
