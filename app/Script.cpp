#include "app/Script.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "game/setup/Shop.h"

namespace {

using Kind = ScriptCommand::Kind;

/// The values a command's numbers may take. Outside them a number would not mean what the script says: a frame
/// count past the int range wraps to nothing, a pixel at 1e300 becomes infinite in single precision and reaches the
/// physics as NaN, a slot of 1e20 wraps to a negative one.
struct Range {
    double min = 0;
    double max = 0;
    bool whole = false;  ///< whole numbers only
    const char* what = "";
};

/// A day of game time at 1/60 s a frame: longer than any scenario, and its frame count fits an int.
constexpr double kMaxWaitSeconds = 86400;
constexpr double kMaxFrames = kMaxWaitSeconds * 60;
/// Far off any screen, yet small enough that every sum and square of it stays finite in single precision.
constexpr double kMaxPixels = 100000;

constexpr Range kSeconds{0, kMaxWaitSeconds, false, "seconds"};
constexpr Range kFrameCount{0, kMaxFrames, true, "a frame count"};
constexpr Range kPixels{-kMaxPixels, kMaxPixels, false, "pixels"};
constexpr Range kSlots{0, Shop::MAX_TRAMPOLINES - 1, true, "a trampoline slot"};

struct Syntax {
    Kind kind;
    std::size_t numbers;  ///< how many numeric arguments
    bool text;            ///< one word argument (button, file)
    const char* usage;
    Range range{};        ///< of every numeric argument
};

const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands = {
        {"wait", {Kind::Wait, 1, false, "wait SECONDS", kSeconds}},
        {"frames", {Kind::Frames, 1, false, "frames N", kFrameCount}},
        {"down", {Kind::Down, 2, false, "down X Y", kPixels}},
        {"move", {Kind::Move, 2, false, "move X Y", kPixels}},
        {"up", {Kind::Up, 0, false, "up"}},
        {"tap", {Kind::Tap, 0, true, "tap NAME"}},
        {"drag", {Kind::Drag, 2, false, "drag SLOT_A SLOT_B", kSlots}},
        {"swipe", {Kind::Swipe, 2, false, "swipe DX DY", kPixels}},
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

/// "0 … 86400" for messages: whole bounds without a fraction.
std::string Span(const Range& range) {
    std::ostringstream out;
    out.precision(15);
    out << range.min << " … " << range.max;
    return out.str();
}

bool InRange(double value, const Range& range) {
    return value >= range.min && value <= range.max && (!range.whole || value == std::floor(value));
}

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
        for (std::size_t i = 0; i < syntax.numbers; ++i) {
            const std::string& word = words[1 + i];
            if (!ParseNumber(word, *slots[i]))
                throw ScriptError(Where(name, lineNo) + "expected a number, got \"" + word + "\" (" + syntax.usage +
                                  ")");
            const Range& range = syntax.range;
            if (!InRange(*slots[i], range))
                throw ScriptError(Where(name, lineNo) + "expected " + range.what +
                                  (range.whole ? ", a whole number " : " ") + Span(range) + ", got " + word + " (" +
                                  syntax.usage + ")");
        }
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
    // A folder opens as a stream that reads nothing: it would run an empty script and report success.
    std::error_code ec;
    if (std::filesystem::is_directory(fileOrDash, ec))
        throw ScriptError(fileOrDash + ": cannot open the script: it is a folder, not a file");
    std::ifstream file(fileOrDash, std::ios::binary);
    if (!file) throw ScriptError(fileOrDash + ": cannot open the script");
    text << file.rdbuf();
    if (file.bad()) throw ScriptError(fileOrDash + ": cannot read the script");
    return ParseScript(text.str(), fileOrDash);
}
