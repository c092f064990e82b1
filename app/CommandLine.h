#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// Everything the command line can ask of one run.
struct CommandLine {
    bool headless = false;
    std::filesystem::path saveDir;  ///< empty: the per-user data folder
    std::filesystem::path dataDir;  ///< empty: the built-in data
    std::optional<std::uint32_t> seed;
    std::vector<std::pair<std::string, int>> storeWrites;  ///< --store KEY=VALUE, in order
    std::string script;                                    ///< file name, "-" for standard input, empty for none
    std::filesystem::path trace;
    int autoplay = 0;
    float skillPixels = 8.0f;          ///< --skill: the built-in player's finger error, pixels of a 1080-wide screen
    int untilLevel = -1;               ///< --until-level: the built-in player stops once this level is reached
    std::filesystem::path autoplayReport;  ///< --autoplay-report: one JSON line per attempt
    std::filesystem::path screenshot;
    int frames = 60;
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    int fps = 0;            ///< --fps N: the frame rate the window loop keeps; 0 follows the display
    bool uncapped = false;  ///< --uncapped: no vsync and no pacing, frames as fast as they come (measuring)
    bool stats = false;     ///< --stats: one line a second on stderr with the frame rate, frame time and CPU
};

/// Result of parsing: either options to run with, or an exit status with its message already printed.
struct ParsedCommandLine {
    std::optional<CommandLine> options;
    int exitStatus = 0;
};

/// Parses argv; prints help, the version or one error line itself. Bad input exits with status 2.
ParsedCommandLine ParseCommandLine(int argc, char** argv);

/// The per-user folder for saves: $XDG_DATA_HOME/bowbounce, else ~/.local/share/bowbounce.
std::filesystem::path DefaultSaveDir();
