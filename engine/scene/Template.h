#pragma once
#include <functional>

namespace engine {

class GameObject;
class Scene;

/// A stored scene object: a builder that creates a hierarchy with `scene.CreateGameObject` and `AddComponent`,
/// sets fields, and returns the root. `Scene::Instantiate` runs it with callbacks held back, then runs Awake and
/// OnEnable of every live component before it returns.
using Template = std::function<GameObject&(Scene&)>;

}  // namespace engine
