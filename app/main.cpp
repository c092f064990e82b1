// Bowbounce: one binary for players, tests and tools.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "app/TraceWriter.h"
#include "content/GameData.h"
#include "content/GameSession.h"
#include "content/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "content/SaveFile.h"
#include "engine/input/Screen.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Window.h"
#include "engine/scene/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// --store KEY=VALUE: written and committed before the game starts, as if an earlier run had saved them.
bool ApplyStoreWrites(const CommandLine& cl) {
    if (cl.storeWrites.empty()) return true;
    engine::KeyValueStore store = SaveFile::Open(cl.saveDir, engine::KeyValueStore::Reporting::Caller);
    for (const auto& [key, value] : cl.storeWrites) store.SetInt(key, value);
    if (store.Save()) return true;
    std::fprintf(stderr, "bowbounce: --store: %s\n", store.Problem().c_str());
    return false;
}

/// One frame on the screen of a scripted or autoplayed run: the window's events (not acted on), the scene drawn
/// and shown.
void ShowFrame(Display& display, GameSession& session) {
    display.window().PumpEvents(false);
    display.Draw(session.scene());
    display.Present();
}

/// Draws the scene as it stands and writes it to `file` as PNG; false with the reason in `error`.
bool WriteScreenshot(Display& display, GameSession& session, const std::string& file, std::string& error) {
    display.Draw(session.scene());
    return display.Screenshot(file, error);
}

/// WriteScreenshot that says on stderr, under the option's name, why the file could not be written.
bool WriteScreenshotOrSay(Display& display, GameSession& session, const std::filesystem::path& file) {
    std::string error;
    if (WriteScreenshot(display, session, file.string(), error)) return true;
    std::fprintf(stderr, "bowbounce: --screenshot %s: %s\n", file.c_str(), error.c_str());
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
    return WriteScreenshotOrSay(display, session, cl.screenshot) ? 0 : 1;
}

/// --stats: prints the last second's line when one is due; does nothing without --stats.
void ReportStats(std::optional<engine::FrameStats>& stats) {
    engine::FrameStatsLine line;
    if (stats && stats->TakeLine(line)) std::fprintf(stderr, "%s\n", line.Format().c_str());
}

/// The rate the window loop keeps: --fps, else the display's refresh rate, else 60; 0 with --uncapped.
double TargetFrameRate(const CommandLine& cl, const engine::Window& window) {
    if (cl.uncapped) return 0;
    if (cl.fps > 0) return cl.fps;
    const double refresh = window.refreshHz();
    return refresh > 0 ? refresh : 60;
}

/// The first frames do not wait for a slow sound server: once the device is up, the music moves over to it.
void InstallLateAudio(GameSession& session, Display& display) {
    const bool music = session.musicSource().isClipPlaying();
    if (display.InstallLateAudio() && music) session.RestartMusic();
}

/// --stats: the start-up steps up to the first interactive frame (the player sees the game and can tap it).
void ReportStartup(StartupTimes app, const StartupTimes& session, double firstDrawMs) {
    app.sounds = session.sounds;
    app.scene = session.scene;
    app.firstFrame = session.firstFrame;
    app.firstDraw = firstDrawMs;
    std::fprintf(stderr, "%s\n", app.Format().c_str());
}

/// The player's loop: events, one frame of measured time, draw, show, then sleep to the frame rate when vsync
/// does not. Idles while minimised.
int RunWindow(GameSession& session, Display& display, const CommandLine& cl, const StartupTimes& startup) {
    engine::Window& window = display.window();
    bool quit = false;
    window.SetLifecycleCallbacks({[&](bool paused) { session.Pause(paused); },
                                  [&](bool focused) { session.Focus(focused); },
                                  [&] {
                                      session.Quit();
                                      quit = true;
                                  }});
    engine::FrameClock clock;
    // A swap that waits for the display keeps its rate, not a lower one asked for with --fps.
    engine::FramePacer pacer(TargetFrameRate(cl, window), window.vsync() && cl.fps == 0);
    std::optional<engine::FrameStats> stats;
    if (cl.stats) stats.emplace();
    bool startupReported = false;
    while (window.PumpEvents() && !quit) {
        if (window.paused()) {
            window.WaitForEvent(100);
            clock.Restart();
            pacer.Restart();
            ReportStats(stats);
            continue;
        }
        if (stats) stats->BeginFrame();
        session.Frame(clock.Tick());
        const auto drawStart = std::chrono::steady_clock::now();
        display.Draw(session.scene());
        display.Present();
        if (stats) stats->EndFrame();
        if (display.audioPending()) InstallLateAudio(session, display);
        if (cl.stats && !startupReported) {
            ReportStartup(startup, session.startupTimes(), MillisecondsSince(drawStart));
            startupReported = true;
        }
        pacer.EndFrame();
        ReportStats(stats);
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

    // The clips synthesize on other threads while the data loads and the window opens.
    Sounds::StartEarly();
    StartupTimes startup;
    auto step = std::chrono::steady_clock::now();
    GameData data;
    std::vector<ScriptCommand> script;
    try {
        data = GameData::Load(cl.dataDir.empty() ? GameData::DefaultDir() : cl.dataDir);
        startup.data = MillisecondsSince(step);
        if (!cl.script.empty()) script = LoadScript(cl.script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (!ApplyStoreWrites(cl)) return 2;

    std::unique_ptr<Display> display;
    if (cl.headless) {
        // The game area a window of this size would show: a landscape size plays in the portrait column, as on a
        // desktop, so headless scenarios lay out and reach the screen as a player would.
        const engine::PixelRect area = engine::SplitGameArea(cl.width, cl.height).game;
        engine::Screen::SetArea(cl.width, cl.height, area.x, area.y, area.width, area.height);
    } else {
        DisplayOptions options;
        if (cl.sizeGiven) {
            options.width = cl.width;
            options.height = cl.height;
        }
        // Screenshots and scripts may run without a display, on SDL's offscreen driver.
        options.allowOffscreen = !cl.screenshot.empty() || !cl.script.empty() || cl.autoplay > 0;
        options.vsync = !cl.uncapped;
        // Only a player's own window comes back where it was left; scripted and captured runs keep their size.
        const bool playing = !options.allowOffscreen;
        if (playing && !cl.sizeGiven) options.placementFile = cl.saveDir / engine::WindowPlacement::kFileName;
        options.lateAudio = playing;
        std::string error;
        step = std::chrono::steady_clock::now();
        display = Display::Open(options, error);
        startup.window = MillisecondsSince(step);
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
                hooks.afterFrame = [&](GameSession& session) { ShowFrame(*display, session); };
                hooks.screenshot = [&](GameSession& session, const std::string& file, std::string& error) {
                    return WriteScreenshot(*display, session, file, error);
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
                if (display) ShowFrame(*display, *session);
            }, cl.seed.value_or(1), AutoPlayerSkill{cl.skillPixels});
            player.report = report.get();
            if (display && !cl.screenshot.empty()) {
                // With --screenshot, the end screen of every level is written (the last one stays).
                player.onLevelEnd = [&] { WriteScreenshotOrSay(*display, *session, cl.screenshot); };
            }
            status = player.Play(cl.autoplay, cl.untilLevel);
        } else {
            auto session = makeSession();
            if (!display) status = RunHeadlessDemo(*session);
            else if (!cl.screenshot.empty()) status = RunScreenshot(*session, *display, cl);
            else status = RunWindow(*session, *display, cl, startup);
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
