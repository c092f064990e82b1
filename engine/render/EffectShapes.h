#pragma once
#include <vector>

namespace engine {

class Camera;
class Scene;
class ShapeBuilder;
class TrailRenderer;

/// Particles and ribbon trails as world shapes: every live particle as a small disc facing the camera, every
/// visible trail as a ribbon through its recorded points that narrows and fades toward its oldest end.
class EffectShapes {
public:
    /// Appends the effects of `scene` seen from `camera`. Reuses its own lists, so a warm frame does not allocate.
    void Append(const Scene& scene, const Camera& camera, ShapeBuilder& shapes);

private:
    std::vector<TrailRenderer*> trails_;
};

}  // namespace engine
