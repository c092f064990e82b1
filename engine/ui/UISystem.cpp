#include "engine/ui/UISystem.h"

#include <algorithm>
#include <functional>

#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

/// Room for the objects of a root canvas's tree from its first layout on, so that showing a few more elements
/// later (a hit label) does not allocate mid-battle.
constexpr std::size_t kShapeReserve = 256;

template <class T>
T* LiveComponent(const GameObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->isLive() ? c : nullptr;
}

/// Whether taps stop at this object: a raycast Image or Text, or a Button that has no Image of its own.
bool IsRaycastTarget(const GameObject& o) {
    if (const Image* image = o.GetComponent<Image>()) {
        if (image->isLive() && image->raycastTarget()) return true;
    } else if (LiveComponent<Button>(o)) {
        return true;
    }
    const Text* text = LiveComponent<Text>(o);
    return text && text->raycastTarget();
}

}  // namespace

void UISystem::OnEnable() {
    system_ = scene().AddSystem(FramePhase::Input, [this](float) { Tick(); });
    // Looked for afresh, and every root canvas found counts as new: laid out in full at the first pass.
    canvasSetFor_ = ~0ull;
    canvasesFor_ = CanvasInputs{};
    canvases_.clear();
}

void UISystem::OnDisable() {
    scene().RemoveSystem(system_);
    system_ = 0;
    if (Button* held = pressed_.get()) held->SetPressed(false);
    pressed_.Reset();
}

Button* UISystem::PressedButton() const {
    Button* held = pressed_.get();
    return held && held->pressed() ? held : nullptr;
}

void UISystem::FollowHeldButton() {
    Button* held = pressed_.get();
    if (!held) return;
    const bool live = held->isLive() && held->interactable();
    held->SetPressed(live && Pointer::held() && pressedRect_.Contains(Pointer::position()));
}

void UISystem::RefreshRootCanvases() {
    const CanvasInputs now{Canvas::setVersion(), scene().hierarchyVersion()};
    if (now == canvasesFor_) return;
    canvasesFor_ = now;
    if (now.canvasSet != canvasSetFor_) {
        canvasSetFor_ = now.canvasSet;
        screenCanvases_.clear();
        for (Canvas* c : Canvas::allCanvases())
            if (&c->scene() == &scene() && c->renderMode() == CanvasRenderMode::ScreenSpace)
                screenCanvases_.push_back(c);
    }
    // Which of them are roots changes with the hierarchy (a canvas moved under another or out of it).
    std::swap(previous_, canvases_);
    canvases_.clear();
    for (Canvas* c : screenCanvases_) {
        if (!c->isRootCanvas()) continue;
        // Only compared: an entry of the old list may be a canvas destroyed since.
        if (std::find(previous_.begin(), previous_.end(), c) == previous_.end()) c->layout_.dirty = true;
        canvases_.push_back(c);
    }
}

void UISystem::LayoutBelow(Transform& t, std::vector<const Transform*>& shape) {
    // The walk starts at live canvases, whose ancestors are active: an object's own flag says the rest.
    if (!t.gameObject().activeSelf()) return;
    shape.push_back(&t);
    if (RectTransform* r = LiveComponent<RectTransform>(t.gameObject())) r->Layout();
    for (Transform* child : t.children()) LayoutBelow(*child, shape);
    shape.push_back(nullptr);
}

bool UISystem::SameShape(const Transform& t, const std::vector<const Transform*>& shape, std::size_t& at) {
    if (!t.gameObject().activeSelf()) return true;  // not walked, not recorded
    if (at >= shape.size() || shape[at] != &t) return false;
    ++at;
    for (const Transform* child : t.children())
        if (!SameShape(*child, shape, at)) return false;
    if (at >= shape.size() || shape[at] != nullptr) return false;
    ++at;
    return true;
}

bool UISystem::NeedsLayout(Canvas& canvas) {
    Canvas::LayoutRecord& r = canvas.layout_;
    if (r.dirty || r.screenWidth != Screen::width() || r.screenHeight != Screen::height()) return true;
    const uint64_t hierarchy = scene().hierarchyVersion();
    if (r.hierarchyChecked == hierarchy) return false;
    // Something changed somewhere in the scene: lay out again only if the tree below this canvas is another one.
    r.hierarchyChecked = hierarchy;
    std::size_t at = 0;
    return !SameShape(canvas.transform(), r.shape, at) || at != r.shape.size();
}

void UISystem::Fit(Canvas& canvas) {
    Canvas::LayoutRecord& r = canvas.layout_;
    Transform& t = canvas.transform();
    const bool sameScreen = r.fittedWidth == Screen::width() && r.fittedHeight == Screen::height();
    if (!r.dirty && sameScreen && t.worldVersion() == r.fittedWorldVersion) return;
    canvas.FitToScreen();
    t.localToWorldMatrix();  // up to date now, so that the next move of the canvas or its parents counts
    r.fittedWorldVersion = t.worldVersion();
    r.fittedWidth = Screen::width();
    r.fittedHeight = Screen::height();
}

void UISystem::LayoutAll() {
    RefreshRootCanvases();
    // Keeps a canvas on the screen even when something moved it.
    for (Canvas* c : canvases_) Fit(*c);
    for (Canvas* c : canvases_) {
        if (!NeedsLayout(*c)) continue;
        Canvas::LayoutRecord& r = c->layout_;
        r.dirty = false;
        r.screenWidth = Screen::width();
        r.screenHeight = Screen::height();
        r.hierarchyChecked = scene().hierarchyVersion();
        if (r.shape.capacity() == 0) r.shape.reserve(kShapeReserve);
        r.shape.clear();
        LayoutBelow(c->transform(), r.shape);
        ++layoutPasses_;
    }
}

void UISystem::CollectHits(Transform& t, glm::vec2 p, int sortOrder, int& drawIndex, Hit& best) {
    const GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;  // the walk starts at live canvases, so the ancestors are active
    if (const Canvas* nested = LiveComponent<Canvas>(o)) sortOrder = nested->sortOrder();
    const int index = drawIndex++;
    if (IsRaycastTarget(o)) {
        RectTransform* r = LiveComponent<RectTransform>(o);
        const bool onTop = sortOrder > best.sortOrder || (sortOrder == best.sortOrder && index > best.drawIndex);
        if (r && (!best.object || onTop) && r->ScreenRect().Contains(p)) best = {&o, sortOrder, index};
    }
    for (Transform* child : t.children()) CollectHits(*child, p, sortOrder, drawIndex, best);
}

UISystem::Hit UISystem::HitAt(glm::vec2 screenPoint) {
    RefreshRootCanvases();
    Hit best;
    int drawIndex = 0;
    for (Canvas* c : canvases_) CollectHits(c->transform(), screenPoint, c->sortOrder(), drawIndex, best);
    return best;
}

Button* UISystem::ButtonAt(glm::vec2 screenPoint) {
    const Hit hit = HitAt(screenPoint);
    if (!hit.object) return nullptr;
    // Like a label on a button, an image inside a button passes its tap up to the button.
    for (const Transform* t = &hit.object->transform(); t; t = t->parent())
        if (Button* b = LiveComponent<Button>(t->gameObject())) return b;
    return nullptr;
}

bool UISystem::IsOverUI(glm::vec2 screenPoint) { return HitAt(screenPoint).object != nullptr; }

bool UISystem::IsPointerOverUI() { return IsOverUI(Pointer::position()); }

void UISystem::Tick() {
    LayoutAll();
    if (Pointer::down()) {
        if (Button* before = pressed_.get()) before->SetPressed(false);
        Button* b = ButtonAt(Pointer::position());
        pressed_ = b && b->interactable() ? b : nullptr;
        RectTransform* rect = b ? LiveComponent<RectTransform>(b->gameObject()) : nullptr;
        pressedRect_ = rect ? rect->ScreenRect() : Rect{};
    }
    // Released before the tap is judged: the rest size is the one the release is tested against.
    FollowHeldButton();
    if (!Pointer::up()) return;
    Button* pressed = pressed_.get();
    pressed_.Reset();
    if (!pressed || !pressed->isLive() || !pressed->interactable()) return;
    if (ButtonAt(Pointer::position()) != pressed) return;
    // A copy, so a handler that destroys its own button does not run on from freed memory.
    const std::function<void()> handler = pressed->onClick;
    if (onTap) onTap(*pressed);
    if (handler) handler();
}

}  // namespace engine
