#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

/// How a camera maps the view volume to the screen.
enum class Projection { Perspective, Orthographic };

/// The engine camera: a view from its object's Transform and a projection, with the screen's aspect.
///
/// The world is left-handed (x right, y up, z forward) and so are the matrices: view space looks down +z, and
/// the projections map depth to [-1, 1] (glm's LH_NO forms). Screen pixels have their origin at the bottom-left
/// corner, as the pointer reports them.
class Camera : public Component {
public:
    /// Perspective or orthographic. Usually perspective.
    Projection projection() const { return projection_; }
    void SetProjection(Projection projection) { projection_ = projection; }
    /// True for an orthographic projection.
    bool orthographic() const { return projection_ == Projection::Orthographic; }

    /// Vertical field of view in degrees (perspective). Usually 60.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// Half the view's height in world units (orthographic). Usually 5.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    /// Distance of the near clipping plane in world units, along forward.
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    /// Distance of the far clipping plane in world units, along forward.
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    /// Width over height of the screen (1 while the screen has no height).
    float aspect() const;

    /// World to view space (left-handed: x right, y up, z forward); the Transform's scale is ignored.
    glm::mat4 ViewMatrix() const;
    /// View space to clip space, left-handed, depth to [-1, 1].
    glm::mat4 ProjectionMatrix() const;

    /// A world point to (x, y) screen pixels and z = its depth in world units in front of the camera
    /// (negative behind it, where x and y are meaningless).
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    /// (x, y) screen pixels and z = depth in world units in front of the camera to a world point.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    /// The ray from the near plane through a screen pixel (origin bottom-left), pointing away from the camera.
    Ray ScreenPointToRay(glm::vec2 pixel) const;

    /// The live camera tagged "MainCamera", else the first camera that became live; nullptr when there is none.
    static Camera* main();
    /// Every live camera, in the order they became live.
    static const std::vector<Camera*>& allCameras() { return live_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// A screen pixel to the camera's view-space point on the plane at `depth`.
    glm::vec3 ScreenToViewPoint(glm::vec2 pixel, float depth) const;

    Projection projection_ = Projection::Perspective;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;

    static inline std::vector<Camera*> live_;
};

}  // namespace engine
