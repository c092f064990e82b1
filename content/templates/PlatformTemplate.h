#pragma once

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

/// Builds platform variant `variant` (0 … 4), "Platform0" … "Platform4", under `gridFrame`, a transform laid like
/// the trampoline grid (front row at x = 0, rows toward −x, columns at z = 0 and ±3.5): a slab just under the
/// trampolines of the first `variant + 1` rows, that is under 3, 6, 9, 12 or 15 trampolines, with a mesh renderer.
engine::GameObject& BuildTrampolinePlatform(engine::Scene& scene, engine::Transform& gridFrame, int variant);
