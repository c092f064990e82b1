#pragma once
#include "engine/scene/Component.h"

namespace engine {
class VirtualCamera;
}

/// Keeps a virtual camera's view as wide as it was designed on a 9 : 16 phone on taller screens too (20 : 9 and
/// beyond): below the design aspect it widens the vertical field of view so the horizontal one stays, and the
/// outer archers and banners stay in the picture. Reads the screen every frame, so a resized window follows.
class PortraitFieldOfView : public engine::Component {
public:
    /// The camera whose lens is set.
    engine::VirtualCamera* camera = nullptr;
    /// Vertical field of view at the design aspect and wider, degrees.
    float designFieldOfView = 60.0f;
    /// Width over height the view was designed for.
    float designAspect = 9.0f / 16.0f;

    /// Sets the lens before the camera brain reads it.
    void LateUpdate() override;

    /// The vertical field of view, degrees, that keeps the design's horizontal one on a screen of `aspect`.
    static float FieldOfViewFor(float designFieldOfView, float designAspect, float aspect);
};
