#pragma once
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/Rect.h"

/// The geometry of framing a set of world points with a perspective camera of fixed orientation: where the free
/// part of the screen is, and where the camera must stand so the points show inside it. Pure functions, no scene.
namespace field_framing {

/// A perspective view of fixed orientation onto a screen of a given size.
struct View {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< the camera's orientation: +z forward, +y up, +x right
    float verticalFieldOfView = 60.0f;            ///< degrees
    glm::vec2 screen{1080.0f, 1920.0f};           ///< pixels
};

/// Where the camera stands and how far it is from the framed points' centre along its forward axis (metres).
struct Fit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
};

/// Pixel (origin bottom-left) and depth in metres in front of a camera at `position` of `view` for world `point`.
glm::vec3 Project(const View& view, glm::vec3 position, glm::vec3 point);

/// The largest rectangles of `area` that overlap none of `covers` (pixels or any one unit), each running from one
/// edge of `area` or of a cover to another. Covers are clipped to `area`; empty ones are ignored.
std::vector<engine::Rect> FreeRectangles(const engine::Rect& area, std::span<const engine::Rect> covers);

/// The camera position of `view` nearest to `points` (the greatest distance along its forward axis) at which every
/// point projects inside `frame` (pixels), never nearer than `minDistance` metres to `centre` along that axis nor
/// nearer than `nearDepth` metres to any point. Across the frame the points are centred; up the frame they stand as
/// low as they can, so a field smaller than the frame keeps to its bottom. Empty when the frame has no area or
/// `points` is empty.
std::optional<Fit> FitInFrame(const View& view, std::span<const glm::vec3> points, const engine::Rect& frame,
                              glm::vec3 centre, float minDistance, float nearDepth = 1.0f);

/// The best of `frames` for `points` (see FitInFrame), each first narrowed to be symmetric about the screen column
/// `middleX` (pixels; frames that do not reach across it are left out), so the points stay centred on that column:
/// the frame that lets the camera come nearest; among frames that allow the same distance, the lowest, then the
/// largest. Empty when no frame fits.
std::optional<Fit> FitInBestFrame(const View& view, std::span<const glm::vec3> points,
                                  std::span<const engine::Rect> frames, float middleX, glm::vec3 centre,
                                  float minDistance);

}  // namespace field_framing
