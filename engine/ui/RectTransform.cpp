/*
 * Turns anchors, pivot and parent size into a shift of the object's local position. The part that
 * comes from the anchors is remembered in appliedOffset_, so a layout adds only the difference and
 * keeps whatever else moved the Transform. Sizes are not cached: each query climbs the parents
 * until a root canvas, or the screen when there is none, gives a frame. The corner and screen
 * queries lay out the chain above first, so they need not wait for the canvas's next pass.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

// This object shifts at once with its anchored position kept; children whose frame changed wait
// for the canvas's next layout.
void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    anchorMin_ = anchor;
    MarkCanvasDirty();
    Layout();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    anchorMax_ = anchor;
    MarkCanvasDirty();
    Layout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkCanvasDirty();
    Layout();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    pivot_ = pivot;
    MarkCanvasDirty();
    Layout();
}

// No Layout() here: the object's own offset depends on its anchors, pivot and parent, not on its
// size.
void RectTransform::SetSizeDelta(glm::vec2 size) {
    if (size == sizeDelta_) return;
    sizeDelta_ = size;
    MarkCanvasDirty();  // the children's frame changed
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()) - appliedOffset_; }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // Refreshed together with the position, or the next Layout() would add the stale difference on
    // top.
    appliedOffset_ = AnchorOffset();
    const float z = transform().localPosition().z;
    transform().SetLocalPosition(glm::vec3(position + appliedOffset_, z));
}

RectTransform::Frame RectTransform::ParentFrame() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // Tested before the RectTransform, so a root canvas that has both gives its own size,
        // centred; a nested canvas counts only through its RectTransform.
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->isRootCanvas()) return {c->size(), {0.5f, 0.5f}};
        if (const RectTransform* r = o.GetComponent<RectTransform>()) return {r->size(), r->pivot()};
    }
    // Outside any canvas the world is taken as screen pixels with the origin at the bottom-left corner.
    return {{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {0.0f, 0.0f}};
}

// Anchors 0 and 1 in a 1080 wide parent with a sizeDelta of -40 give 1040.
glm::vec2 RectTransform::size() const {
    return (anchorMax_ - anchorMin_) * ParentFrame().size + sizeDelta_;
}

glm::vec2 RectTransform::AnchorOffset() const {
    const Frame parent = ParentFrame();
    // Stretched anchors are blended by the pivot. Both anchors at 1 in a 1080 wide parent with
    // pivot 0.5 give (1 - 0.5) * 1080 = 540.
    const glm::vec2 anchorPoint = glm::mix(anchorMin_, anchorMax_, pivot_);
    return (anchorPoint - parent.pivot) * parent.size;
}

Rect RectTransform::localRect() const {
    const glm::vec2 s = size();
    const glm::vec2 min = -pivot_ * s;
    return {min.x, min.y, s.x, s.y};
}

void RectTransform::Layout() {
    const glm::vec2 offset = AnchorOffset();
    if (offset == appliedOffset_) return;
    const glm::vec3 local = transform().localPosition();
    // When the offset grows from 540 to 600, a position of 500 becomes 560 and the anchored
    // position stays -40.
    transform().SetLocalPosition(local + glm::vec3(offset - appliedOffset_, 0.0f));
    appliedOffset_ = offset;
}

void RectTransform::LayoutChain() {
    // Each layout depends only on sizes, never on a parent's position, so the order up the chain is free.
    Layout();
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        if (RectTransform* r = above.GetComponent<RectTransform>()) r->Layout();
        if (Canvas* c = above.GetComponent<Canvas>()) c->FitToScreen();
    }
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() {
    LayoutChain();
    const Rect r = localRect();
    const glm::mat4& toWorld = transform().localToWorldMatrix();
    const glm::vec2 lo = r.min();
    const glm::vec2 hi = r.max();
    return {glm::vec3(toWorld * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(toWorld * glm::vec4(hi.x, lo.y, 0, 1)),
            glm::vec3(toWorld * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(toWorld * glm::vec4(lo.x, hi.y, 0, 1))};
}

Rect RectTransform::ScreenRect() {
    const std::array<glm::vec3, 4> corners = WorldCorners();
    const Canvas* c = canvas();
    const Camera* camera = nullptr;
    if (c && c->rootCanvas().renderMode() == CanvasRenderMode::WorldSpace) {
        camera = c->rootCanvas().ViewingCamera();
        if (!camera) return {};
    }
    // Inverted extremes, so the first corner sets both bounds; a rotated element gets its
    // enclosing box.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p = camera ? glm::vec2(camera->WorldToScreenPoint(corner)) : glm::vec2(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* RectTransform::canvas() const { return FindCanvasAbove(gameObject()); }

void RectTransform::MarkCanvasDirty() {
    if (Canvas* c = canvas()) c->MarkLayoutDirty();
}

}  // namespace engine
