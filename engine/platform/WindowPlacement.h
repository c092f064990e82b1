#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Where the game window was and how big, so the next run opens it there again.
struct WindowPlacement {
    int x = 0, y = 0;            ///< top-left corner on the desktop, window units
    int width = 0, height = 0;   ///< the windowed size (kept while fullscreen), window units
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;

    /// Five lines of "name value": x, y, width, height, fullscreen (0 or 1).
    std::string Format() const;
    /// Reads what Format writes; nullopt (with `error` naming the field) for anything else, or a size below 1.
    static std::optional<WindowPlacement> Parse(const std::string& text, std::string& error);

    /// The placement kept in `file`; nullopt when there is none yet or it cannot be read (logged: the window then
    /// opens at its default place, and the file is written anew at the end of the run).
    static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
    /// Writes the placement to `file` (through a temporary file, so a crash never leaves half of one). False
    /// with a log line on failure.
    bool Save(const std::filesystem::path& file) const;

    /// The file name in the save folder.
    static constexpr const char* kFileName = "window.txt";
};

}  // namespace engine
