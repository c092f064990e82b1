#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class VirtualCamera;
}
class PlacementManager;

/// Frames the army's field for the setup camera on every screen shape: each frame it moves the camera, looking
/// along its fixed `viewDirection`, so that every placed trampoline and the archer standing on it show in the free
/// part of the screen (inside the shown FramingArea marked usable, else the whole screen, and outside every shown
/// cover: the shop, the start button, the top bar). A small army is shown from `minDistance`, from further back
/// only as far as a bigger one needs; across the screen the field is centred, and it stands as low as the free part
/// allows, just above the shop, with the enemy's side in view above it.
///
/// It works through the camera's offsets and keeps its follow and look-at targets, which the placement sets.
/// Without a follow target (before anything is placed) it moves the camera's own object. Idle while the camera is
/// not live. Sits on the camera's own object; runs after the frame's updates, before the camera brain places the
/// engine camera.
class SetupCameraFraming : public engine::Component {
public:
    /// The camera it moves (world follow space).
    engine::VirtualCamera* camera = nullptr;
    /// Whose trampolines it frames, in the grid frame of its `playersParent`.
    const PlacementManager* placement = nullptr;
    /// The direction the camera looks along, world space.
    glm::vec3 viewDirection{1.0f, -1.0f, 0.0f};
    /// Nearest distance from the camera to the field's middle along the view, metres.
    float minDistance = 20.0f;

    /// Half the width of a trampoline and the archer on it, metres: the field reaches this far beyond the slots.
    static constexpr float SLOT_HALF_EXTENT = 1.6f;
    /// Height of an archer's health bar above its trampoline, metres: the top of what must show.
    static constexpr float ARCHER_TOP = 2.9f;
    /// Gap kept between the field and the screen's edges and covers, as a fraction of the screen's shorter side.
    static constexpr float COVER_GAP = 0.02f;

    /// Frames the field for this frame's screen and trampolines, while the camera is live.
    void LateUpdate() override;

private:
    /// What a framing is worked out from: the screen (pixels), the corners of the box the field takes (the
    /// trampolines and the archers on them, world space), and the usable area followed by the shown covers (pixels,
    /// origin bottom-left).
    struct Inputs {
        glm::vec2 screen{0.0f};
        std::vector<glm::vec3> corners;
        std::vector<engine::Rect> areas;
        bool operator==(const Inputs& other) const;
    };
    /// Fills `into` with this frame's inputs, reusing its storage.
    void Gather(Inputs& into) const;
    /// Where the camera stands to frame the field for these inputs; empty when even the whole screen cannot hold it.
    std::optional<glm::vec3> Frame(const Inputs& inputs) const;
    /// Moves the camera to `position_`, looking along the view direction.
    void Apply();

    Inputs current_;
    Inputs framedFrom_;  // the inputs of the framing in use; it is worked out again only when they change
    glm::vec3 position_{0.0f};
    bool framed_ = false;
};
