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

engine::Rect Shrunk(const engine::Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

}  // namespace

std::vector<glm::vec3> SetupCameraFraming::FieldCorners() const {
    const engine::Transform* grid = placement ? placement->playersParent : nullptr;
    if (!grid) return {};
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
    std::vector<glm::vec3> corners;
    for (float x : {lo.x, hi.x})
        for (float y : {0.0f, ARCHER_TOP})
            for (float z : {lo.y, hi.y}) corners.push_back(grid->TransformPoint(glm::vec3(x, y, z)));
    return corners;
}

std::vector<engine::Rect> SetupCameraFraming::FreeFrames() const {
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    std::optional<engine::Rect> usable;
    std::vector<engine::Rect> covers;
    for (FramingArea* area : FramingArea::allShown()) {
        engine::RectTransform* rect = &area->scene() == &scene() ? area->rect() : nullptr;
        if (!rect) continue;
        if (area->role == FramingArea::Role::Cover) covers.push_back(rect->ScreenRect());
        else if (!usable) usable = rect->ScreenRect();
    }
    const float gap = COVER_GAP * std::min(screen.x, screen.y);
    for (engine::Rect& cover : covers) cover = Shrunk(cover, -gap);
    const engine::Rect area = Shrunk(usable.value_or(engine::Rect{0.0f, 0.0f, screen.x, screen.y}), gap);
    return field_framing::FreeRectangles(area, covers);
}

void SetupCameraFraming::LateUpdate() {
    // A camera that is not live films nothing: the battle costs no framing.
    if (!camera || !placement || camera->Priority() < VirtualCameraManager::LIVE_PRIORITY) return;
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    std::vector<glm::vec3> corners = FieldCorners();
    std::vector<engine::Rect> frames = FreeFrames();
    if (corners.empty()) return;
    if (!framed_ || screen != lastScreen_ || corners != lastCorners_ || !SameRects(frames, lastFrames_)) {
        field_framing::View view;
        view.rotation = ViewRotation(viewDirection);
        view.verticalFieldOfView = camera->lens().fieldOfView;
        view.screen = screen;
        glm::vec3 centre(0.0f);
        for (const glm::vec3& c : corners) centre += c / static_cast<float>(corners.size());
        const std::optional<field_framing::Fit> fit =
            field_framing::FitInBestFrame(view, corners, frames, 0.5f * screen.x, centre, minDistance);
        // With no free part at all (a screen too small for the layout) the field is framed on the whole screen.
        const engine::Rect whole{0.0f, 0.0f, screen.x, screen.y};
        const std::optional<field_framing::Fit> chosen =
            fit ? fit : field_framing::FitInFrame(view, corners, whole, centre, minDistance);
        if (!chosen) return;
        position_ = chosen->position;
        framed_ = true;
        lastScreen_ = screen;
        lastCorners_ = std::move(corners);
        lastFrames_ = std::move(frames);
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
