#pragma once
// A scratch copy of the shipped data for tests of the data loader: a fresh folder holding game.json and
// levels.json, where a test replaces one file and loads the folder.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/data/JsonReader.h"

namespace datadir {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

/// A shipped data file, parsed with its fields in file order.
inline Json Shipped(const char* name) { return Json::parse(ReadText(GameData::DefaultDir() / name)); }

/// A fresh folder with the shipped data files in it, removed at the end of the test.
class DataDir {
public:
    DataDir() {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("bowbounce-data-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(path_);
        fs::copy_file(GameData::DefaultDir() / "game.json", path_ / "game.json");
        fs::copy_file(GameData::DefaultDir() / "levels.json", path_ / "levels.json");
    }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const fs::path& path() const { return path_; }
    void Write(const char* name, const std::string& text) const { WriteText(path_ / name, text); }
    void Write(const char* name, const Json& json) const { Write(name, json.dump(2)); }
    /// The file's name as the loader shows it.
    std::string Shown(const char* name) const { return (path_ / name).string(); }
    /// The one line Load throws, after "<file>: ", or a note that it loaded.
    std::string Fault(const char* file) const {
        try {
            GameData::Load(path_);
        } catch (const DataError& e) {
            const std::string line = e.what();
            const std::string prefix = Shown(file) + ": ";
            return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "(in another file) " + line;
        }
        return "(loaded without error)";
    }

private:
    fs::path path_;
};

}  // namespace datadir
