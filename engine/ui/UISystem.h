#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class Button;
class Canvas;

/// Turns the raw pointer into button taps and keeps the UI laid out; one per scene, on any always-active object.
///
/// It runs in the input phase, after the pointer has been fed for the frame (feed it before Scene::Step, or from
/// an input system registered before this one). A press and a release over the same live, interactable button
/// is a tap and calls its handler once; a press on one button and a release on another calls neither. The topmost
/// raycast target under the pointer decides: on screen-space canvases only, a higher canvas sort order on top,
/// then later objects in the hierarchy (later siblings, children over parents) on top. Objects that are not active
/// in the hierarchy, and disabled components, are never hit.
class UISystem : public Component {
public:
    /// The button taking taps at a screen pixel (origin bottom-left), or nullptr when the topmost raycast target
    /// there belongs to no live button. A button that is not interactable is returned too.
    Button* ButtonAt(glm::vec2 screenPoint);
    /// True when a raycast target of a screen canvas is under the pixel.
    bool IsOverUI(glm::vec2 screenPoint);
    /// True when a raycast target of a screen canvas is under the pointer.
    bool IsPointerOverUI();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Hit {
        const GameObject* object = nullptr;
        int sortOrder = 0;
        int drawIndex = -1;
    };
    /// One input-phase step: lay the UI out, then follow the pointer's press and release.
    void Tick();
    /// Fits the screen canvases and lays out every live RectTransform below them.
    void LayoutAll();
    void LayoutBelow(Transform& t);
    /// The topmost raycast target under a screen pixel.
    Hit HitAt(glm::vec2 screenPoint);
    void CollectHits(Transform& t, glm::vec2 p, int sortOrder, int& drawIndex, Hit& best);
    /// Collects this scene's live root screen canvases, in the order they became live.
    void FindRootCanvases();

    Ref<Button> pressed_;
    std::vector<Canvas*> canvases_;  // kept to avoid allocating each frame
    SystemId system_ = 0;
};

}  // namespace engine
