#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

/// The layout of a UI object inside its parent's rectangle, in canvas units (reference pixels).
///
/// The anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right): equal anchors pin the
/// object to one point, different anchors stretch it with the parent. `sizeDelta` is the size beyond the anchors'
/// span (the plain size for pinned objects); `pivot` is the point of the object, as a fraction of its own size,
/// that `anchoredPosition` places relative to the anchors' point.
///
/// The layout is carried by the object's Transform: its local position is the anchored position plus where the
/// anchors' point lies in the parent, so moving the Transform (a tween, say) moves the anchored position, and a
/// resized parent keeps the anchored position by shifting the Transform. The parent rectangle is the nearest
/// ancestor with a RectTransform or a root Canvas; plain objects in between (groups) pass their parent's through.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    /// Sets both anchors at once.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    /// Fraction of its own size (0,0 bottom-left) that the anchored position places. Usually (0.5, 0.5).
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    /// Pivot relative to the anchors' point, canvas units.
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    /// Size beyond the anchors' span, canvas units.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size);

    /// Current size in canvas units: the anchors' share of the parent rectangle plus sizeDelta.
    glm::vec2 size() const;
    /// The rectangle in this object's own space (origin at the pivot), canvas units.
    Rect localRect() const;
    /// The four corners in world space, counter-clockwise from bottom-left. For an element of a screen canvas
    /// the world is screen pixels (z = 0).
    std::array<glm::vec3, 4> WorldCorners();
    /// The rectangle on the screen in pixels, origin bottom-left like the pointer (the bounds of the corners;
    /// elements of a world canvas are projected through its camera, and are empty without one).
    Rect ScreenRect();
    /// The nearest canvas at or above this object, or nullptr.
    Canvas* canvas() const;

    /// Brings the Transform's local position up to date with the anchors and the parent's current size.
    /// Done by the anchor and pivot setters, and by the UISystem when something in its canvas changed.
    void Layout();

    void Awake() override { Layout(); }
    /// Enabling or disabling an element (or its object) asks its canvas for a layout: it may have missed one.
    void OnEnable() override { MarkCanvasDirty(); }
    void OnDisable() override { MarkCanvasDirty(); }

private:
    /// Size and pivot of the rectangle this object is laid out in.
    struct Frame {
        glm::vec2 size;
        glm::vec2 pivot;
    };
    Frame ParentFrame() const;
    /// Where the anchors' point lies in the parent's local space for the parent's current frame.
    glm::vec2 AnchorOffset() const;
    /// Lays out this object and every RectTransform and root canvas above it.
    void LayoutChain();
    /// Tells the canvas above (if any) that a rectangle in it changed: anchors, pivot or size can move others.
    void MarkCanvasDirty();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 appliedOffset_{0.0f};  // the anchor offset the Transform's local position currently includes
};

}  // namespace engine
