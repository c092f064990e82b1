#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class Canvas;

/// Turns the raw pointer into button taps and keeps the UI laid out; one per scene, on any always-active object.
///
/// The UI is laid out again only when something it depends on changed: the screen size, the scene's hierarchy
/// (Scene::hierarchyVersion) or a rectangle or canvas setting (RectTransform::layoutVersion). An idle UI costs
/// nothing per frame beyond keeping the root canvases fitted to the screen.
///
/// It runs in the input phase, after the pointer has been fed for the frame (feed it before Scene::Step, or from
/// an input system registered before this one). A press and a release over the same live, interactable button
/// is a tap and calls its handler once; a press on one button and a release on another calls neither. The topmost
/// raycast target under the pointer decides: on screen-space canvases only, a higher canvas sort order on top,
/// then later objects in the hierarchy (later siblings, children over parents) on top. Objects that are not active
/// in the hierarchy, and disabled components, are never hit.
///
/// The pressed button looks pressed (Button::SetPressed) while the pointer is held inside the rectangle it had when
/// it was pressed, and rests again when the finger leaves it or lifts; coming back inside presses it again.
class UISystem : public Component {
public:
    /// The button taking taps at a screen pixel (origin bottom-left), or nullptr when the topmost raycast target
    /// there belongs to no live button. A button that is not interactable is returned too.
    Button* ButtonAt(glm::vec2 screenPoint);
    /// The button that looks pressed now (held down with the finger on it), or nullptr.
    Button* PressedButton() const;
    /// True when a raycast target of a screen canvas is under the pixel.
    bool IsOverUI(glm::vec2 screenPoint);
    /// True when a raycast target of a screen canvas is under the pointer.
    bool IsPointerOverUI();

    /// Called on every tap of a button, just before the button's own handler: the place for a click sound.
    std::function<void(Button&)> onTap;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Hit {
        const GameObject* object = nullptr;
        int sortOrder = 0;
        int drawIndex = -1;
    };
    /// What the layout was made from: when any of it changes, the UI is laid out again.
    struct LayoutInputs {
        uint64_t hierarchy = ~0ull;
        uint64_t rectangles = ~0ull;
        int screenWidth = -1;
        int screenHeight = -1;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs CurrentInputs() const;

    /// One input-phase step: lay the UI out, then follow the pointer's press and release.
    void Tick();
    /// Fits the screen canvases and, when an input changed since the last time, lays out every live
    /// RectTransform below them.
    void LayoutAll();
    /// Lays out an active object's RectTransform and those below it (objects not active are skipped).
    void LayoutBelow(Transform& t);
    /// The topmost raycast target under a screen pixel.
    Hit HitAt(glm::vec2 screenPoint);
    void CollectHits(Transform& t, glm::vec2 p, int sortOrder, int& drawIndex, Hit& best);
    /// Brings the list of this scene's live root screen canvases (in the order they became live) up to date:
    /// looked for again only after a change in the hierarchy or a canvas setting.
    void RefreshRootCanvases();

    /// Presses or releases the look of the held button as the pointer stays on it or leaves it.
    void FollowHeldButton();

    Ref<Button> pressed_;
    Rect pressedRect_;  // the held button's screen rectangle at the press, before its pressed look
    std::vector<Canvas*> canvases_;  // the root screen canvases, as of canvasesFor_
    LayoutInputs canvasesFor_;
    LayoutInputs laidOutFor_;
    SystemId system_ = 0;
};

}  // namespace engine
