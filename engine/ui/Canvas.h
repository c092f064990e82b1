#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

/// Where a canvas lives.
enum class CanvasRenderMode {
    ScreenSpace,  ///< drawn over the whole screen, scaled from the reference resolution
    WorldSpace,   ///< a flat panel in the world (health bars), seen through its world camera
};

/// The root of a UI hierarchy: its RectTransform children are laid out in canvas units.
///
/// A screen-space canvas is scaled from a 1080 × 1920 reference like a phone UI: the scale factor blends the
/// width ratio and the height ratio geometrically, `matchWidthOrHeight` 0 using the width only, 1 the height only,
/// 0.5 (the default) halfway, so a 540 × 960 screen gets 0.5 and a taller phone keeps most of the layout's size.
/// The canvas then spans (screen size / scale factor) canvas units, and its Transform is placed at the screen's
/// centre with the scale factor as its scale: the world position of every element below it is its screen
/// position in pixels (z = 0), which is what tweens of UI positions move. A screen canvas's own position and scale
/// are therefore managed here; put it at the top of the hierarchy or under unscaled parents.
///
/// A world-space canvas spans `worldSize()` canvas units centred on its Transform, which maps canvas units to
/// world units (give it a small scale, say 0.01). Nested canvases take the layout of their parent and only bring
/// their own sort order.
class Canvas : public Component {
public:
    /// The layout size that screen canvases are designed for, in canvas units.
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    /// Screen or world space. Usually screen space.
    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    /// Canvases with a higher sort order are drawn, and take taps, on top; among equals the one that became
    /// live last. Usually 0.
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    /// 0 scales with the screen's width, 1 with its height; values in between blend the two. Usually 0.5.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    /// Screen pixels per canvas unit (screen space), 1 for a world-space canvas.
    float scaleFactor() const;
    /// The canvas's extent in canvas units.
    glm::vec2 size() const;
    /// Extent of a world-space canvas in canvas units.
    glm::vec2 worldSize() const { return worldSize_; }
    void SetWorldSize(glm::vec2 size);

    /// The camera that renders a world-space canvas (and projects it to the screen); may be nullptr.
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    /// The world camera, or Camera::main() when none is set.
    Camera* ViewingCamera() const;

    /// True when no ancestor has a canvas: this one sets the layout of everything below it.
    bool isRootCanvas() const;
    /// The canvas at the top of this canvas's chain (itself when it is a root).
    const Canvas& rootCanvas() const;

    /// Places a root screen canvas over the current screen (position and scale); no-op otherwise.
    void FitToScreen();

    /// Asks for the elements of this canvas (of its root canvas, for a nested one) to be laid out again at the
    /// UISystem's next pass. Every change that can move a rectangle calls it: an anchor, pivot or size of an
    /// element in it, an element enabled or disabled, a canvas setting.
    void MarkLayoutDirty();
    /// True while a layout asked for by MarkLayoutDirty has not been made yet (on a root canvas).
    bool layoutDirty() const { return layout_.dirty; }

    /// Live canvases of every scene, in the order they became live.
    static const std::vector<Canvas*>& allCanvases() { return live_; }
    /// Grows whenever a canvas becomes live, stops being live or changes its render mode: the list of screen
    /// canvases may have changed.
    static uint64_t setVersion() { return setVersion_; }

    void Awake() override { FitToScreen(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    /// What the UISystem's last layout of this root canvas was made for; a layout is due when any of it is out of
    /// date. Kept here so that a change anywhere below the canvas can reach it.
    struct LayoutRecord {
        bool dirty = true;                    // set by MarkLayoutDirty, cleared by the layout
        int screenWidth = -1;                 // the screen the elements were laid out for
        int screenHeight = -1;
        uint64_t hierarchyChecked = ~0ull;    // the scene's hierarchy version the shape below was last compared at
        std::vector<const Transform*> shape;  // the active objects below, in walk order, nullptr closing children
        uint32_t fittedWorldVersion = 0;      // the canvas transform's world version right after its last fit
        int fittedWidth = -1;                 // the screen it was last fitted to
        int fittedHeight = -1;
    };

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpace;
    int sortOrder_ = 0;
    float match_ = 0.5f;
    glm::vec2 worldSize_{100.0f, 100.0f};
    Ref<Camera> worldCamera_;
    LayoutRecord layout_;

    static inline std::vector<Canvas*> live_;
    static inline uint64_t setVersion_ = 0;
};

/// The nearest canvas at or above an object, or nullptr.
Canvas* FindCanvasAbove(const GameObject& object);

}  // namespace engine
