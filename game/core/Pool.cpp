#include "game/core/Pool.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"

Pool::Pool(const Pool& other)
    : Prefab(other.Prefab), PreloadAmount(other.PreloadAmount), IncrementSize(other.IncrementSize), Name(other.Name) {}

Pool& Pool::operator=(const Pool& other) {
    if (this == &other) return *this;
    Prefab = other.Prefab;
    PreloadAmount = other.PreloadAmount;
    IncrementSize = other.IncrementSize;
    Name = other.Name;
    ResetItems();
    parent = nullptr;
    return *this;
}

void Pool::Setup(engine::Transform* poolParent) {
    parent = poolParent;
    ResetItems();
    const auto expected = static_cast<std::size_t>(std::max(PreloadAmount, 0));
    passiveItems.reserve(expected);
    activeItems.reserve(expected);
    for (int i = 0; i < PreloadAmount; ++i) CreatePassiveItem();
}

engine::GameObject& Pool::GetItem() {
    for (;;) {
        if (passiveItems.empty() && IncrementSize > 0) {
            for (int i = 0; i < IncrementSize; ++i) CreatePassiveItem();
        }
        if (passiveItems.empty()) {
            throw PoolError("object pool is empty: " + Name + " (IncrementSize " + std::to_string(IncrementSize) +
                            ", so it cannot grow)");
        }
        engine::Ref<engine::GameObject> top = std::move(passiveItems.back());
        passiveItems.pop_back();
        // A waiting object dies only with its holder; such a one is dropped, never handed out.
        if (engine::GameObject* go = top.get()) {
            AddActive(*go);
            return *go;
        }
    }
}

void Pool::PutItem(engine::GameObject& go) {
    const int slot = FindActive(go.instanceId());
    if (slot < 0) throw PoolError("object pool does not contain" + go.name());
    go.SetActive(false);
    go.transform().SetParent(parent, true);
    // The deactivation ran the object's disable handlers; if one of them already returned it, it is parked.
    const int now = FindActive(go.instanceId());
    if (now < 0) return;
    RemoveActiveAt(now);
    passiveItems.emplace_back(go);
}

void Pool::PutAll() {
    // By index and re-reading the size: a handler run by a deactivation may return another object meanwhile.
    for (std::size_t i = 0; i < activeItems.size(); ++i) {
        if (!activeItems[i].used) continue;
        engine::GameObject* go = activeItems[i].object.get();
        if (!go) continue;  // destroyed while taken, with the level instance it sat in
        engine::Ref<engine::GameObject> keep(go);
        go->SetActive(false);
        if (!keep || !activeItems[i].used) continue;  // gone, or its own disable handler returned it
        go->transform().SetParent(parent, true);
        passiveItems.push_back(std::move(keep));
    }
    ClearActive();
}

void Pool::Warm(int capacity) {
    for (int i = 0; i < capacity; ++i) CreatePassiveItem();
}

void Pool::CreatePassiveItem() {
    // The holder's scene is where the pool's objects live; a pool that was never set up has none.
    engine::Scene* scene = parent ? &parent->gameObject().scene() : nullptr;
    if (!scene) throw PoolError("object pool has no holder to create in (not set up): " + Name);
    // Room for every object the pool owns, waiting or taken, in both lists: returning them all (or taking them
    // all) then never grows a list mid-battle.
    const std::size_t owned = passiveItems.size() + static_cast<std::size_t>(activeCount_) + 1;
    if (passiveItems.capacity() < owned) passiveItems.reserve(std::max(owned, 2 * passiveItems.capacity()));
    if (activeItems.capacity() < owned) activeItems.reserve(std::max(owned, 2 * activeItems.capacity()));
    engine::GameObject& go = scene->Instantiate(Prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    go.SetActive(false);
    passiveItems.emplace_back(go);
}

int Pool::FindActive(int instanceId) const {
    for (std::size_t i = 0; i < activeItems.size(); ++i)
        if (activeItems[i].used && activeItems[i].instanceId == instanceId) return static_cast<int>(i);
    return -1;
}

void Pool::AddActive(engine::GameObject& go) {
    int slot = freeSlot_;
    if (slot >= 0) {
        freeSlot_ = activeItems[static_cast<std::size_t>(slot)].nextFree;
    } else {
        slot = static_cast<int>(activeItems.size());
        activeItems.emplace_back();
    }
    ActiveEntry& e = activeItems[static_cast<std::size_t>(slot)];  // a free slot or the new last one
    e.instanceId = go.instanceId();
    e.object = engine::Ref<engine::GameObject>(go);
    e.nextFree = -1;
    e.used = true;
    ++activeCount_;
}

void Pool::RemoveActiveAt(int slot) {
    ActiveEntry& e = activeItems[static_cast<std::size_t>(slot)];  // found by FindActive, so not -1
    e.used = false;
    e.object.Reset();
    e.nextFree = freeSlot_;
    freeSlot_ = slot;
    --activeCount_;
}

void Pool::ClearActive() {
    activeItems.clear();  // keeps the capacity
    freeSlot_ = -1;
    activeCount_ = 0;
}

void Pool::ResetItems() {
    ClearActive();
    passiveItems.clear();
}
