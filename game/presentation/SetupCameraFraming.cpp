#include "game/presentation/SetupCameraFraming.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/FieldFraming.h"
#include "game/presentation/FramingArea.h"
#include "game/presentation/VirtualCameraManager.h"
#include "game/setup/PlacementManager.h"

namespace {

glm::quat ViewRotation(glm::vec3 direction) {
    return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
}

bool SameRects(const std::vector<engine::Rect>& a, const std::vector<engine::Rect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const engine::Rect& p, const engine::Rect& q) {
        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
    });
}

/// The rectangle moved in by `by` on every side (out for a negative `by`).
engine::Rect Shrunk(const engine::Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

}  // namespace

bool SetupCameraFraming::Inputs::operator==(const Inputs& other) const {
    return screen == other.screen && corners == other.corners && SameRects(areas, other.areas);
}

void SetupCameraFraming::Gather(Inputs& into) const {
    into.screen = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    into.corners.clear();
    into.areas.clear();
    const engine::Transform* grid = placement->playersParent;
    if (!grid) return;
    // The field in the grid's own frame: every placed slot, mirrored across the grid's axis so that the framing
    // stays centred on the platform while one side of the grid is still empty. Nothing placed yet frames the
    // first slot's place.
    glm::vec2 lo(0.0f), hi(0.0f);  // (x, z) bounds of the slots' centres
    for (const engine::Transform* trampoline : placement->TrampolineTransforms()) {
        const glm::vec3 p = trampoline->localPosition();
        lo = glm::min(lo, glm::vec2(p.x, -std::abs(p.z)));
        hi = glm::max(hi, glm::vec2(p.x, std::abs(p.z)));
    }
    lo -= SLOT_HALF_EXTENT;
    hi += SLOT_HALF_EXTENT;
    for (float x : {lo.x, hi.x})
        for (float y : {0.0f, ARCHER_TOP})
            for (float z : {lo.y, hi.y}) into.corners.push_back(grid->TransformPoint(glm::vec3(x, y, z)));

    // The usable area first (the whole screen without one), then the covers.
    into.areas.push_back({0.0f, 0.0f, into.screen.x, into.screen.y});
    bool usableFound = false;
    for (FramingArea* area : FramingArea::allShown()) {
        engine::RectTransform* rect = &area->scene() == &scene() ? area->rect() : nullptr;
        if (!rect) continue;
        if (area->role == FramingArea::Role::Cover) {
            into.areas.push_back(rect->ScreenRect());
        } else if (!usableFound) {
            into.areas.front() = rect->ScreenRect();
            usableFound = true;
        }
    }
}

std::optional<glm::vec3> SetupCameraFraming::Frame(const Inputs& inputs) const {
    const glm::vec2 screen = inputs.screen;
    const float gap = COVER_GAP * std::min(screen.x, screen.y);
    std::vector<engine::Rect> covers(inputs.areas.begin() + 1, inputs.areas.end());
    for (engine::Rect& cover : covers) cover = Shrunk(cover, -gap);
    const std::vector<engine::Rect> frames = field_framing::FreeRectangles(Shrunk(inputs.areas.front(), gap), covers);

    field_framing::View view;
    view.rotation = ViewRotation(viewDirection);
    view.verticalFieldOfView = camera->lens().fieldOfView;
    view.screen = screen;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : inputs.corners) centre += c / static_cast<float>(inputs.corners.size());
    std::optional<field_framing::Fit> fit =
        field_framing::FitInBestFrame(view, inputs.corners, frames, 0.5f * screen.x, centre, minDistance);
    // With no free part at all (a screen too small for the layout) the field is framed on the whole screen.
    const engine::Rect whole{0.0f, 0.0f, screen.x, screen.y};
    if (!fit) fit = field_framing::FitInFrame(view, inputs.corners, whole, centre, minDistance);
    if (!fit) return std::nullopt;
    return fit->position;
}

void SetupCameraFraming::LateUpdate() {
    // A camera that is not live films nothing: the battle costs no framing.
    if (!camera || !placement || camera->Priority() < VirtualCameraManager::LIVE_PRIORITY) return;
    // Gathered into kept storage and compared with what the last framing saw: a steady screen costs no allocation
    // and no search.
    Gather(current_);
    if (current_.screen.x <= 0.0f || current_.screen.y <= 0.0f || current_.corners.empty()) return;
    if (!framed_ || !(current_ == framedFrom_)) {
        const std::optional<glm::vec3> position = Frame(current_);
        if (!position) return;
        position_ = *position;
        framed_ = true;
        framedFrom_ = current_;  // a copy into kept storage: both keep their capacity
    }
    Apply();
}

void SetupCameraFraming::Apply() {
    const glm::vec3 direction = glm::normalize(viewDirection);
    const glm::vec3 lookPoint = position_ + direction * minDistance;
    if (engine::Transform* follow = camera->Follow()) camera->SetFollowOffset(position_ - follow->position());
    else camera->transform().SetPosition(position_);
    if (engine::Transform* target = camera->LookAt()) camera->SetLookAtOffset(lookPoint - target->position());
    else camera->transform().SetRotation(ViewRotation(direction));
}
