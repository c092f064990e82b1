/*
 * Lists the folders that may hold the game's data, in order of preference, and picks the first
 * with a game.json in it. FindDataDir walks the list from DataDirCandidates and, when no folder
 * fits, throws a DataError that quotes the list. An empty path means "not known" or "nothing
 * named" here, so a missing marker or a failed lookup shortens the list and does not end the
 * search.
 */
#include "content/data/DataLocation.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

#include "content/data/DataError.h"

// BOWBOUNCE_INSTALLED_DATA_DIR: the data folder relative to the program's, from the install layout (CMakeLists.txt).

namespace fs = std::filesystem;

namespace gamedata {
namespace {

/// The folder named by a build marker in programDir, or empty when there is no marker or it names nothing.
fs::path ReadBuildMarker(const fs::path& programDir) {
    std::ifstream in(programDir / BUILD_DATA_MARKER);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    // Drops the carriage return of a CRLF file and trailing blanks, which would otherwise become
    // part of the folder's name.
    const auto end = line.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return {};
    line.erase(end + 1);
    const fs::path dir(line);
    return dir.is_absolute() ? dir : programDir / dir;
}

/// XDG_DATA_DIRS split at ':', relative entries dropped as the base directory rules ask.
std::vector<fs::path> XdgDataDirs(const char* value) {
    const std::string_view dirs = value && *value ? value : "/usr/local/share:/usr/share";
    std::vector<fs::path> out;
    size_t start = 0;
    // "/a:/b" gives start 0, then 3, then 6, which is past size 5 and ends the loop. Empty entries
    // from doubled or trailing colons are not absolute, so they drop out below.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path entry(dirs.substr(start, end - start));
        if (entry.is_absolute()) out.push_back(entry);
        start = end + 1;
    }
    return out;
}

bool HoldsGameData(const fs::path& dir) {
    std::error_code error;
    // With the error_code form a folder that cannot be examined counts as having no data, and the
    // search goes on.
    return fs::is_regular_file(dir / "game.json", error);
}

}  // namespace

std::vector<fs::path> DataDirCandidates(const fs::path& programDir, const char* xdgDataDirs) {
    std::vector<fs::path> out;
    if (!programDir.empty()) {
        out.push_back((programDir / BOWBOUNCE_INSTALLED_DATA_DIR).lexically_normal());
        if (fs::path marked = ReadBuildMarker(programDir); !marked.empty()) out.push_back(marked.lexically_normal());
    }
    for (const fs::path& dir : XdgDataDirs(xdgDataDirs)) out.push_back((dir / "bowbounce").lexically_normal());
    return out;
}

fs::path FindDataDir(const fs::path& programDir, const char* xdgDataDirs) {
    const std::vector<fs::path> candidates = DataDirCandidates(programDir, xdgDataDirs);
    for (const fs::path& dir : candidates)
        if (HoldsGameData(dir)) return dir;
    std::string looked;
    for (const fs::path& dir : candidates) looked += (looked.empty() ? "" : ", ") + dir.string();
    throw DataError("bowbounce: no game data found (game.json in " + looked +
                    "); name the data folder with --data DIR");
}

fs::path ProgramDir() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

}  // namespace gamedata
