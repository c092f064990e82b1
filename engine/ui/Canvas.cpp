#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode_ = mode;
    ++setVersion_;
    MarkLayoutDirty();
    FitToScreen();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    MarkLayoutDirty();
    FitToScreen();
}

void Canvas::SetWorldSize(glm::vec2 size) {
    worldSize_ = size;
    MarkLayoutDirty();
}

void Canvas::MarkLayoutDirty() {
    // Only the root canvas is laid out as a whole; a nested one takes its parent's layout.
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    root->layout_.dirty = true;
}

float Canvas::scaleFactor() const {
    if (renderMode_ == CanvasRenderMode::WorldSpace) return 1.0f;
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    // Blending in log space keeps the scale symmetric: a screen twice as wide and half as tall scales by 1.
    const float logWidth = std::log2(w / kReferenceResolution.x);
    const float logHeight = std::log2(h / kReferenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

glm::vec2 Canvas::size() const {
    if (renderMode_ == CanvasRenderMode::WorldSpace) return worldSize_;
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return screen / scaleFactor();
}

Camera* Canvas::ViewingCamera() const {
    if (Camera* camera = worldCamera_.get()) return camera;
    return Camera::main();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::FitToScreen() {
    if (renderMode_ != CanvasRenderMode::ScreenSpace || !isRootCanvas()) return;
    Transform& t = transform();
    const glm::vec3 center(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f,
                           0.0f);
    const float scale = scaleFactor();
    const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
    const glm::vec3 localScale = glm::vec3(scale) / parentScale;
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    // Only write on a change, so an idle UI does not dirty every world matrix below it each frame.
    if (t.position() != center || t.rotation() != upright) t.SetPositionAndRotation(center, upright);
    if (t.localScale() != localScale) t.SetLocalScale(localScale);
}

void Canvas::OnEnable() {
    live_.push_back(this);
    ++setVersion_;
    // Whatever happened below while it was not live, and a canvas added under another, changes the layout.
    layout_.dirty = true;
    MarkLayoutDirty();
    FitToScreen();
}

void Canvas::OnDisable() {
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    ++setVersion_;
}

Canvas* FindCanvasAbove(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
