/*
 * Forwards a ray cast to the scene's physics world; without one the null check makes it a miss,
 * leaving `hit` untouched.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

bool Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                      TriggerQuery triggers) {
    PhysicsWorld* world = PhysicsWorld::Find(scene);
    return world && world->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

}  // namespace engine
