#include "game/flow/ExtensionMethods.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

void ExtensionMethods::RemoveAllChildren(engine::Transform& transform) {
    // Take weak handles first: a child's disable handler may reshuffle the list we would otherwise walk.
    std::vector<engine::Ref<engine::GameObject>> children;
    children.reserve(transform.children().size());
    for (engine::Transform* child : transform.children()) children.emplace_back(child->gameObject());

    engine::Scene& scene = transform.gameObject().scene();
    for (const engine::Ref<engine::GameObject>& child : children)
        if (engine::GameObject* object = child.get()) scene.DestroyImmediate(*object);
}
