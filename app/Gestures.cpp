/*
 * Turns taps, drags and pull-backs into a run of pointer states, each fed just before one call of
 * the frame callback, so the session meets a gesture spread over frames. Tap and Drag look their
 * targets up in the live session first and return false with a reason before any frame has run.
 * Tap, Drag and Swipe end on a released frame, so none of them leaves the pointer down.
 */
#include "app/Gestures.h"

#include "content/GameSession.h"
#include "content/screens/ScreenObjects.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/setup/PlacementManager.h"

namespace {
// Moves between press and release: a drag or swipe takes 12 frames, 1 press, 10 moves and 1
// release.
constexpr int kMoveFrames = 10;
}

Gestures::Gestures(GameSession& session, std::function<void()> frame) : session_(session), frame_(std::move(frame)) {}

// Hold comes before every frame, not once for the whole run; a count of zero or less runs nothing.
void Gestures::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Pointer::Hold();
        frame_();
    }
}

void Gestures::PointerFrame(bool pressed, glm::vec2 pixel) {
    engine::Pointer::Feed(pressed, pixel);
    frame_();
}

bool Gestures::Tap(const std::string& name, std::string& why) {
    engine::Button* button = session_.screens().ButtonNamed(name);
    if (!button) {
        why = "tap " + name + ": there is no button of that name";
        return false;
    }
    if (!button->gameObject().activeInHierarchy()) {
        why = "tap " + name + ": the button is hidden";
        return false;
    }
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
        why = "tap " + name + ": the button has no place on the screen";
        return false;
    }
    // Taken once, so press and release hit the same pixel even if the press frame moves the
    // button.
    const glm::vec2 at = rect->ScreenRect().center();
    PointerFrame(true, at);
    PointerFrame(false, at);
    return true;
}

bool Gestures::Drag(int from, int to, std::string& why) {
    const auto* placement = session_.scene().FindObjectOfType<PlacementManager>();
    const engine::Camera* camera = engine::Camera::main();
    if (!placement || !camera) {
        why = "drag: there is no battlefield to drag on";
        return false;
    }
    const auto& trampolines = placement->TrampolineTransforms();
    // Both slots are checked before the press; with 3 placed, 0 to 2 pass.
    for (int slot : {from, to}) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= trampolines.size()) {
            why = "drag: there is no trampoline in slot " + std::to_string(slot) + " (" +
                  std::to_string(trampolines.size()) + " placed)";
            return false;
        }
    }
    // Both ends are projected before the press, so the path stays fixed if the camera moves
    // meanwhile.
    const glm::vec3 a = camera->WorldToScreenPoint(trampolines[static_cast<std::size_t>(from)]->position());
    const glm::vec3 b = camera->WorldToScreenPoint(trampolines[static_cast<std::size_t>(to)]->position());
    PointerFrame(true, {a.x, a.y});
    for (int i = 1; i <= kMoveFrames; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / kMoveFrames);
        PointerFrame(true, {p.x, p.y});
    }
    PointerFrame(false, {b.x, b.y});
    return true;
}

void Gestures::Swipe(float dx, float dy) {
    // On a 540 × 960 screen the press lands at (324, 384); a swipe of (0, 200) ends at (324, 184).
    const glm::vec2 from(0.6f * static_cast<float>(engine::Screen::width()),
                         0.4f * static_cast<float>(engine::Screen::height()));
    const glm::vec2 to = from - glm::vec2(dx, dy);
    PointerFrame(true, from);
    for (int i = 1; i <= kMoveFrames; ++i) PointerFrame(true, from + (to - from) * (static_cast<float>(i) / kMoveFrames));
    PointerFrame(false, to);
}
