#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

/// A node of the scene: name, tag, physics layer, own active flag, a Transform and components.
/// Made only by `Scene::CreateGameObject` (or a template run by `Scene::Instantiate`); freed by the scene.
class GameObject : public Tracked {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// "Untagged" unless set.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer index, 0 ("Default") unless set.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// Sets the own active flag. Deactivating runs OnDisable of every live component at and below this object
    /// (depth-first, sibling order) and ends all their objects' routines; activating runs Awake (first time)
    /// and OnEnable of the components that become live.
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every ancestor's, and not destroyed.
    bool activeInHierarchy() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    /// Process-unique, increasing, never reused.
    int instanceId() const { return instanceId_; }
    Scene& scene() const { return *scene_; }

    /// Creates a component. On an object active in the hierarchy (outside a template build) Awake and OnEnable
    /// run before this returns; otherwise they run when the object first becomes active.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        GameObject* previous = Component::constructingFor_;
        Component::constructingFor_ = this;
        std::unique_ptr<T> made;
        try {
            made = std::make_unique<T>(std::forward<A>(args)...);
        } catch (...) {
            Component::constructingFor_ = previous;
            throw;
        }
        Component::constructingFor_ = previous;
        T& ref = *made;
        Attach(std::move(made));
        return ref;
    }

    /// The first component of type T (or derived) on this object, or nullptr. Destroyed ones are skipped.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c && c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// This object first, then the children depth-first in sibling order. Objects not active in the hierarchy
    /// are skipped (self included) unless includeInactive. Disabled components are returned.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// This object first, then its ancestors up to the root. Objects not active in the hierarchy are skipped unless
    /// includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (includeInactive || t->gameObject().activeInHierarchy())
                if (T* found = t->gameObject().template GetComponent<T>()) return found;
        return nullptr;
    }
    /// Clears `out`, then fills it with every T in the same order as GetComponentInChildren searches.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        AppendComponentsInChildren(out, includeInactive);
    }
    /// Clears `out`, then fills it with every T on this object.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (c && c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }

    /// Iteration over this object's components that are not destroyed, in the order they were added.
    class ComponentRange {
    public:
        class iterator {
        public:
            iterator(const std::unique_ptr<Component>* p, const std::unique_ptr<Component>* end) : p_(p), end_(end) {
                Skip();
            }
            Component& operator*() const { return **p_; }
            Component* operator->() const { return p_->get(); }
            iterator& operator++() {
                ++p_;
                Skip();
                return *this;
            }
            bool operator==(const iterator& o) const { return p_ == o.p_; }
            bool operator!=(const iterator& o) const { return p_ != o.p_; }

        private:
            void Skip() {
                while (p_ != end_ && !(*p_ && (*p_)->alive())) ++p_;
            }
            const std::unique_ptr<Component>* p_;
            const std::unique_ptr<Component>* end_;
        };
        iterator begin() const { return {begin_, end_}; }
        iterator end() const { return {end_, end_}; }

    private:
        friend class GameObject;
        ComponentRange(const std::unique_ptr<Component>* b, const std::unique_ptr<Component>* e) : begin_(b), end_(e) {}
        const std::unique_ptr<Component>* begin_;
        const std::unique_ptr<Component>* end_;
    };
    /// Do not add or destroy components while iterating this range; use GetComponents for a copy.
    ComponentRange components() const {
        return ComponentRange(components_.data(), components_.data() + components_.size());
    }

    /// Calls OnCollisionEnter on every live component of this object (physics calls this).
    void SendCollisionEnter(const Collision& collision);
    /// Calls OnTriggerExit on every live component of this object (physics calls this).
    void SendTriggerExit(const Collider& other);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (c && c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().AppendComponentsInChildren(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int instanceId_;
    bool activeSelf_ = true;
    bool building_ = false;       // created by a template build that has not finished: callbacks held back
    bool destroying_ = false;
    bool hasHoles_ = false;       // components_ holds nulls left by destroyed components
    std::size_t sceneIndex_ = 0;  // slot in the scene's creation-order list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
