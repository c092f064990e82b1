#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/scene/Log.h"

namespace engine {
namespace {

// Shared by objects and components so that an id names one thing for the whole process.
int g_nextInstanceId = 1;
int NextInstanceId() { return g_nextInstanceId++; }

// Waits end within this much of their wake time: 132 frames of 1/60 s sum to a hair under 2.2f.
constexpr double kWakeEpsilon = 1e-5;

}  // namespace

// Counts callbacks (and frames) in flight. Lists are compacted only when the last one leaves, so no phase is ever
// iterating a list that moves. Destroyed memory waits longer, for the end of the frame (FreeDead): a reference
// handed out by the call that destroyed it (AddComponent of a component that destroys itself in Awake, say)
// stays valid until then.
class Scene::Busy {
public:
    explicit Busy(Scene& s) : s_(s) { ++s_.busy_; }
    ~Busy() {
        if (--s_.busy_ == 0) s_.CompactLists();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Scene& s_;
};

template <class F>
void Scene::Guard(const char* where, F&& f) {
    Busy busy(*this);
    try {
        f();
    } catch (...) {
        ReportError(where, std::current_exception());
    }
}

void Scene::ReportError(const char* where, std::exception_ptr e) {
    ++errorCount_;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        lastError_ = ex.what();
    } catch (...) {
        lastError_ = "unknown exception";
    }
    Log::Error("{}: {}", where, lastError_);
}

// ---------------------------------------------------------------------------------------------------------------
// Component and GameObject members that reach into the scene

Component::Component() : gameObject_(constructingFor_), instanceId_(NextInstanceId()) {}
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_ && !destroying_) gameObject_->scene().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_) return {};
    return gameObject_->scene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (gameObject_ && handle) gameObject_->scene().StopRoutine(*this, handle);
}

void Component::StopAllRoutines() {
    if (gameObject_) gameObject_->scene().StopAllRoutines(*this);
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), instanceId_(NextInstanceId()), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_ ? o->transform_.parent_->gameObject_ : nullptr)
        if (!o->activeSelf_ || !o->alive()) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!destroying_) scene_->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(c);
}

void GameObject::SendCollisionEnter(const Collision& collision) {
    Scene::Busy busy(*scene_);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c && c->live_) scene_->Guard("OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
}

void GameObject::SendTriggerExit(const Collider& other) {
    Scene::Busy busy(*scene_);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c && c->live_) scene_->Guard("OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Construction and teardown

Scene::Scene() {
    Time::Set(0.0f, 0.0, 0);
    live_.reserve(256);
    updaters_.items.reserve(256);
    lateUpdaters_.items.reserve(256);
    routines_.reserve(64);
}

Scene::~Scene() {
    tearingDown_ = true;
    {
        Busy busy(*this);
        // Roots in sibling order; a callback may create more objects while we tear down, so loop until empty.
        while (!roots_.empty()) {
            GameObject& o = roots_.front()->gameObject();
            if (o.destroying_)
                roots_.erase(roots_.begin());
            else
                DestroyImmediate(o);
        }
        for (std::size_t i = 0; i < routines_.size(); ++i)
            if (routines_[i].handle) EndRoutine(routines_[i]);
    }
    FreeDead();
    // Only now, with every component gone, do the services go: a collider leaving in its OnDisable above still
    // reached its physics world, and a tween killed in an OnDestroy still reached its manager.
    services_.Clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Creation

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto made = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *made;
    o.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(made));
    ++objectCount_;
    if (buildDepth_ > 0) {
        o.building_ = true;
        building_.push_back(&o);
    }
    if (parent && (!parent->gameObject().alive() || &parent->gameObject().scene() != this)) {
        Log::Error("CreateGameObject: parent of '{}' is destroyed or in another scene; made a root", o.name());
        parent = nullptr;
    }
    o.transform_.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o.transform_);
    return o;
}

GameObject& Scene::Instantiate(const Template& tmpl, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl(tmpl, parent, worldPositionStays, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, Transform* parent) {
    return InstantiateImpl(tmpl, parent, true, &position, &rotation);
}

GameObject& Scene::InstantiateImpl(const Template& tmpl, Transform* parent, bool worldPositionStays,
                                   const glm::vec3* position, const glm::quat* rotation) {
    Busy busy(*this);
    const std::size_t mark = building_.size();
    ++buildDepth_;
    GameObject* root = nullptr;
    try {
        root = &tmpl(*this);
    } catch (...) {
        // A broken builder leaves nothing behind: its objects never woke, so they go without callbacks.
        --buildDepth_;
        std::vector<GameObject*> made(building_.begin() + static_cast<std::ptrdiff_t>(mark), building_.end());
        building_.resize(mark);
        for (GameObject* o : made) o->building_ = false;
        for (GameObject* o : made)
            if (o->alive()) DestroyImmediate(*o);
        throw;
    }
    --buildDepth_;

    root->transform_.SetParent(parent, worldPositionStays);
    if (position) root->transform_.SetPositionAndRotation(*position, *rotation);
    // A template instantiated inside another template's builder is part of that build: its objects keep their
    // flags and wake with the outer hierarchy, after the outer builder returns.
    if (buildDepth_ > 0) return *root;

    std::vector<GameObject*> made(building_.begin() + static_cast<std::ptrdiff_t>(mark), building_.end());
    building_.resize(mark);
    for (GameObject* o : made) o->building_ = false;
    // Depth-first over the new hierarchy, then any object the builder left outside it (idempotent for the rest).
    RefreshSubtree(*root);
    for (GameObject* o : made)
        if (o->alive()) RefreshObject(*o);
    return *root;
}

bool Scene::HeldBack(const GameObject& o) const {
    if (building_.empty()) return false;
    for (const Transform* t = &o.transform_; t; t = t->parent_)
        if (t->gameObject_->building_) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Liveness

void Scene::OnComponentAttached(Component& c) {
    if (c.gameObject_->destroying_) {
        // Added to an object on its way out (from one of its callbacks): dead at once, never called.
        c.destroying_ = true;
        c.MarkDestroyed();
        return;
    }
    Refresh(c);
}

void Scene::OnActiveChanged(GameObject& o) {
    if (o.destroying_) return;
    ++hierarchyVersion_;
    Busy busy(*this);
    RefreshSubtree(o);
}

void Scene::Refresh(Component& c) {
    if (c.destroying_ || !c.alive()) return;
    GameObject& o = *c.gameObject_;
    if (HeldBack(o)) return;
    Busy busy(*this);
    bool active = o.activeInHierarchy();
    if (active && !c.awoken_) {
        c.awoken_ = true;
        Guard("Awake", [&] { c.Awake(); });
        if (c.destroying_ || !c.alive()) return;
        active = o.activeInHierarchy();
    }
    const bool shouldBeLive = active && c.enabled_;
    if (shouldBeLive && !c.live_)
        BecomeLive(c);
    else if (!shouldBeLive && c.live_)
        StopBeingLive(c);
}

void Scene::RefreshObject(GameObject& o) {
    // Indices, not iterators: callbacks may add components to this very object.
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        if (Component* c = o.components_[i].get()) Refresh(*c);
    if (!o.activeInHierarchy() && !o.destroying_) StopObjectRoutines(o);
}

void Scene::RefreshSubtree(GameObject& o) {
    if (o.destroying_) return;
    RefreshObject(o);
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
        RefreshSubtree(*o.transform_.children_[i]->gameObject_);
}

void Scene::BecomeLive(Component& c) {
    c.live_ = true;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    if (!c.noUpdate_) Enlist(updaters_, &Component::updateIndex_, c);
    if (!c.noLateUpdate_) Enlist(lateUpdaters_, &Component::lateUpdateIndex_, c);
    ++hierarchyVersion_;
    if (!c.started_) startPending_ = true;
    Guard("OnEnable", [&] { c.OnEnable(); });
}

void Scene::StopBeingLive(Component& c) {
    c.live_ = false;
    if (c.liveIndex_ >= 0) {
        live_[static_cast<std::size_t>(c.liveIndex_)] = nullptr;
        ++liveHoles_;
    }
    c.liveIndex_ = -1;
    Unlist(updaters_, &Component::updateIndex_, c);
    Unlist(lateUpdaters_, &Component::lateUpdateIndex_, c);
    ++hierarchyVersion_;
    Guard("OnDisable", [&] { c.OnDisable(); });
    c.subscriptions.Release();
}

void Scene::Enlist(CallList& list, int Component::*index, Component& c) {
    c.*index = static_cast<int>(list.items.size());
    list.items.push_back(&c);
}

void Scene::Unlist(CallList& list, int Component::*index, Component& c) {
    if (c.*index < 0) return;
    list.items[static_cast<std::size_t>(c.*index)] = nullptr;
    ++list.holes;
    c.*index = -1;
}

void Scene::Compact(CallList& list, int Component::*index) {
    if (list.holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.items.size(); ++r) {
        if (Component* c = list.items[r]) {
            c->*index = static_cast<int>(w);
            list.items[w++] = c;
        }
    }
    list.items.resize(w);
    list.holes = 0;
}

void Scene::StopObjectRoutines(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        if (Component* c = o.components_[i].get(); c && c->routineCount_ > 0) StopAllRoutines(*c);
}

void Scene::CompactLive() {
    if (liveHoles_ == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
        if (Component* c = live_[r]) {
            c->liveIndex_ = static_cast<int>(w);
            live_[w++] = c;
        }
    }
    live_.resize(w);
    liveHoles_ = 0;
}

void Scene::CompactCallLists() {
    Compact(updaters_, &Component::updateIndex_);
    Compact(lateUpdaters_, &Component::lateUpdateIndex_);
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction

void Scene::DestroyImmediate(GameObject& root) {
    if (!root.alive() || root.destroying_) return;
    Busy busy(*this);

    std::vector<GameObject*> doomed;
    auto collect = [&](auto&& self, GameObject& o) -> void {
        doomed.push_back(&o);
        for (Transform* child : o.transform_.children_)
            if (!child->gameObject_->destroying_) self(self, *child->gameObject_);
    };
    collect(collect, root);

    // Refs see death first, before any callback runs.
    for (GameObject* o : doomed) {
        o->destroying_ = true;
        o->MarkDestroyed();
        for (auto& c : o->components_)
            if (c && !c->destroying_) {
                c->destroying_ = true;
                c->MarkDestroyed();
            }
    }
    // Then the whole hierarchy leaves: OnDisable of the live, routines end, then OnDestroy of the awoken.
    for (GameObject* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c) continue;
            if (c->live_) StopBeingLive(*c);
            if (c->routineCount_ > 0) StopAllRoutines(*c);
        }
    for (GameObject* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c && c->awoken_) {
                c->awoken_ = false;  // OnDestroy once
                Guard("OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    // A callback may have hung a new child under a doomed object: it goes with its parent.
    for (GameObject* o : doomed)
        for (std::size_t i = 0; i < o->transform_.children_.size(); ++i)
            if (GameObject* child = o->transform_.children_[i]->gameObject_; !child->destroying_) {
                DestroyImmediate(*child);
                i = static_cast<std::size_t>(-1);  // the list changed; start over (destroyed ones are skipped)
            }

    root.transform_.DetachFromParentList();
    root.transform_.parent_ = nullptr;
    for (GameObject* o : doomed) {
        deadObjects_.push_back(std::move(objects_[o->sceneIndex_]));
        --objectCount_;
    }
}

void Scene::DestroyImmediate(Component& c) {
    if (!c.alive() || c.destroying_) return;
    Busy busy(*this);
    c.destroying_ = true;
    c.MarkDestroyed();
    if (c.live_) StopBeingLive(c);
    if (c.routineCount_ > 0) StopAllRoutines(c);
    if (c.awoken_) {
        c.awoken_ = false;
        Guard("OnDestroy", [&] { c.OnDestroy(); });
    }
    GameObject& o = *c.gameObject_;
    if (o.destroying_) return;  // the object went meanwhile and frees its components itself
    for (auto& slot : o.components_)
        if (slot.get() == &c) {
            deadComponents_.push_back(std::move(slot));
            if (!o.hasHoles_) {
                o.hasHoles_ = true;
                holedObjects_.push_back(&o);
            }
            break;
        }
}

void Scene::Destroy(GameObject& object) {
    if (object.alive()) pendingObjectDestroys_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.alive()) pendingComponentDestroys_.emplace_back(&component);
}

void Scene::RunDeferredDestroys() {
    // Indices: an OnDestroy may ask for more destroys, which then happen in this same frame.
    for (std::size_t i = 0; i < pendingComponentDestroys_.size(); ++i)
        if (Component* c = pendingComponentDestroys_[i].get()) DestroyImmediate(*c);
    pendingComponentDestroys_.clear();
    for (std::size_t i = 0; i < pendingObjectDestroys_.size(); ++i)
        if (GameObject* o = pendingObjectDestroys_[i].get()) DestroyImmediate(*o);
    pendingObjectDestroys_.clear();
    for (std::size_t i = 0; i < pendingComponentDestroys_.size(); ++i)
        if (Component* c = pendingComponentDestroys_[i].get()) DestroyImmediate(*c);
    pendingComponentDestroys_.clear();
}

void Scene::CompactLists() {
    if (freeing_ || busy_ > 0) return;
    freeing_ = true;
    ++busy_;  // destructors that touch the scene must not recurse in here

    CompactLive();
    CompactCallLists();

    // Routines: drop ended slots, keeping start order. Nothing runs now, so indices may move.
    if (!routines_.empty()) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [](const RoutineSlot& s) { return !s.handle; }),
                        routines_.end());
    }
    if (systemHoles_ > 0) {
        systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                      [](const std::unique_ptr<System>& s) { return s->removed; }),
                       systems_.end());
        systemHoles_ = 0;
    }

    for (GameObject* o : holedObjects_) {
        if (!o->destroying_)
            o->components_.erase(std::remove(o->components_.begin(), o->components_.end(), nullptr),
                                 o->components_.end());
        o->hasHoles_ = false;
    }
    holedObjects_.clear();

    // Creation-order list: squeeze out the slots of destroyed objects once they are many.
    if (objects_.size() > 64 && static_cast<std::size_t>(objectCount_) * 2 < objects_.size()) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < objects_.size(); ++r)
            if (objects_[r]) {
                objects_[r]->sceneIndex_ = w;
                objects_[w++] = std::move(objects_[r]);
            }
        objects_.resize(w);
    }

    --busy_;
    freeing_ = false;
}

void Scene::FreeDead() {
    if (busy_ > 0) return;
    CompactLists();  // component lists first: they may point at objects about to go
    ++busy_;          // destructors that touch the scene must not recurse in here
    while (!deadComponents_.empty() || !deadObjects_.empty()) {
        auto comps = std::move(deadComponents_);
        deadComponents_.clear();
        comps.clear();
        auto objs = std::move(deadObjects_);
        deadObjects_.clear();
        objs.clear();
    }
    --busy_;
}

// ---------------------------------------------------------------------------------------------------------------
// Routines

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    if (!owner.live_ || !owner.alive()) return {};
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Busy busy(*this);
    RoutineSlot slot;
    slot.handle = h;
    slot.owner = &owner;
    slot.id = nextRoutineId_++;
    routines_.push_back(slot);
    ++owner.routineCount_;
    const RoutineHandle handle{slot.id};
    Resume(routines_.size() - 1);
    return handle;
}

void Scene::EndRoutine(RoutineSlot& slot) {
    if (!slot.handle) return;
    if (slot.owner) {
        --slot.owner->routineCount_;
        slot.owner = nullptr;
    }
    if (slot.running) {
        // Cannot destroy a frame from inside itself: Resume destroys it when it next suspends.
        slot.stopRequested = true;
        return;
    }
    Routine::Handle h = slot.handle;
    slot = RoutineSlot{};
    h.destroy();  // may run destructors of the routine's locals, which may touch routines_: slot is cleared first
}

void Scene::StopRoutine(Component& owner, RoutineHandle h) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].id == h.id && routines_[i].owner == &owner) {
            EndRoutine(routines_[i]);
            return;
        }
}

void Scene::StopAllRoutines(Component& owner) {
    for (std::size_t i = 0; i < routines_.size() && owner.routineCount_ > 0; ++i)
        if (routines_[i].owner == &owner) EndRoutine(routines_[i]);
}

void Scene::Resume(std::size_t index) {
    Busy busy(*this);
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.promise().wait = Routine::promise_type::Wait::None;
    h.resume();  // exceptions land in the promise
    RoutineSlot& s = routines_[index];  // re-read: the routine may have started others (the vector may have grown)
    s.running = false;
    if (h.done() || s.stopRequested) {
        std::exception_ptr error = h.promise().error;
        if (s.owner) --s.owner->routineCount_;
        s = RoutineSlot{};
        h.destroy();
        if (error) ReportError("routine", error);
        return;
    }
    const auto& p = h.promise();
    s.wakeFrame = frame_ + 1;
    s.wakeTime = (p.wait == Routine::promise_type::Wait::Seconds && p.seconds > 0.0f) ? time_ + p.seconds : time_;
}

void Scene::ResumeDueRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineSlot& s = routines_[i];
        // Most slots are still waiting: their wake decides first (an ended slot wakes at 0 and is skipped next).
        if (frame_ < s.wakeFrame || time_ < s.wakeTime - kWakeEpsilon) continue;
        if (!s.handle || s.running || !s.owner) continue;
        if (!s.owner->alive() || !s.owner->gameObject_->activeInHierarchy()) {
            EndRoutine(routines_[i]);  // never resume on a dead or inactive object
            continue;
        }
        Resume(i);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

SystemId Scene::AddSystem(FramePhase phase, std::function<void(float dt)> system) {
    auto s = std::make_unique<System>();
    s->id = nextSystemId_++;
    s->phase = phase;
    s->fn = std::move(system);
    const SystemId id = s->id;
    systems_.push_back(std::move(s));
    return id;
}

void Scene::RemoveSystem(SystemId id) {
    for (auto& s : systems_)
        if (s->id == id && !s->removed) {
            s->removed = true;
            ++systemHoles_;
        }
    if (busy_ == 0) CompactLists();
}

void Scene::RunSystems(FramePhase phase, float dt) {
    const std::size_t n = systems_.size();
    for (std::size_t i = 0; i < n; ++i) {
        System* s = systems_[i].get();
        if (s->phase == phase && !s->removed && s->fn) Guard("system", [&] { s->fn(dt); });
    }
}

void Scene::RunStarts() {
    if (!startPending_) return;
    // Up to the current size on every turn: what becomes live during a Start starts in this phase too.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && !c->started_) {
            c->started_ = true;
            Guard("Start", [&] { c->Start(); });
        }
    }
    startPending_ = false;
}

void Scene::RunUpdates(bool late) {
    if (late)
        RunCallList<true>();
    else
        RunCallList<false>();
}

template <bool Late>
void Scene::RunCallList() {
    CallList& list = Late ? lateUpdaters_ : updaters_;
    constexpr int Component::*index = Late ? &Component::lateUpdateIndex_ : &Component::updateIndex_;
    constexpr bool Component::*none = Late ? &Component::noLateUpdate_ : &Component::noUpdate_;
    // One hold on the scene for the whole list, as Guard would take per call: nothing is compacted meanwhile.
    Busy busy(*this);
    // Only those live when the phase began; a component made live now has not started and waits for next frame.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c || !c->started_) continue;
        try {
            if constexpr (Late)
                c->LateUpdate();
            else
                c->Update();
        } catch (...) {
            ReportError(Late ? "LateUpdate" : "Update", std::current_exception());
        }
        // The base callback ran: the class has none, and the list lets it go for good.
        if (c->*none && list.items[i] == c) Unlist(list, index, *c);
    }
}

void Scene::Step(float dt) {
    if (paused_) return;
    if (stepping_) {
        Log::Error("Scene::Step called from inside a frame; ignored");
        return;
    }
    {
        Busy busy(*this);
        stepping_ = true;
        ++frame_;
        time_ += static_cast<double>(dt);
        Time::Set(dt, time_, frame_);

        RunSystems(FramePhase::Input, dt);
        RunStarts();
        RunSystems(FramePhase::Physics, dt);
        RunSystems(FramePhase::Animation, dt);
        RunUpdates(false);
        ResumeDueRoutines();
        RunSystems(FramePhase::Tweens, dt);
        RunUpdates(true);
        RunSystems(FramePhase::Camera, dt);
        RunSystems(FramePhase::Render, dt);
        RunDeferredDestroys();
        stepping_ = false;
    }
    FreeDead();
}

// ---------------------------------------------------------------------------------------------------------------
// Notifications and lookups

void Scene::NotifyApplicationPause(bool paused) {
    Busy busy(*this);
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Scene::NotifyApplicationFocus(bool focused) {
    Busy busy(*this);
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) Guard("OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void Scene::NotifyApplicationQuit() {
    Busy busy(*this);
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]) Guard("OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && o->alive() && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
