#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "content/GameSession.h"
#include "content/screens/ScreenObjects.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/setup/PlacementManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Kind = ScriptCommand::Kind;
using json = nlohmann::ordered_json;

/// Walks a dotted path ("ui.text.LevelNumber", "ranks.0") through the state; null when it leads nowhere.
const json* Lookup(const json& state, const std::string& path) {
    const json* node = &state;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            char* end = nullptr;
            const long index = std::strtol(part.c_str(), &end, 10);
            if (part.empty() || *end != '\0' || index < 0 || static_cast<std::size_t>(index) >= node->size())
                return nullptr;
            node = &(*node)[static_cast<std::size_t>(index)];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}

bool Compare(const json& actual, const std::string& op, const json& expected) {
    if (actual.is_number() && expected.is_number()) {
        const double a = actual.get<double>(), e = expected.get<double>();
        if (op == "==") return a == e;
        if (op == "!=") return a != e;
        if (op == "<") return a < e;
        if (op == "<=") return a <= e;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e;
        return false;
    }
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (actual.is_string() && expected.is_string()) {
        const auto a = actual.get<std::string>(), e = expected.get<std::string>();
        if (op == "<") return a < e;
        if (op == "<=") return a <= e;
        if (op == ">") return a > e;
        if (op == ">=") return a >= e;
    }
    return false;
}

}  // namespace

ScenarioRunner::ScenarioRunner(SessionFactory makeSession, Display display)
    : makeSession_(std::move(makeSession)), display_(std::move(display)) {}

ScenarioRunner::~ScenarioRunner() = default;

std::string ScenarioRunner::UnsupportedReason(const ScriptCommand& command) {
    switch (command.kind) {
        case Kind::Swipe: return "swipe needs aiming, which this build does not have yet";
        default: return {};
    }
}

void ScenarioRunner::StartSession() {
    engine::Pointer::Reset();
    session_ = makeSession_();
    // The first frame runs every start, which loads the level, so the script begins on a ready game.
    Frames(1);
}

void ScenarioRunner::Frame() {
    session_->Frame(kFrame);
    if (display_.afterFrame) display_.afterFrame(*session_);
}

void ScenarioRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Pointer::Hold();
        Frame();
    }
}

void ScenarioRunner::PointerFrame(bool pressed, float x, float y) {
    engine::Pointer::Feed(pressed, {x, y});
    Frame();
}

void ScenarioRunner::Fail(const ScriptCommand& c, const std::string& why) const {
    std::fprintf(stderr, "line %d: %s\n", c.line, why.c_str());
}

bool ScenarioRunner::Tap(const ScriptCommand& c) {
    engine::Button* button = session_->screens().ButtonNamed(c.text);
    if (!button) {
        Fail(c, "tap " + c.text + ": there is no button of that name");
        return false;
    }
    if (!button->gameObject().activeInHierarchy()) {
        Fail(c, "tap " + c.text + ": the button is hidden");
        return false;
    }
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
        Fail(c, "tap " + c.text + ": the button has no place on the screen");
        return false;
    }
    const glm::vec2 at = rect->ScreenRect().center();
    PointerFrame(true, at.x, at.y);
    PointerFrame(false, at.x, at.y);
    return true;
}

bool ScenarioRunner::Drag(const ScriptCommand& c) {
    const auto* placement = session_->scene().FindObjectOfType<PlacementManager>();
    const engine::Camera* camera = engine::Camera::main();
    if (!placement || !camera) {
        Fail(c, "drag: there is no battlefield to drag on");
        return false;
    }
    const auto& trampolines = placement->TrampolineTransforms();
    const auto slotA = static_cast<std::size_t>(c.a), slotB = static_cast<std::size_t>(c.b);
    for (std::size_t slot : {slotA, slotB}) {
        if (slot >= trampolines.size()) {
            Fail(c, "drag: there is no trampoline in slot " + std::to_string(slot) + " (" +
                        std::to_string(trampolines.size()) + " placed)");
            return false;
        }
    }
    const glm::vec3 from = camera->WorldToScreenPoint(trampolines[slotA]->position());
    const glm::vec3 to = camera->WorldToScreenPoint(trampolines[slotB]->position());
    PointerFrame(true, from.x, from.y);
    constexpr int kMoveFrames = 10;
    for (int i = 1; i <= kMoveFrames; ++i) {
        const glm::vec3 p = from + (to - from) * (static_cast<float>(i) / kMoveFrames);
        PointerFrame(true, p.x, p.y);
    }
    PointerFrame(false, to.x, to.y);
    return true;
}

bool ScenarioRunner::Expect(const ScriptCommand& c) {
    const json state = BuildStateDump(*session_, false);
    json expected;
    try {
        expected = json::parse(c.value);
    } catch (const json::exception&) {
        expected = c.value;  // a bare word compares as a string
    }
    const json* actual = Lookup(state, c.text);
    if (actual && Compare(*actual, c.op, expected)) return true;
    std::fprintf(stderr, "line %d: expect %s %s %s failed: %s is %s\n", c.line, c.text.c_str(), c.op.c_str(),
                 c.value.c_str(), c.text.c_str(), actual ? actual->dump().c_str() : "missing");
    return false;
}

int ScenarioRunner::Run(const std::vector<ScriptCommand>& script) {
    StartSession();
    for (const ScriptCommand& c : script) {
        switch (c.kind) {
            case Kind::Wait: Frames(static_cast<int>(std::llround(c.a * 60.0))); break;
            case Kind::Frames: Frames(static_cast<int>(c.a)); break;
            case Kind::Down: PointerFrame(true, static_cast<float>(c.a), static_cast<float>(c.b)); break;
            case Kind::Move: PointerFrame(true, static_cast<float>(c.a), static_cast<float>(c.b)); break;
            case Kind::Up: {
                const auto p = engine::Pointer::position();
                PointerFrame(false, p.x, p.y);
                break;
            }
            case Kind::Pause: session_->Pause(true); break;
            case Kind::Resume: session_->Pause(false); break;
            case Kind::FocusLost: session_->Focus(false); break;
            case Kind::Focus: session_->Focus(true); break;
            case Kind::Quit: session_->Quit(); return 0;
            case Kind::Restart:
                session_.reset();
                StartSession();
                break;
            case Kind::Dump:
                std::printf("%s\n", BuildStateDump(*session_, true).dump().c_str());
                std::fflush(stdout);
                break;
            case Kind::Expect:
                if (!Expect(c)) return 1;
                break;
            case Kind::Tap:
                if (!Tap(c)) return 1;
                break;
            case Kind::Drag:
                if (!Drag(c)) return 1;
                break;
            case Kind::Screenshot: {
                std::string error = "screenshot needs the window; run without --headless";
                if (!display_.screenshot || !display_.screenshot(*session_, c.text, error)) {
                    Fail(c, "screenshot " + c.text + ": " + error);
                    return 1;
                }
                break;
            }
            case Kind::Swipe:
                std::fprintf(stderr, "line %d: %s\n", c.line, UnsupportedReason(c).c_str());
                return 1;
        }
    }
    return 0;
}
