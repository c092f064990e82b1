#include "engine/ui/UISystem.h"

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
    canvasesFor_ = laidOutFor_ = LayoutInputs{};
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

UISystem::LayoutInputs UISystem::CurrentInputs() const {
    return {scene().hierarchyVersion(), RectTransform::layoutVersion(), Screen::width(), Screen::height()};
}

void UISystem::RefreshRootCanvases() {
    const LayoutInputs now = CurrentInputs();
    if (now == canvasesFor_) return;
    canvasesFor_ = now;
    canvases_.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (&c->scene() == &scene() && c->isRootCanvas() && c->renderMode() == CanvasRenderMode::ScreenSpace)
            canvases_.push_back(c);
}

void UISystem::LayoutBelow(Transform& t) {
    // The walk starts at live canvases, whose ancestors are active: an object's own flag says the rest.
    if (!t.gameObject().activeSelf()) return;
    if (RectTransform* r = LiveComponent<RectTransform>(t.gameObject())) r->Layout();
    for (Transform* child : t.children()) LayoutBelow(*child);
}

void UISystem::LayoutAll() {
    RefreshRootCanvases();
    // Cheap, and keeps a canvas on the screen even when something moved it.
    for (Canvas* c : canvases_) c->FitToScreen();
    const LayoutInputs now = CurrentInputs();
    if (now == laidOutFor_) return;
    for (Canvas* c : canvases_) LayoutBelow(c->transform());
    laidOutFor_ = CurrentInputs();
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
