#include "engine/render/UiGeometry.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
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

/// Horizontal and vertical placement of a text in its rectangle: 0 left or bottom, 1 right or top.
glm::vec2 AlignmentFractions(TextAlignment a) {
    const int i = static_cast<int>(a);
    return {0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3)};
}

/// A world canvas's matrix with its rotation replaced by the camera's, so it faces the screen squarely.
glm::mat4 FacingCamera(const Transform& t, const Camera& camera) {
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), t.position());
    return place * glm::mat4_cast(camera.transform().rotation()) * glm::scale(glm::mat4(1.0f), t.lossyScale());
}

/// A screen image that covers the whole game column is a backdrop (a panel's dimming): in a window wider than
/// the column it reaches over the scenery at the sides too, else the dimmed column would stand out as a box.
/// Returns the element's matrix, stretched from the column to the whole drawable for such a backdrop.
glm::mat4 BackdropOverWholeDrawable(const glm::mat4& toScreen, const Rect& rect) {
    const glm::vec2 column(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const glm::vec2 drawable(static_cast<float>(Screen::drawableWidth()), static_cast<float>(Screen::drawableHeight()));
    if (column == drawable || column.x <= 0.0f || column.y <= 0.0f) return toScreen;
    const glm::vec2 a(toScreen * glm::vec4(rect.x, rect.y, 0.0f, 1.0f));
    const glm::vec2 b(toScreen * glm::vec4(rect.x + rect.width, rect.y + rect.height, 0.0f, 1.0f));
    if (glm::any(glm::greaterThan(glm::min(a, b), glm::vec2(0.5f))) ||
        glm::any(glm::lessThan(glm::max(a, b), column - 0.5f)))
        return toScreen;
    const glm::vec2 origin(static_cast<float>(Screen::x()), static_cast<float>(Screen::y()));
    return glm::translate(glm::mat4(1.0f), glm::vec3(-origin, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(drawable / column, 1.0f)) * toScreen;
}

}  // namespace

glm::mat4 ScreenPixelsToClip(glm::vec2 screenSize) {
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    glm::mat4 m(0.0f);
    m[0][0] = 2.0f / size.x;
    m[1][1] = 2.0f / size.y;
    m[3][0] = -1.0f;
    m[3][1] = -1.0f;
    m[3][3] = 1.0f;
    return m;
}

void UiGeometry::Collect(Transform& t, int sortOrder, const glm::mat4* relayout) {
    GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;  // the walk starts at live canvases, so the ancestors are active
    if (const Canvas* nested = LiveComponent<Canvas>(o); nested && !nested->isRootCanvas())
        sortOrder = nested->sortOrder();
    if (RectTransform* rect = LiveComponent<RectTransform>(o)) {
        rect->Layout();
        if (LiveComponent<Image>(o) || LiveComponent<Text>(o)) {
            const glm::mat4& own = t.localToWorldMatrix();
            elements_.push_back({&o, relayout ? *relayout * own : own, sortOrder});
        }
    }
    for (Transform* child : t.children()) Collect(*child, sortOrder, relayout);
}

void UiGeometry::WarnUnknownIcon(const std::string& name) {
    if (warnedIcons_.insert(name).second) Log::Warn("no icon is called \"{}\"; a circle stands in for it", name);
}

void UiGeometry::Emit(const Element& element, const Font* font, std::vector<ShapeVertex>& out) {
    ShapeBuilder shapes(out);
    const GameObject& o = *element.object;
    const Rect rect = o.GetComponent<RectTransform>()->localRect();
    if (const Image* image = LiveComponent<Image>(o); image && image->color().a > 0.0f) {
        const ShapeFill fill{image->fillAmount(), image->fillMethod(), rect};
        if (fill.amount > 0.0f) {
            switch (image->shape()) {
                case ImageShape::RoundedRect:
                    shapes.AddRoundedRect(element.toWorld, rect, image->cornerRadius(), image->color(), fill);
                    break;
                case ImageShape::Circle: shapes.AddCircle(element.toWorld, rect, image->color(), fill); break;
                case ImageShape::Icon:
                    if (!shapes.AddIcon(element.toWorld, rect, image->iconName(), image->color(), fill)) {
                        WarnUnknownIcon(image->iconName());
                        shapes.AddCircle(element.toWorld, rect, image->color(), fill);
                    }
                    break;
            }
        }
    }
    if (const Text* text = LiveComponent<Text>(o); text && font && !text->text().empty() && text->color().a > 0.0f) {
        const glm::vec2 align = AlignmentFractions(text->alignment());
        const float scale = text->fontSize() / (font->ascent() - font->descent());
        const TextBlock& block = layout_.Layout(*font, text->text(), scale, rect.width, align.x);
        // Lines are aligned inside the block; the block is placed in the rectangle.
        const glm::vec2 offset(rect.x + (rect.width - block.width) * align.x,
                               rect.y + block.height + (rect.height - block.height) * align.y);
        shapes.AddText(element.toWorld, block, offset, text->color());
    }
}

void UiGeometry::BuildScreenLayer(Scene& scene, const Font* font, std::vector<ShapeVertex>& out) {
    canvases_.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (&c->scene() == &scene && c->isRootCanvas() && c->renderMode() == CanvasRenderMode::ScreenSpace)
            canvases_.push_back(c);
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    elements_.clear();
    for (Canvas* c : canvases_) {
        c->FitToScreen();
        Collect(c->transform(), c->sortOrder(), nullptr);
    }
    std::stable_sort(elements_.begin(), elements_.end(),
                     [](const Element& a, const Element& b) { return a.sortOrder < b.sortOrder; });
    for (Element& e : elements_) {
        if (!LiveComponent<Text>(*e.object))
            e.toWorld = BackdropOverWholeDrawable(e.toWorld, e.object->GetComponent<RectTransform>()->localRect());
        Emit(e, font, out);
    }
}

void UiGeometry::EmitTextMesh(const TextMesh& label, const Camera& camera, const Font& font,
                              std::vector<ShapeVertex>& out) {
    const Transform& t = label.transform();
    glm::mat4 toWorld = label.faceCamera ? FacingCamera(t, camera) : t.localToWorldMatrix();
    // Never mirrored or upside down: a label seen from behind (a label turned toward the camera shows the camera
    // its back) or from above its head is drawn turned half round, so it reads left to right, upright. Each turn
    // flips two axes, which keeps the frame's handedness.
    if (glm::dot(glm::vec3(toWorld[0]), camera.transform().right()) < 0.0f) {
        toWorld[0] = -toWorld[0];
        toWorld[2] = -toWorld[2];
    }
    if (glm::dot(glm::vec3(toWorld[1]), camera.transform().up()) < 0.0f) {
        toWorld[1] = -toWorld[1];
        toWorld[2] = -toWorld[2];
    }
    const float scale = label.characterSize / font.capHeight();
    const TextBlock& block = layout_.Layout(font, label.text, scale, 0.0f, label.anchorX);
    // The middle of the capital letters of the first line sits on the object's origin.
    const glm::vec2 offset(-block.width * label.anchorX, block.ascent - font.capHeight() * scale * 0.5f);
    ShapeBuilder(out).AddText(toWorld, block, offset, label.color());
}

void UiGeometry::BuildWorldLayer(Scene& scene, const Camera& camera, const Font* font,
                                 std::vector<ShapeVertex>& out) {
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    overlays_.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (&c->scene() == &scene && c->isRootCanvas() && c->renderMode() == CanvasRenderMode::WorldSpace)
            overlays_.push_back({glm::dot(c->transform().position() - eye, forward), c, nullptr});
    if (font)
        for (TextMesh* label : TextMesh::allTextMeshes())
            if (&label->scene() == &scene && label->isLive() && !label->text.empty() && label->color().a > 0.0f)
                overlays_.push_back({glm::dot(label->transform().position() - eye, forward), nullptr, label});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.distance > b.distance; });

    for (const Overlay& overlay : overlays_) {
        if (overlay.distance <= 0.0f) continue;  // behind the camera
        if (overlay.textMesh) {
            EmitTextMesh(*overlay.textMesh, camera, *font, out);
            continue;
        }
        Canvas& canvas = *overlay.canvas;
        const Camera* viewer = canvas.ViewingCamera() ? canvas.ViewingCamera() : &camera;
        const Transform& t = canvas.transform();
        // Elements keep their place on the canvas; only the canvas as a whole turns to its camera.
        const glm::mat4 relayout = FacingCamera(t, *viewer) * t.worldToLocalMatrix();
        elements_.clear();
        Collect(canvas.transform(), canvas.sortOrder(), &relayout);
        std::stable_sort(elements_.begin(), elements_.end(),
                         [](const Element& a, const Element& b) { return a.sortOrder < b.sortOrder; });
        for (const Element& e : elements_) Emit(e, font, out);
    }
}

}  // namespace engine
