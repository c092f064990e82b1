#pragma once
#include <filesystem>

/// Writes every event raise as one JSON line: {"frame":12,"event":"OnLevelDone","payload":true}.
class TraceWriter {
public:
    /// Opens (truncates) the file and installs the engine's trace hook. Returns false with a message on failure.
    static bool Open(const std::filesystem::path& file);
    /// Removes the hook and closes the file.
    static void Close();
};
