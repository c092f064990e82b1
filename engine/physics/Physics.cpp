#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, TriggerQuery triggers) {
    Scene* scene = Scene::Active();
    PhysicsWorld* world = scene ? PhysicsWorld::Find(*scene) : nullptr;
    return world && world->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

}  // namespace engine
