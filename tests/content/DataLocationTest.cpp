// Where the game finds its data without --data: next to the installed program, through a build folder's marker, then
// in XDG_DATA_DIRS; a folder counts only when it holds game.json, and a miss names every place tried.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "content/data/DataError.h"
#include "content/data/DataLocation.h"

namespace {

namespace fs = std::filesystem;
using gamedata::FindDataDir;

/// A scratch tree, removed at the end of the test. Paths given to it are relative to its root.
class Tree {
public:
    Tree() {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("bowbounce-where-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(root_);
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path operator/(const std::string& relative) const { return root_ / relative; }
    /// A folder holding a game.json.
    fs::path Data(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        std::ofstream(root_ / relative / "game.json") << "{}";
        return root_ / relative;
    }
    fs::path Folder(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        return root_ / relative;
    }
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(root_ / relative) << text; }

private:
    fs::path root_;
};

std::string FindError(const fs::path& programDir, const char* xdg) {
    try {
        return "(found " + FindDataDir(programDir, xdg).string() + ")";
    } catch (const DataError& e) {
        return e.what();
    }
}

TEST(DataLocationTest, InstalledTreeIsFoundFromTheProgramFolderWhereverItWasCopied) {
    Tree t;
    const fs::path data = t.Data("copied/prefix/share/bowbounce");
    EXPECT_EQ(FindDataDir(t.Folder("copied/prefix/bin"), "/nonexistent"), data);
}

TEST(DataLocationTest, InstalledDataComesBeforeTheBuildMarkerAndXdg) {
    Tree t;
    const fs::path installed = t.Data("p/share/bowbounce");
    t.Data("checkout/data");
    t.Data("xdg/bowbounce");
    const fs::path bin = t.Folder("p/bin");
    t.Write("p/bin/bowbounce-data-dir", (t / "checkout/data").string() + "\n");
    EXPECT_EQ(FindDataDir(bin, (t / "xdg").c_str()), installed);
}

TEST(DataLocationTest, BuildMarkerNamesTheCheckoutsData) {
    struct Case {
        const char* marker;
        const char* expected;  // relative to the tree; "ABS" in the marker stands for the tree's root
    };
    const std::vector<Case> cases = {
        {"ABS/checkout/data\n", "checkout/data"},    // absolute, as CMake writes it
        {"ABS/checkout/data  \r\n", "checkout/data"},  // trailing blanks and a CR are not part of the name
        {"../checkout/data", "checkout/data"},       // relative: from the marker's own folder
    };
    for (const Case& c : cases) {
        Tree t;
        const fs::path data = t.Data("checkout/data");
        const fs::path build = t.Folder("build");
        std::string marker = c.marker;
        if (marker.rfind("ABS", 0) == 0) marker = (t / marker.substr(4)).string();
        t.Write("build/bowbounce-data-dir", marker);
        EXPECT_EQ(FindDataDir(build, "/nonexistent"), data) << c.marker;
    }
}

TEST(DataLocationTest, MovedBuildWhoseMarkerNamesNothingFallsThroughToXdg) {
    Tree t;
    const fs::path build = t.Folder("moved-build");
    t.Write("moved-build/bowbounce-data-dir", (t / "deleted-checkout/data").string() + "\n");
    t.Folder("empty-data/bowbounce");  // a folder without game.json is not data either
    const fs::path xdgData = t.Data("usr/share/bowbounce");
    const std::string xdg = (t / "empty-data").string() + ":" + (t / "usr/share").string();
    EXPECT_EQ(FindDataDir(build, xdg.c_str()), xdgData);
}

TEST(DataLocationTest, XdgEntriesAreTriedInOrderAndRelativeOnesIgnored) {
    Tree t;
    t.Data("second/bowbounce");
    const fs::path first = t.Data("first/bowbounce");
    t.Data("cwd/relative-xdg/bowbounce");  // a relative entry must not be taken from the working folder
    const fs::path cwd = fs::current_path();
    fs::current_path(t / "cwd");
    const std::string xdg = "relative-xdg::" + (t / "first").string() + ":" + (t / "second").string();
    EXPECT_EQ(FindDataDir({}, xdg.c_str()), first);
    fs::current_path(cwd);
}

TEST(DataLocationTest, UnsetOrEmptyXdgMeansUsrLocalShareThenUsrShare) {
    const std::vector<fs::path> expected = {"/usr/local/share/bowbounce", "/usr/share/bowbounce"};
    EXPECT_EQ(gamedata::DataDirCandidates({}, nullptr), expected);
    EXPECT_EQ(gamedata::DataDirCandidates({}, ""), expected);
}

TEST(DataLocationTest, NoDataAnywhereNamesEveryPlaceTriedAndTheOption) {
    Tree t;
    const fs::path bin = t.Folder("prefix/bin");
    const std::string xdg = (t / "a").string() + ":" + (t / "b").string();
    EXPECT_EQ(FindError(bin, xdg.c_str()),
              "bowbounce: no game data found (game.json in " + (t / "prefix/share/bowbounce").string() + ", " +
                  (t / "a/bowbounce").string() + ", " + (t / "b/bowbounce").string() +
                  "); name the data folder with --data DIR");
}

TEST(DataLocationTest, ProgramDirIsTheFolderOfThisTestProgram) {
    const fs::path dir = gamedata::ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(dir / "content_tests"));
}

}  // namespace
