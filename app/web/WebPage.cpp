#include "app/web/WebPage.h"

#include <cstdlib>
#include <cstring>

#include <emscripten.h>
#include <glm/vec3.hpp>

#include "app/StateDump.h"
#include "content/GameSession.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/setup/PlacementManager.h"

namespace page {
namespace {

GameSession* exposed = nullptr;

EM_JS(void, PageFirstFrame, (), { Module['bowbounceFirstFrame'](); });
EM_JS(void, PageFailure, (const char* message), { Module['bowbounceFailure'](UTF8ToString(message)); });

}  // namespace

void ReportFirstFrame() { PageFirstFrame(); }

void ReportFailure(const std::string& message) { PageFailure(message.c_str()); }

void Expose(GameSession& session) { exposed = &session; }

}  // namespace page

/// The state dump as a NUL-terminated JSON text the caller frees with bowbounce_free, or null before the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE char* bowbounce_dump() {
    if (!page::exposed) return nullptr;
    const std::string text = BuildStateDump(*page::exposed, true).dump();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

extern "C" EMSCRIPTEN_KEEPALIVE void bowbounce_free(char* text) { std::free(text); }

/// Where trampoline slot `slot` is on the canvas, in drawable pixels from the bottom-left corner, as a drag by
/// the `drag` script command aims: writes x and y to `out` and returns 1, or 0 when there is no such slot.
extern "C" EMSCRIPTEN_KEEPALIVE int bowbounce_slot_point(int slot, float* out) {
    if (!page::exposed) return 0;
    const auto* placement = page::exposed->scene().FindObjectOfType<PlacementManager>();
    const engine::Camera* camera = engine::Camera::main();
    if (!placement || !camera || slot < 0) return 0;
    const auto& trampolines = placement->TrampolineTransforms();
    if (static_cast<std::size_t>(slot) >= trampolines.size()) return 0;
    const glm::vec3 at = camera->WorldToScreenPoint(trampolines[static_cast<std::size_t>(slot)]->position());
    out[0] = at.x;
    out[1] = at.y;
    return 1;
}

/// Where the centre of the button `name` is, as bowbounce_slot_point gives it and the `tap` script command aims;
/// 0 when there is no such button or it is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE int bowbounce_button_point(const char* name, float* out) {
    if (!page::exposed || !name) return 0;
    engine::Button* button = page::exposed->screens().ButtonNamed(name);
    if (!button || !button->gameObject().activeInHierarchy()) return 0;
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return 0;
    const glm::vec2 at = rect->ScreenRect().center();
    out[0] = at.x;
    out[1] = at.y;
    return 1;
}
