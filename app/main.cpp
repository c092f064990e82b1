// Bowbounce: one binary for players, tests and tools.
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "app/TraceWriter.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "content/SaveFile.h"
#include "engine/input/Screen.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Window.h"
#include "engine/scene/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;

/// --store KEY=VALUE: written and committed before the game starts, as if an earlier run had saved them.
bool ApplyStoreWrites(const CommandLine& cl) {
    if (cl.storeWrites.empty()) return true;
    engine::KeyValueStore store = SaveFile::Open(cl.saveDir, engine::KeyValueStore::Reporting::Caller);
    for (const auto& [key, value] : cl.storeWrites) store.SetInt(key, value);
    if (store.Save()) return true;
    std::fprintf(stderr, "bowbounce: --store: %s\n", store.Problem().c_str());
    return false;
}

/// Without a script the headless game loads its level, plays a second of setup and prints where it stands.
int RunHeadlessDemo(GameSession& session) {
    for (int i = 0; i < 60; ++i) session.Frame(kScriptFrame);
    std::printf("%s\n", BuildStateDump(session, true).dump().c_str());
    return 0;
}

/// --screenshot FILE: --frames N frames of 1/60 s, drawn, then the last one written as PNG.
int RunScreenshot(GameSession& session, Display& display, const CommandLine& cl) {
    for (int i = 0; i < cl.frames; ++i) {
        display.window().PumpEvents(false);
        session.Frame(kScriptFrame);
    }
    display.Draw(session.scene());
    std::string error;
    if (!display.Screenshot(cl.screenshot.string(), error)) {
        std::fprintf(stderr, "bowbounce: --screenshot %s: %s\n", cl.screenshot.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

/// The player's loop: events, one frame of measured time, draw, show. Idles while minimised.
int RunWindow(GameSession& session, Display& display) {
    engine::Window& window = display.window();
    bool quit = false;
    window.SetLifecycleCallbacks({[&](bool paused) { session.Pause(paused); },
                                  [&](bool focused) { session.Focus(focused); },
                                  [&] {
                                      session.Quit();
                                      quit = true;
                                  }});
    engine::FrameClock clock;
    while (window.PumpEvents() && !quit) {
        if (window.paused()) {
            window.WaitForEvent(100);
            clock.Restart();
            continue;
        }
        session.Frame(clock.Tick());
        display.Draw(session.scene());
        display.Present();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // ---- Initialization ------------------------------------------------------------------------------------
    engine::Log::SetName("bowbounce");
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitStatus;
    const CommandLine& cl = *parsed.options;

    if (cl.headless && !cl.screenshot.empty()) {
        std::fprintf(stderr, "bowbounce: --screenshot draws a frame, which --headless does not; leave --headless out\n");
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
    if (!ApplyStoreWrites(cl)) return 2;

    std::unique_ptr<Display> display;
    if (cl.headless) {
        engine::Screen::SetSize(cl.width, cl.height);
    } else {
        const int width = cl.sizeGiven ? cl.width : 540, height = cl.sizeGiven ? cl.height : 960;
        std::string error;
        // Screenshots and scripts may run without a display, on SDL's offscreen driver.
        display = Display::Open(width, height, !cl.screenshot.empty() || !cl.script.empty() || cl.autoplay > 0, error);
        if (!display) {
            std::fprintf(stderr, "bowbounce: %s\n", error.c_str());
            return 2;
        }
    }
    if (!cl.trace.empty() && !TraceWriter::Open(cl.trace)) return 2;

    const SessionConfig config{cl.saveDir, cl.seed.value_or(1)};
    auto makeSession = [&] { return std::make_unique<GameSession>(data, config); };

    // ---- The loop --------------------------------------------------------------------------------------------
    int status = 0;
    try {
        if (!cl.script.empty()) {
            ScenarioRunner::Display hooks;
            if (display) {
                hooks.afterFrame = [&](GameSession& session) {
                    display->window().PumpEvents(false);
                    display->Draw(session.scene());
                    display->Present();
                };
                hooks.screenshot = [&](GameSession& session, const std::string& file, std::string& error) {
                    display->Draw(session.scene());
                    return display->Screenshot(file, error);
                };
            }
            ScenarioRunner runner(makeSession, hooks);
            status = runner.Run(script);
        } else if (cl.autoplay > 0) {
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> report(nullptr, &std::fclose);
            if (!cl.autoplayReport.empty()) {
                report.reset(std::fopen(cl.autoplayReport.c_str(), "w"));
                if (!report)
                    throw std::runtime_error("--autoplay-report " + cl.autoplayReport.string() +
                                             ": cannot open the file for writing");
            }
            auto session = makeSession();
            AutoPlayer player(*session, [&] {
                session->Frame(kScriptFrame);
                if (display) {
                    display->window().PumpEvents(false);
                    display->Draw(session->scene());
                    display->Present();
                }
            }, cl.seed.value_or(1), AutoPlayerSkill{cl.skillPixels});
            player.report = report.get();
            if (display && !cl.screenshot.empty()) {
                // With --screenshot, the end screen of every level is written (the last one stays).
                player.onLevelEnd = [&] {
                    std::string error;
                    display->Draw(session->scene());
                    if (!display->Screenshot(cl.screenshot.string(), error))
                        std::fprintf(stderr, "bowbounce: --screenshot %s: %s\n", cl.screenshot.c_str(), error.c_str());
                };
            }
            status = player.Play(cl.autoplay, cl.untilLevel);
        } else {
            auto session = makeSession();
            if (!display) status = RunHeadlessDemo(*session);
            else if (!cl.screenshot.empty()) status = RunScreenshot(*session, *display, cl);
            else status = RunWindow(*session, *display);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bowbounce: %s\n", e.what());
        status = 1;
    }

    // ---- Shutdown --------------------------------------------------------------------------------------------
    TraceWriter::Close();
    display.reset();
    return status;
}
