/*
 * Carries out parsed script commands in order on a live session and stops at the first step that
 * fails. Run starts a session and steers it mostly through Gestures, whose callback leads back to
 * Frame, which advances the game and then calls the display hook. Session and gestures are built
 * and replaced together, because the gestures refer to the session. Failures go to stderr with
 * their script line and dumps to stdout, so the two can be read apart.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Gestures.h"
#include "app/StateDump.h"
#include "content/GameSession.h"
#include "engine/input/Pointer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Kind = ScriptCommand::Kind;
using json = nlohmann::ordered_json;

/// Walks a dotted path ("ui.text.LevelNumber", "ranks.0") through the state; null when it leads nowhere.
const json* Lookup(const json& state, const std::string& path) {
    const json* node = &state;
    std::size_t start = 0;
    // The bound is inclusive so that an empty path, or one ending in a dot, still yields a last
    // empty part to look up instead of stopping one level early.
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
            // The whole part must be an index: "ranks.0" picks the first entry, while "ranks.-1"
            // and "ranks.1x" lead nowhere. The empty test is needed because strtol gives 0 for an
            // empty part, which would pick the first entry.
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

// Two numbers compare as doubles, so 3 equals 3.0. Other values have JSON equality, and ordering
// works between two strings only, character by character: "10" < "9" holds. Ordering values of
// mixed types is false, while != between them is true.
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

void ScenarioRunner::StartSession() {
    // The pointer is static and outlives a session, so it is reset before a new one is built.
    engine::Pointer::Reset();
    session_ = makeSession_();
    gestures_ = std::make_unique<Gestures>(*session_, [this] { Frame(); });
    // The first frame runs every start, which loads the level, so the script begins on a ready game.
    gestures_->Frames(1);
}

void ScenarioRunner::Frame() {
    session_->Frame(kFrame);
    if (display_.afterFrame) display_.afterFrame(*session_);
}



void ScenarioRunner::Fail(const ScriptCommand& c, const std::string& why) const {
    std::fprintf(stderr, "line %d: %s\n", c.line, why.c_str());
}

// Reads the state without draining it, so effects and reports seen by an `expect` are still listed
// by the next dump.
bool ScenarioRunner::Expect(const ScriptCommand& c) {
    const json state = BuildStateDump(*session_, false);
    json expected;
    try {
        // 3 becomes a number, "3" in quotes a string and null a JSON null; a word such as Merge
        // does not parse and is kept as text.
        expected = json::parse(c.value);
    } catch (const json::exception&) {
        expected = c.value;  // a bare word compares as a string
    }
    const json* actual = Lookup(state, c.text);
    // A path that leads nowhere fails under every operator, != included; a path that holds null is
    // compared like any other value.
    if (actual && Compare(*actual, c.op, expected)) return true;
    std::fprintf(stderr, "line %d: expect %s %s %s failed: %s is %s\n", c.line, c.text.c_str(), c.op.c_str(),
                 c.value.c_str(), c.text.c_str(), actual ? actual->dump().c_str() : "missing");
    return false;
}

int ScenarioRunner::Run(const std::vector<ScriptCommand>& script) {
    StartSession();
    for (const ScriptCommand& c : script) {
        switch (c.kind) {
            // Rounded to the nearest frame: 0.5 s runs 30 frames, 0.01 s runs 1 and 0.005 s runs
            // none.
            case Kind::Wait: gestures_->Frames(static_cast<int>(std::llround(c.a * 60.0))); break;
            case Kind::Frames: gestures_->Frames(static_cast<int>(c.a)); break;
            // Both feed a pressed pointer, so a `move` without an earlier `down` presses too.
            case Kind::Down:
            case Kind::Move:
                gestures_->PointerFrame(true, {static_cast<float>(c.a), static_cast<float>(c.b)});
                break;
            // The command has no coordinates; the release happens where the pointer last was.
            case Kind::Up: gestures_->PointerFrame(false, engine::Pointer::position()); break;
            case Kind::Pause: session_->Pause(true); break;
            case Kind::Resume: session_->Pause(false); break;
            case Kind::FocusLost: session_->Focus(false); break;
            case Kind::Focus: session_->Focus(true); break;
            case Kind::Quit: session_->Quit(); return 0;
            case Kind::Restart:
                // The gestures go first because they refer to the session. The old session is then
                // destroyed before the factory runs, since both use the same save folder; the
                // assignment in StartSession alone would build the new one while the old still
                // lived.
                gestures_.reset();
                session_.reset();
                StartSession();
                break;
            case Kind::Dump:
                std::printf("%s\n", BuildStateDump(*session_, true).dump().c_str());
                // Flushed at once so that a program reading through a pipe gets the dump while the
                // script is still running.
                std::fflush(stdout);
                break;
            case Kind::Expect:
                if (!Expect(c)) return 1;
                break;
            case Kind::Tap:
            case Kind::Drag: {
                std::string why;
                const bool done = c.kind == Kind::Tap
                                      ? gestures_->Tap(c.text, why)
                                      : gestures_->Drag(static_cast<int>(c.a), static_cast<int>(c.b), why);
                if (!done) {
                    Fail(c, why);
                    return 1;
                }
                break;
            }
            case Kind::Screenshot: {
                // Preset for a headless run, where the hook is empty and the test below stops
                // before calling it.
                std::string error = "screenshot needs the window; run without --headless";
                if (!display_.screenshot || !display_.screenshot(*session_, c.text, error)) {
                    Fail(c, "screenshot " + c.text + ": " + error);
                    return 1;
                }
                break;
            }
            case Kind::Swipe: gestures_->Swipe(static_cast<float>(c.a), static_cast<float>(c.b)); break;
        }
    }
    return 0;
}
