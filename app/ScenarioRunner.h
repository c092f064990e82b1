#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"

class GameSession;
class Gestures;

/// Plays a scenario script against a game session: every frame is 1/60 s of game time.
class ScenarioRunner {
public:
    using SessionFactory = std::function<std::unique_ptr<GameSession>()>;
    /// What a windowed run adds to every frame (events, drawing) and how it writes a screenshot.
    struct Display {
        std::function<void(GameSession&)> afterFrame;
        std::function<bool(GameSession&, const std::string& file, std::string& error)> screenshot;
    };

    /// `makeSession` builds a fresh session on the same save folder (at start and on `restart`). Without a
    /// display the run is headless and `screenshot` fails.
    explicit ScenarioRunner(SessionFactory makeSession, Display display = {});
    ~ScenarioRunner();

    /// Runs the script to its end (or to `quit`). Returns the exit status: 0 done, 1 a scenario step failed.
    int Run(const std::vector<ScriptCommand>& script);

private:
    void StartSession();
    bool Expect(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, const std::string& why) const;

    void Frame();

    SessionFactory makeSession_;
    Display display_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Gestures> gestures_;
};
