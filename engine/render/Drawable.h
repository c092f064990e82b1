#pragma once
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Scene;
class ShapeBuilder;

/// Something drawn in the world that is not a mesh renderer: particles and ribbon trails. Each frame it appends
/// its triangles (world space, blended over the scene, depth-tested but not hiding what lies behind) to the
/// world shape layer, which is drawn with one call.
///
/// A component that draws this way derives from Drawable too, calls Register when it becomes live and
/// Unregister when it stops being live.
class Drawable {
public:
    virtual ~Drawable() { Unregister(); }

    /// Appends this frame's triangles as seen from `camera`.
    virtual void AppendShapes(const Camera& camera, ShapeBuilder& shapes) = 0;
    /// The scene the drawable belongs to; the renderer draws only the scene it is given.
    virtual const Scene* drawableScene() const = 0;

    /// Every registered drawable, in the order they registered.
    static const std::vector<Drawable*>& allDrawables() { return live_; }

protected:
    void Register() {
        if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
    }
    void Unregister() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

private:
    static inline std::vector<Drawable*> live_;
};

}  // namespace engine
