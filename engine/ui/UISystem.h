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
/// A root screen canvas is laid out again only when something below it changed: its dirty mark (set by every
/// change of an anchor, pivot or size, an element enabled or disabled, a canvas setting: Canvas::MarkLayoutDirty),
/// the screen size, or, after a change in the scene's hierarchy (Scene::hierarchyVersion), the shape of the
/// active tree below it (an object moved in, out or within). Changes elsewhere in the scene, arrows or ragdolls
/// coming and going, cost a look at the screen canvases' trees at most; an idle UI costs nothing per frame.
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

    /// Root canvas layouts made so far (each canvas counts once per pass that laid it out).
    uint64_t layoutPasses() const { return layoutPasses_; }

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
    /// What the lists of canvases were made from: when any of it changes, they are looked for again.
    struct CanvasInputs {
        uint64_t canvasSet = ~0ull;  // Canvas::setVersion
        uint64_t hierarchy = ~0ull;  // the scene's hierarchy version
        bool operator==(const CanvasInputs&) const = default;
    };

    /// One input-phase step: lay the UI out, then follow the pointer's press and release.
    void Tick();
    /// Fits the root screen canvases to the screen and lays out those whose elements may have moved.
    void LayoutAll();
    /// True when a root canvas must be laid out: marked dirty, a new screen size, or another tree below it.
    bool NeedsLayout(Canvas& canvas);
    /// Fits a root canvas to the screen unless neither the screen nor the canvas's transform changed since.
    void Fit(Canvas& canvas);
    /// Lays out an active object's RectTransform and those below it (objects not active are skipped), and
    /// records the objects walked in `shape`.
    void LayoutBelow(Transform& t, std::vector<const Transform*>& shape);
    /// True when the active tree below `t` is, object for object, the one recorded in `shape` from `at` on.
    static bool SameShape(const Transform& t, const std::vector<const Transform*>& shape, std::size_t& at);
    /// The topmost raycast target under a screen pixel.
    Hit HitAt(glm::vec2 screenPoint);
    void CollectHits(Transform& t, glm::vec2 p, int sortOrder, int& drawIndex, Hit& best);
    /// Brings the list of this scene's live root screen canvases (in the order they became live) up to date:
    /// looked for again only after a change in the hierarchy or in the set of canvases. A canvas that became a
    /// root is laid out in full.
    void RefreshRootCanvases();

    /// Presses or releases the look of the held button as the pointer stays on it or leaves it.
    void FollowHeldButton();

    Ref<Button> pressed_;
    Rect pressedRect_;  // the held button's screen rectangle at the press, before its pressed look
    std::vector<Canvas*> screenCanvases_;  // this scene's live screen canvases, nested or not, as of canvasSetFor_
    std::vector<Canvas*> canvases_;        // the root ones among them, as of canvasesFor_
    std::vector<Canvas*> previous_;        // the root ones before the last refresh (kept for its capacity)
    uint64_t canvasSetFor_ = ~0ull;
    CanvasInputs canvasesFor_;
    uint64_t layoutPasses_ = 0;
    SystemId system_ = 0;
};

}  // namespace engine
