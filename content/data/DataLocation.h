#pragma once
// Where the game's data folder is when the command line names none. The program looks, in this order:
//   1. next to itself as installed: BOWBOUNCE_INSTALLED_DATA_DIR ("../share/bowbounce" for the usual layout)
//      taken from the program's own folder, so an installed tree works wherever it was copied or moved;
//   2. a build folder: the build writes BUILD_DATA_MARKER next to its programs, naming the checkout's data/ folder,
//      so build/bowbounce and the test programs read the data being edited;
//   3. every absolute entry of XDG_DATA_DIRS (unset or empty: /usr/local/share:/usr/share) + "/bowbounce".
// A candidate counts when it holds game.json. Nothing is compiled in as an absolute path: a copied or moved build
// never silently reads some other tree's data, it falls through to the installed places or says where it looked.
#include <filesystem>
#include <string>
#include <vector>

namespace gamedata {

/// Name of the file a build folder writes next to its programs: one line, the data folder (relative paths are taken
/// from the file's own folder).
inline constexpr const char* BUILD_DATA_MARKER = "bowbounce-data-dir";

/// The folders to try, in order, for a program living in programDir (empty: unknown, the relative places are
/// skipped) and the value of XDG_DATA_DIRS (nullptr: unset). Reads the build marker if there is one.
std::vector<std::filesystem::path> DataDirCandidates(const std::filesystem::path& programDir, const char* xdgDataDirs);

/// The first candidate that holds game.json; throws DataError naming every folder it looked in.
std::filesystem::path FindDataDir(const std::filesystem::path& programDir, const char* xdgDataDirs);

/// The folder of the running program (from /proc/self/exe), or empty where the system does not say.
std::filesystem::path ProgramDir();

}  // namespace gamedata
