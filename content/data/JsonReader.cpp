/*
 * Turns the text of a data file into a Json tree and reads typed, range-checked values out of it,
 * reporting faults through FailAt as one DataError line. ParseFile loads the text for ParseText,
 * which runs nlohmann's SAX parser over a TreeBuilder and then reports whatever fault the builder
 * noted. JsonNode pairs a value of the finished tree with its path. ObjectReader holds faults
 * inside fields back, so its Finish must run after the fields are read or those faults are lost.
 */
#include "content/data/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace gamedata {

namespace {

// Decides whether JoinKey may write a key bare. A leading digit or an empty key is refused, so
// these appear quoted in brackets and cannot be taken for an index or vanish from the path.
bool IsIdentifier(std::string_view key) {
    if (key.empty()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

/// A message must stay on one line whatever the file holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

/// Line and column (both from 1) of the last character nlohmann read, from its count of characters read. This is
/// its own position, except that a line break belongs to the line it ends (nlohmann says "line N+1, column 0"); the
/// end of the input counts as one character after the last.
std::pair<std::size_t, std::size_t> LineColumn(const std::string& text, std::size_t charsRead) {
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < charsRead; ++i) {
        if (i > 0 && i - 1 < text.size() && text[i - 1] == '\n') {
            ++line;
            column = 0;
        }
        ++column;
    }
    return {line, column};
}

/// nlohmann's what() is "[json.exception.parse_error.101] parse error at line 4, column 7: syntax error ...";
/// the position is ours, the rest is the parser's message.
std::string ParserMessage(const std::string& what) {
    std::size_t start = 0;
    if (what.rfind("[json.exception.", 0) == 0) {
        const std::size_t close = what.find("] ");
        if (close != std::string::npos) start = close + 2;
    }
    // Searching from start skips the exception's prefix. If a marker is not found, start stays
    // where it was and more of the parser's text is shown, never an invalid offset.
    const std::size_t column = what.find(", column ", start);
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) start = colon + 2;
    }
    return what.substr(start);
}

/// Builds the tree like nlohmann's own parser, but refuses a field named twice in one object (nlohmann would keep
/// the last silently, and a copied block would quietly win over the one above it) and keeps the parse error's
/// position.
class TreeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    // Empty means no such fault. The test in ParseText is exact because JoinKey never returns an
    // empty string, even for an empty key.
    std::string duplicatePath;
    std::string tooDeepPath;
    bool failed = false;
    std::size_t errorPosition = 0;
    std::string errorMessage;

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    bool number_float(number_float_t v, const string_t&) { return Add(v); }
    bool string(string_t& v) { return Add(v); }
    // JSON text has no binary values, but the SAX interface requires the handler.
    bool binary(binary_t&) { return Add(nullptr); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Returning false stops the parser without a call to parse_error, so the recorded path is what
    // tells ParseText the reason.
    bool key(string_t& k) {
        Json& object = *stack_.back().value;
        if (object.contains(k)) {
            duplicatePath = JoinKey(stack_.back().path, k);
            return false;
        }
        // One pending key is enough: Slot uses it for the value that follows before a nested
        // object can overwrite it.
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // Stored and not thrown, since turning the position into a line and column needs the text,
        // which ParseText holds.
        failed = true;
        errorPosition = position;
        errorMessage = e.what();
        return false;
    }

private:
    // A container still being filled. The pointer stays valid because new values go only into the
    // innermost open container, so a parent's storage cannot grow and move while a child is open.
    struct Open_ {
        Json* value;
        std::string path;
    };

    // Where the next value goes, and its path.
    std::pair<Json*, std::string> Slot() {
        if (stack_.empty()) return {&root, ""};
        Open_& top = stack_.back();
        if (top.value->is_array()) {
            // The size before the push is the new element's index: with two elements present, the
            // next one is [2]. The null pushed here is a placeholder that the caller overwrites.
            const std::size_t index = top.value->size();
            top.value->push_back(nullptr);
            return {&top.value->back(), JoinIndex(top.path, index)};
        }
        // Adds the key with a null value; key() has already refused a repeated name, so no earlier
        // value is overwritten.
        Json& slot = (*top.value)[key_];
        return {&slot, JoinKey(top.path, key_)};
    }
    template <class V>
    bool Add(V&& v) {
        *Slot().first = Json(std::forward<V>(v));
        return true;
    }
    bool Open(Json empty) {
        // The slot is taken before the depth check so that the message can name the container that
        // went too deep: with 32 levels open, the 33rd is refused.
        auto [slot, path] = Slot();
        // Each open level keeps its path: without a bound, memory would grow with the square of the depth.
        if (stack_.size() >= static_cast<std::size_t>(DataRanges::MAX_NESTING)) {
            tooDeepPath = std::move(path);
            return false;
        }
        *slot = std::move(empty);
        stack_.push_back({slot, std::move(path)});
        return true;
    }
    bool Close() {
        // The container was filled in place through its pointer, so closing it has nothing to copy
        // into the parent.
        stack_.pop_back();
        return true;
    }

    std::vector<Open_> stack_;
    std::string key_;
};

}  // namespace

std::string Number(float value) {
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // The browser build's libc++ has no floating-point to_chars: the fewest digits that read back the same.
    for (int digits = 1; digits <= 9; ++digits) {
        // Tries 1 digit, then 2, and so on: 2.5 first prints as 2, which reads back differently,
        // then as 2.5, which matches. Nine significant digits are enough for every finite float.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
#else
    // Without a precision, to_chars writes the shortest text that reads back exactly. It adds no
    // terminating zero, so the string is built from the end pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

std::string JoinKey(const std::string& parent, std::string_view key) {
    if (IsIdentifier(key)) return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    // Dumping the key as JSON quotes it and escapes its control characters. The replace handler
    // matters because the default one throws on invalid UTF-8, and that exception would take the
    // place of the message being built.
    return parent + "[" + Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace) + "]";
}

std::string JoinIndex(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

void FailAt(const std::string& file, const std::string& path, std::string_view message) {
    std::string line = file + ": ";
    if (!path.empty()) line += path + ": ";
    line += message;
    throw DataError(OneLine(std::move(line)));
}

Json ParseText(const std::string& text, const std::string& shownName) {
    TreeBuilder builder;
    const bool ok = Json::sax_parse(text, &builder);
    if (builder.failed) {
        const auto [line, column] = LineColumn(text, builder.errorPosition);
        FailAt(shownName, "",
               "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                   ParserMessage(builder.errorMessage));
    }
    // The builder stops at its first fault, so at most one of these paths is set and the order of
    // the two checks does not matter.
    if (!builder.duplicatePath.empty()) FailAt(shownName, builder.duplicatePath, "duplicate field");
    if (!builder.tooDeepPath.empty())
        FailAt(shownName, builder.tooDeepPath,
               "expected at most " + std::to_string(DataRanges::MAX_NESTING) +
                   " levels of nested objects and arrays, got more");
    if (!ok) FailAt(shownName, "", "invalid JSON");
    // A member is not moved implicitly on return; without std::move the whole tree would be
    // copied.
    return std::move(builder.root);
}

Json ParseFile(const std::filesystem::path& file, const std::string& shownName) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only on reading, so it is ruled out
    // first. For a missing file this test is false and the open below reports it.
    if (std::filesystem::is_directory(file, ec)) FailAt(shownName, "", "cannot open file");
    std::ifstream in(file, std::ios::binary);
    if (!in) FailAt(shownName, "", "cannot open file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) FailAt(shownName, "", "cannot open file");
    return ParseText(text, shownName);
}

std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        default: return "something else";
    }
}

std::string Shown(const Json& value) {
    if (value.is_object() || value.is_array()) return KindOf(value);
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (s.size() > 40) {
            // The limits are bytes: longer than 40 becomes at most 37 plus three dots. The steps
            // below remove trailing continuation bytes and then their lead byte, so a non-ASCII
            // character at the cut goes entirely, even if it was complete.
            s.resize(37);
            // Do not cut a UTF-8 sequence in half.
            while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
            if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80)) s.pop_back();
            s += "...";
        }
        return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return value.dump();
}

// Only the path is owned. The value and the file name are kept as pointers, so both must outlive
// the node, and the tree must not be changed while nodes point into it.
JsonNode::JsonNode(const Json& value, std::string path, const std::string& file)
    : value_(&value), path_(std::move(path)), file_(&file) {}

void JsonNode::Fail(std::string_view message) const { FailAt(*file_, path_, message); }

void JsonNode::ExpectedType(std::string_view what) const {
    Fail("expected " + std::string(what) + ", got " + KindOf(*value_));
}

void JsonNode::ExpectedValue(std::string_view what) const {
    Fail("expected " + std::string(what) + ", got " + Shown(*value_));
}

JsonNode JsonNode::Child(std::string_view key) const {
    // For an absent key at() throws nlohmann's own exception, not a DataError, which is why
    // ObjectReader asks contains() before it calls Child.
    return JsonNode(value_->at(std::string(key)), JoinKey(path_, key), *file_);
}

JsonNode JsonNode::Child(std::size_t index) const { return JsonNode(value_->at(index), JoinIndex(path_, index), *file_); }

std::vector<JsonNode> JsonNode::Items(std::string_view what) const {
    if (!value_->is_array()) ExpectedType(what);
    std::vector<JsonNode> items;
    items.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) items.push_back(Child(i));
    return items;
}

float JsonNode::Float(const NumberRange& range) const {
    const std::string what =
        "a number " + Number(range.min) + " … " + Number(range.max) + " (" + std::string(range.unit) + ")";
    if (!value_->is_number()) ExpectedType(what);
    // Compared in double precision, so that 1e300 is not first turned into an infinity.
    const double v = value_->get<double>();
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(v >= range.min && v <= range.max)) ExpectedValue(what);
    return static_cast<float>(v);
}

int JsonNode::Int(int min, int max) const {
    const std::string what = "an integer " + std::to_string(min) + " … " + std::to_string(max);
    if (!value_->is_number()) ExpectedType(what);
    const double v = value_->get<double>();
    // 3.0 passes and 2.5 fails the floor test. 1e30 is whole, so the range test has to stop it
    // before the cast, where a value too large for int would be undefined behaviour.
    if (v != std::floor(v) || v < min || v > max) ExpectedValue(what);
    return static_cast<int>(v);
}

bool JsonNode::Bool() const {
    if (!value_->is_boolean()) ExpectedType("true or false");
    return value_->get<bool>();
}

std::string JsonNode::String() const {
    if (!value_->is_string()) ExpectedType("a string");
    return value_->get<std::string>();
}

glm::vec3 JsonNode::Vec3(const PositionRange& range) const {
    if (!value_->is_array()) ExpectedType("a position [x, y, z]");
    // Gives the element count, because ExpectedType would only say "got an array".
    if (value_->size() != 3) Fail("expected a position [x, y, z], got an array of " + std::to_string(value_->size()));
    // Braces evaluate left to right, so with several bad axes the first one is reported.
    return {Child(0).Float(range.x), Child(1).Float(range.y), Child(2).Float(range.z)};
}

// The node is held by reference and must live until Finish has run.
ObjectReader::ObjectReader(const JsonNode& node) : node_(node) {
    if (!node.json().is_object()) node.ExpectedType("an object");
}

void ObjectReader::Finish() {
    for (const auto& item : node_.json().items()) {
        bool known = false;
        // A name is known once Required or Optional was called with it, whether or not the field
        // was present. Every field the format allows must therefore be asked for before Finish, or
        // a valid file is rejected.
        for (const std::string& k : known_) known = known || k == item.key();
        if (!known) FailAt(node_.file(), JoinKey(node_.path(), item.key()), "unknown field");
    }
    // Reached only when no field is unknown. A nested ReadObject throws from its own Finish into
    // the outer reader's Keep, so an unknown field of the outer object is reported ahead of any
    // fault inside the inner one.
    if (fault_) throw *fault_;
}

}  // namespace gamedata
