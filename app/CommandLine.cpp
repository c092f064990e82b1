/*
 * Turns argv into a filled CommandLine, or into an exit status whose message has already been
 * printed. CLI11 writes plain values straight into the result; texts that need more work (store
 * writes, size, seed, skill, paths) land in locals first and are checked or converted after the
 * parse succeeds. The first bad value ends the run with status 2, so a caller receives options
 * only when everything was accepted. The save folder falls back to a per-user location taken from
 * the environment.
 */
#include "app/CommandLine.h"

#include "app/AutoPlayer.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#ifndef BOWBOUNCE_VERSION
// Used only when the build does not define a version of its own.
#define BOWBOUNCE_VERSION "dev"
#endif

namespace {

// Splits at the first '=', so "Coin=50" gives {"Coin", 50}, while "a=b=1" leaves "b=1" as the
// value and fails. `out` is written only on success.
bool ParseStoreWrite(const std::string& text, std::pair<std::string, int>& out) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::string value = text.substr(eq + 1);
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(value.c_str(), &end, 10);
    // An empty value needs its own test: strtol stops at the terminator there and `*end` looks
    // like a full match.
    if (value.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = {text.substr(0, eq), static_cast<int>(v)};
    return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    int cw = 0, ch = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed: "1080x" yields two, and "1080x1920p" yields four
    // because `extra` catches the trailing character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &cw, &x, &ch, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (cw < 16 || ch < 16 || cw > 16384 || ch > 16384) return false;
    w = cw;
    h = ch;
    return true;
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
    // A variable that is set but empty counts as unset, which avoids a path relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bowbounce";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "bowbounce";
    return std::filesystem::current_path() / "bowbounce-save";
}

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CLI::App app{"Bowbounce: merge archers on trampolines, then shoot it out with the enemy army.", "bowbounce"};
    CommandLine cl;
    std::vector<std::string> storeWrites;
    std::string size;
    std::string saveDir, dataDir, trace, screenshot;
    // -1 lies outside the range the option accepts, so it still means "not given" after the parse.
    std::int64_t seed = -1;

    app.add_flag("--headless", cl.headless, "no window and no audio device; every frame is 1/60 s of game time");
    app.add_option("--save-dir", saveDir, "folder of the save store and analytics log (default: the per-user data folder)");
    app.add_option("--data", dataDir, "game data folder (default: the built-in data)");
    app.add_option("--seed", seed, "random seed (headless default 1)")->check(CLI::Range(std::int64_t{0}, std::int64_t{UINT32_MAX}));
    app.add_option("--store", storeWrites, "write an integer into the save store before start-up (repeatable)")
        ->type_name("KEY=VALUE");
    app.add_option("--script", cl.script, "run a scenario script, then exit (- reads standard input)")->type_name("FILE|-");
    app.add_option("--trace", trace, "write every event raise as a JSON line");
    // The check applies to typed values only, so the default 0 survives and means no autoplay.
    app.add_option("--autoplay", cl.autoplay, "a built-in player plays N levels, printing one line per level, then exits")
        ->check(CLI::PositiveNumber);
    std::string skill = "casual";
    app.add_option("--skill", skill,
                   "how steady the built-in player's finger is: novice, casual (default), expert, or the spread of "
                   "its release in pixels of a 1080-wide screen")
        ->type_name("novice|casual|expert|F");
    app.add_option("--until-level", cl.untilLevel, "with --autoplay: stop once the level counter reaches N")
        ->check(CLI::NonNegativeNumber);
    std::string autoplayReport;
    app.add_option("--autoplay-report", autoplayReport,
                   "with --autoplay: write one JSON line per level attempt (length, volleys, hits, coins, ...)");
    app.add_option("--screenshot", screenshot, "write the frame as PNG after --frames N frames (default 60), then exit");
    app.add_option("--frames", cl.frames, "frames before the screenshot")->check(CLI::PositiveNumber);
    app.add_option("--size", size, "screen size in pixels (headless default 1080x1920)")->type_name("WxH");
    auto* fps = app.add_option("--fps", cl.fps,
                               "frames a second the window keeps (default: the display's refresh rate, else 60)")
                    ->check(CLI::Range(1, 1000));
    app.add_flag("--uncapped", cl.uncapped, "no vsync and no frame pacing: frames as fast as they come, for measuring")
        ->excludes(fps);
    app.add_flag("--stats", cl.stats, "one line a second on stderr: frames a second, frame time and CPU use");
    app.set_version_flag("--version", std::string("bowbounce ") + BOWBOUNCE_VERSION);

    try {
        // The options hold references to `cl` and the locals above, which therefore have to
        // outlive this call. Help and version requests arrive as exceptions derived from
        // ParseError, so their handlers must come before the general one.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::fputs(app.help().c_str(), stdout);
        std::fputs("\nexit status: 0 done; 1 a scenario failed; 2 bad command line, bad data or bad script\n", stdout);
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bowbounce: %s (see --help)\n", e.what());
        return {std::nullopt, 2};
    }

    for (const std::string& w : storeWrites) {
        std::pair<std::string, int> kv;
        if (!ParseStoreWrite(w, kv)) {
            std::fprintf(stderr, "bowbounce: --store %s: expected KEY=VALUE with a 32-bit integer value\n", w.c_str());
            return {std::nullopt, 2};
        }
        cl.storeWrites.push_back(kv);
    }
    if (!size.empty()) {
        if (!ParseSize(size, cl.width, cl.height)) {
            std::fprintf(stderr, "bowbounce: --size %s: expected WxH in pixels, such as 1080x1920\n", size.c_str());
            return {std::nullopt, 2};
        }
        // Lets a caller tell a typed 1080x1920 from the identical default.
        cl.sizeGiven = true;
    }
    if (seed >= 0) cl.seed = static_cast<std::uint32_t>(seed);
    // Only the save folder is resolved here; an empty data path is passed on as it is.
    cl.saveDir = saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(saveDir);
    cl.dataDir = dataDir;
    cl.trace = trace;
    cl.screenshot = screenshot;
    cl.autoplayReport = autoplayReport;
    AutoPlayerSkill parsedSkill;
    if (!AutoPlayerSkill::Parse(skill, parsedSkill)) {
        std::fprintf(stderr, "bowbounce: --skill %s: expected novice, casual, expert or a number of pixels from 0 to "
                     "1000\n", skill.c_str());
        return {std::nullopt, 2};
    }
    cl.skillPixels = parsedSkill.fingerErrorPixels;
    return {cl, 0};
}
