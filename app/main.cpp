// Bowbounce: one binary for players, tests and tools.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "app/TraceWriter.h"
#include "content/GameSession.h"
#include "content/GameData.h"
#include "engine/input/Screen.h"
#include "engine/store/KeyValueStore.h"

namespace {

/// --store KEY=VALUE: written and committed before the game starts, as if an earlier run had saved them.
bool ApplyStoreWrites(const CommandLine& cl) {
    if (cl.storeWrites.empty()) return true;
    engine::KeyValueStore store(cl.saveDir / "save.db");
    for (const auto& [key, value] : cl.storeWrites) store.SetInt(key, value);
    if (store.Save()) return true;
    std::fprintf(stderr, "bowbounce: --store: could not write the save store in %s\n", cl.saveDir.c_str());
    return false;
}

/// Without a script the headless game loads its level, plays a second of setup and says where it stands.
int RunHeadlessDemo(GameSession& session) {
    for (int i = 0; i < 60; ++i) session.Frame(1.0f / 60.0f);
    std::printf("%s\n", BuildStateDump(session, true).dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Initialization ------------------------------------------------------------------------------------
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitStatus;
    const CommandLine& cl = *parsed.options;

    if (!cl.headless) {
        std::fprintf(stderr, "bowbounce: this build has no window yet; run it with --headless (see --help)\n");
        return 2;
    }
    if (cl.autoplay > 0 || !cl.screenshot.empty()) {
        std::fprintf(stderr, "bowbounce: %s is not available in this build yet\n",
                     cl.autoplay > 0 ? "--autoplay" : "--screenshot");
        return 2;
    }

    GameData data;
    std::vector<ScriptCommand> script;
    try {
        data = GameData::Load(cl.dataDir.empty() ? GameData::DefaultDir() : cl.dataDir);
        if (!cl.script.empty()) script = LoadScript(cl.script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    for (const ScriptCommand& c : script) {
        if (std::string why = ScenarioRunner::UnsupportedReason(c); !why.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", cl.script == "-" ? "<stdin>" : cl.script.c_str(), c.line, why.c_str());
            return 2;
        }
    }
    engine::Screen::SetSize(cl.width, cl.height);
    if (!ApplyStoreWrites(cl)) return 2;
    if (!cl.trace.empty() && !TraceWriter::Open(cl.trace)) return 2;

    const SessionConfig config{cl.saveDir, cl.seed.value_or(1)};
    auto makeSession = [&] { return std::make_unique<GameSession>(data, config); };

    // ---- The loop --------------------------------------------------------------------------------------------
    int status = 0;
    try {
        if (!script.empty() || !cl.script.empty()) {
            ScenarioRunner runner(makeSession);
            status = runner.Run(script);
        } else {
            auto session = makeSession();
            status = RunHeadlessDemo(*session);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bowbounce: %s\n", e.what());
        status = 1;
    }

    // ---- Shutdown --------------------------------------------------------------------------------------------
    TraceWriter::Close();
    return status;
}
