#pragma once
// Reading the data files: parsing with exact positions, and walking the tree with a JSON path in hand so that every
// fault becomes one DataError line. Internal to content/; the game sees only the structs of GameData.h.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "content/data/DataError.h"
#include "content/data/DataRanges.h"

namespace gamedata {

/// Keeps the fields of an object in file order, so the first unknown field reported is the first one in the file.
using Json = nlohmann::ordered_json;

/// Reads and parses `file`; `shownName` is the file's name in messages. A missing file, bad JSON (with line and
/// column), a field named twice in one object and nesting deeper than DataRanges::MAX_NESTING are DataErrors.
Json ParseFile(const std::filesystem::path& file, const std::string& shownName);
/// Parses `text`, as ParseFile does after reading it.
Json ParseText(const std::string& text, const std::string& shownName);

/// `parent.key`, or `parent["odd key"]` for a key that is not a plain identifier; `key` alone at the top.
std::string JoinKey(const std::string& parent, std::string_view key);
/// `parent[index]`.
std::string JoinIndex(const std::string& parent, std::size_t index);
/// Throws `<file>: <path>: <message>` (or `<file>: <message>` at the top).
[[noreturn]] void FailAt(const std::string& file, const std::string& path, std::string_view message);

/// A value of a parsed file with its path, for reading it and for blaming it.
class JsonNode {
public:
    JsonNode(const Json& value, std::string path, const std::string& file);

    const Json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return *file_; }

    /// Throws `<file>: <path>: <message>`.
    [[noreturn]] void Fail(std::string_view message) const;
    /// Throws "expected <what>, got <kind of value>" ("a string", "an array", ...).
    [[noreturn]] void ExpectedType(std::string_view what) const;
    /// Throws "expected <what>, got <the value itself>" (a scalar as JSON, a container by its kind).
    [[noreturn]] void ExpectedValue(std::string_view what) const;

    JsonNode Child(std::string_view key) const;
    JsonNode Child(std::size_t index) const;

    /// The elements of an array; anything else is "expected <what>".
    std::vector<JsonNode> Items(std::string_view what = "an array") const;
    /// A number within `range`: "expected a number 0 … 60 (seconds), got 1e+30" otherwise.
    float Float(const NumberRange& range) const;
    /// An integer in [min, max]; a float with a whole value counts.
    int Int(int min, int max) const;
    bool Bool() const;
    std::string String() const;
    /// A position [x, y, z], each axis within its range.
    glm::vec3 Vec3(const PositionRange& range) const;

private:
    const Json* value_;
    std::string path_;
    const std::string* file_;
};

/// The shortest text that reads back as `value`: 0, 2.5, -0.45.
std::string Number(float value);
/// "a string", "a number", "an object", ... for messages.
std::string KindOf(const Json& value);
/// The value for a message: scalars as JSON (long strings cut), containers by their kind.
std::string Shown(const Json& value);

/// Reads the fields of one object. A fault inside a field is kept and reported only after the unknown fields have
/// been checked, because a misspelt field usually explains a missing one: `levels[0].enemys: unknown field` says
/// more than `levels[0].enemies: missing required field`.
class ObjectReader {
public:
    /// Fails at once unless the node is an object.
    explicit ObjectReader(const JsonNode& node);

    /// Calls read(child); a missing field is "missing required field".
    template <class Read>
    void Required(std::string_view key, Read&& read) {
        Field(key, true, read);
    }
    /// Calls read(child) when the field is present; returns whether it was.
    template <class Read>
    bool Optional(std::string_view key, Read&& read) {
        return Field(key, false, read);
    }
    /// Throws the first unknown field, else the first fault kept from the fields.
    void Finish();

    const JsonNode& node() const { return node_; }

private:
    template <class Read>
    bool Field(std::string_view key, bool required, Read& read) {
        known_.emplace_back(key);
        if (!node_.json().contains(key)) {
            if (required) Keep([&] { FailAt(node_.file(), JoinKey(node_.path(), key), "missing required field"); });
            return false;
        }
        Keep([&] { read(node_.Child(key)); });
        return true;
    }
    template <class Body>
    void Keep(Body&& body) {
        try {
            body();
        } catch (const DataError& e) {
            if (!fault_) fault_ = e;
        }
    }

    const JsonNode& node_;
    std::vector<std::string> known_;
    std::optional<DataError> fault_;
};

/// Runs body(reader) over an object's fields, then checks it (ObjectReader::Finish).
template <class Body>
void ReadObject(const JsonNode& node, Body&& body) {
    ObjectReader reader(node);
    body(reader);
    reader.Finish();
}

}  // namespace gamedata
