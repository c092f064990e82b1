/*
 * Turns a scene's particles and trails into world-space triangles held by a ShapeBuilder. Append
 * is the entry point: it adds the particle discs first, then gathers the scene's trails into
 * trails_ and adds a ribbon for each live, visible one. Both helpers only append, so discs precede
 * ribbons in the builder.
 */
#include "engine/render/EffectShapes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

namespace {

// The camera's rotation lays a disc parallel to the image plane, so one matrix serves all
// particles and only the translation differs.
void AppendParticles(const Scene& scene, const Camera& camera, ShapeBuilder& shapes) {
    const glm::mat4 facing = glm::mat4_cast(camera.transform().rotation());
    for (const ParticleSystem* system : ParticleSystem::allParticleSystems()) {
        if (&system->gameObject().scene() != &scene) continue;
        for (const Particle& p : system->particles()) {
            const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), p.position) * facing;
            shapes.AddCircle(toWorld, Rect{-p.size * 0.5f, -p.size * 0.5f, p.size, p.size}, p.color);
        }
    }
}

// Points run from oldest to newest. With fewer than two the loop never runs, which also keeps n -
// 1 above zero in the divisions.
void AppendTrail(const TrailRenderer& trail, glm::vec3 eye, ShapeBuilder& shapes) {
    const int n = trail.pointCount();
    for (int i = 1; i < n; ++i) {
        const glm::vec3 a = trail.point(i - 1), b = trail.point(i);
        const glm::vec3 along = b - a;
        const glm::vec3 across = glm::cross(along, eye - b);
        // A repeated point, or a segment aimed straight at the eye, has no sideways direction, and
        // normalizing its zero cross product would give NaN corners.
        if (glm::dot(along, along) < 1e-8f || glm::dot(across, across) < 1e-12f) continue;
        // Older segments are narrower and fainter, so the ribbon tapers off behind the arrow.
        const float oldEnd = static_cast<float>(i - 1) / static_cast<float>(n - 1);
        const float newEnd = static_cast<float>(i) / static_cast<float>(n - 1);
        const glm::vec3 side = glm::normalize(across) * (trail.width * 0.5f);
        glm::vec4 color = trail.color;
        // With five points the oldest segment goes from 0 to 0.25 of the width and takes 0.125 of
        // the trail's alpha.
        color.a *= 0.5f * (oldEnd + newEnd);
        const glm::vec3 a0 = a - side * oldEnd, a1 = a + side * oldEnd;
        const glm::vec3 b0 = b - side * newEnd, b1 = b + side * newEnd;
        shapes.AddTriangle(a0, a1, b1, color);
        shapes.AddTriangle(a0, b1, b0, color);
    }
}

}  // namespace

void EffectShapes::Append(const Scene& scene, const Camera& camera, ShapeBuilder& shapes) {
    AppendParticles(scene, camera, shapes);
    scene.FindObjectsOfType(trails_);
    const glm::vec3 eye = camera.transform().position();
    for (const TrailRenderer* trail : trails_)
        if (trail->isLive() && trail->visible()) AppendTrail(*trail, eye, shapes);
}

}  // namespace engine
