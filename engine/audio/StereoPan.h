#pragma once
#include <glm/glm.hpp>

namespace engine {

/// How far a sound at the screen's edge sits to its side: short of fully one-sided, which is harsh in headphones.
inline constexpr float kPanSpread = 0.7f;

/// The pan (for `AudioSource::PlayOneShot`) of a sound at a world point, as the main camera shows it: 0 in the
/// middle of the screen, -`spread` at its left edge and +`spread` at its right, clamped to [-1, 1] beyond them. 0
/// (centre) without a main camera, on a zero-width screen, or behind the camera.
float PanAt(glm::vec3 worldPoint, float spread = kPanSpread);

}  // namespace engine
