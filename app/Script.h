#pragma once
#include <stdexcept>
#include <string>
#include <vector>

/// One line of a scenario script.
struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Down, Move, Up, Tap, Drag, Swipe,
        Pause, Resume, FocusLost, Focus, Quit, Restart, Dump, Screenshot, Expect
    };
    Kind kind = Kind::Dump;
    int line = 0;
    double a = 0, b = 0;  ///< numbers: seconds, frames, pixels, slots, swipe deltas
    std::string text;     ///< button name, file name, or the dotted path of expect
    std::string op;       ///< expect's comparison
    std::string value;    ///< expect's value as written (JSON: number, "string", true, false, null)
};

/// A script fault: the message is one line naming the script and the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Parses a whole script; `name` is used in messages ("s.txt:3: ..."). Throws ScriptError.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& name);

/// Reads and parses a script file, or standard input for "-". Throws ScriptError.
std::vector<ScriptCommand> LoadScript(const std::string& fileOrDash);
