#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/ShapeVertex.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Camera;
class Canvas;
class Font;
class GameObject;
class Scene;
class TextMesh;
class Transform;

/// The matrix that takes screen pixels (origin bottom-left, any z) to clip space: (0, 0) to (−1, −1) and
/// (width, height) to (1, 1), depth 0.
glm::mat4 ScreenPixelsToClip(glm::vec2 screenSize);

/// Builds the frame's UI and 3D labels as shape vertices, on the CPU.
///
/// Screen layer: every live root screen canvas of the scene, lower sort orders first and, among equals, in the
/// order they became live; inside a canvas parents before children and siblings in order, a nested canvas
/// bringing its own sort order. The same order decides which element takes a tap, so what is drawn on top is
/// what is tapped. World layer: world-space canvases, turned to face their camera, and text meshes, from far to
/// near so nearer ones blend over farther ones. Without a font no text is built.
class UiGeometry {
public:
    /// Appends the screen layer (positions in screen pixels) to `out`.
    void BuildScreenLayer(Scene& scene, const Font* font, std::vector<ShapeVertex>& out);
    /// Appends the world layer as seen by `camera` (world positions) to `out`.
    void BuildWorldLayer(Scene& scene, const Camera& camera, const Font* font, std::vector<ShapeVertex>& out);

private:
    struct Element {
        GameObject* object;
        glm::mat4 toWorld;
        int sortOrder;
    };
    struct Overlay {
        float distance;
        Canvas* canvas;      // a world canvas, or
        TextMesh* textMesh;  // a 3D label
    };
    void Collect(Transform& t, int sortOrder, const glm::mat4* relayout);
    void Emit(const Element& element, const Font* font, std::vector<ShapeVertex>& out);
    void EmitTextMesh(const TextMesh& label, const Camera& camera, const Font& font, std::vector<ShapeVertex>& out);
    void WarnUnknownIcon(const std::string& name);

    std::vector<Canvas*> canvases_;
    std::vector<Element> elements_;
    std::vector<Overlay> overlays_;
    TextLayout layout_;
    std::unordered_set<std::string> warnedIcons_;
};

}  // namespace engine
