#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Scene;

/// Whether a ray cast may stop at trigger volumes.
enum class TriggerQuery {
    UseGlobal,  ///< as Physics::queriesHitTriggers() says
    Collide,    ///< triggers are hit like solid colliders
    Ignore,     ///< triggers are passed through
};

/// Physics settings and queries against a scene's world. The settings are process-wide on purpose, like the layer
/// table: they are the game's tuning, the same for every world.
class Physics {
public:
    /// World gravity in metres per second squared; (0, −9.81, 0) unless set.
    static glm::vec3 gravity() { return gravity_; }
    /// Sets the gravity of every world; bodies feel it from the next step.
    static void SetGravity(glm::vec3 metresPerSecondSquared) { gravity_ = metresPerSecondSquared; }

    /// Whether ray casts stop at triggers when not told otherwise (true unless set).
    static bool queriesHitTriggers() { return queriesHitTriggers_; }
    static void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    /// Casts a ray at most `maxDistance` metres long against the colliders of `scene` whose layer is in
    /// `layerMask`; on a hit fills `hit` with the nearest one and returns true. Colliders out of the world are never
    /// hit; transforms are read as they are now. False, with `hit` untouched, on no hit, when the scene has no
    /// physics world, or for a non-positive or non-finite distance (infinity is taken as 1e6 m).
    static bool Raycast(const Scene& scene, const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// As above, against every layer.
    static bool Raycast(const Scene& scene, const Ray& ray, float maxDistance, RaycastHit& hit) {
        return Raycast(scene, ray, maxDistance, LayerMask::kEverything, hit);
    }

private:
    static inline glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers_ = true;
};

}  // namespace engine
