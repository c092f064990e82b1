#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    Kind kind;
    int numbers;     ///< how many numeric arguments
    bool text;       ///< one word argument (button, file)
    const char* usage;
};

const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands = {
        {"wait", {Kind::Wait, 1, false, "wait SECONDS"}},
        {"frames", {Kind::Frames, 1, false, "frames N"}},
        {"down", {Kind::Down, 2, false, "down X Y"}},
        {"move", {Kind::Move, 2, false, "move X Y"}},
        {"up", {Kind::Up, 0, false, "up"}},
        {"tap", {Kind::Tap, 0, true, "tap NAME"}},
        {"drag", {Kind::Drag, 2, false, "drag SLOT_A SLOT_B"}},
        {"swipe", {Kind::Swipe, 2, false, "swipe DX DY"}},
        {"pause", {Kind::Pause, 0, false, "pause"}},
        {"resume", {Kind::Resume, 0, false, "resume"}},
        {"focus-lost", {Kind::FocusLost, 0, false, "focus-lost"}},
        {"focus", {Kind::Focus, 0, false, "focus"}},
        {"quit", {Kind::Quit, 0, false, "quit"}},
        {"restart", {Kind::Restart, 0, false, "restart"}},
        {"dump", {Kind::Dump, 0, false, "dump"}},
        {"screenshot", {Kind::Screenshot, 0, true, "screenshot FILE"}},
        {"expect", {Kind::Expect, 0, false, "expect PATH OP VALUE"}},
    };
    return commands;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

ScriptCommand ParseExpect(const std::string& rest, const std::string& name, int line) {
    // expect PATH OP VALUE, where VALUE may be a quoted string with spaces.
    std::istringstream in(rest);
    ScriptCommand c;
    c.kind = Kind::Expect;
    c.line = line;
    in >> c.text >> c.op;
    std::getline(in >> std::ws, c.value);
    while (!c.value.empty() && std::isspace(static_cast<unsigned char>(c.value.back()))) c.value.pop_back();
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    bool knownOp = false;
    for (const char* op : ops) knownOp = knownOp || c.op == op;
    if (c.text.empty() || c.value.empty() || !knownOp)
        throw ScriptError(Where(name, line) + "expected: expect PATH OP VALUE, with OP one of == != < <= > >=");
    return c;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& name) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = raw.substr(0, raw.find('#'));
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const auto it = Commands().find(words[0]);
        if (it == Commands().end())
            throw ScriptError(Where(name, lineNo) + "unknown command \"" + words[0] + "\"");
        const Syntax& syntax = it->second;
        if (syntax.kind == Kind::Expect) {
            out.push_back(ParseExpect(line.substr(line.find("expect") + 6), name, lineNo));
            continue;
        }
        const std::size_t wanted = 1 + syntax.numbers + (syntax.text ? 1 : 0);
        if (words.size() != wanted) throw ScriptError(Where(name, lineNo) + "expected: " + syntax.usage);
        ScriptCommand c;
        c.kind = syntax.kind;
        c.line = lineNo;
        if (syntax.text) c.text = words[1];
        double* slots[] = {&c.a, &c.b};
        for (int i = 0; i < syntax.numbers; ++i) {
            if (!ParseNumber(words[1 + i], *slots[i]))
                throw ScriptError(Where(name, lineNo) + "expected a number, got \"" + words[1 + i] + "\" (" +
                                  syntax.usage + ")");
        }
        if ((c.kind == Kind::Wait && c.a < 0) || (c.kind == Kind::Frames && (c.a < 0 || c.a != std::floor(c.a))))
            throw ScriptError(Where(name, lineNo) + "expected a count of zero or more (" + syntax.usage + ")");
        if (c.kind == Kind::Drag && (c.a != std::floor(c.a) || c.b != std::floor(c.b) || c.a < 0 || c.b < 0))
            throw ScriptError(Where(name, lineNo) + "expected trampoline slot numbers (" + syntax.usage + ")");
        out.push_back(c);
    }
    return out;
}

std::vector<ScriptCommand> LoadScript(const std::string& fileOrDash) {
    std::stringstream text;
    if (fileOrDash == "-") {
        text << std::cin.rdbuf();
        return ParseScript(text.str(), "<stdin>");
    }
    std::ifstream file(fileOrDash);
    if (!file) throw ScriptError(fileOrDash + ": cannot open the script");
    text << file.rdbuf();
    return ParseScript(text.str(), fileOrDash);
}
