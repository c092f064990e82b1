/*
 * Turns a window placement into five lines of text and back, and keeps that text in a file between
 * runs. Load passes the whole file to Parse and Save writes what Format returns, so Format and
 * Parse must agree on field names and order.
 */
#include "engine/platform/WindowPlacement.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/scene/Log.h"

namespace engine {

std::string WindowPlacement::Format() const {
    std::ostringstream out;
    out << "x " << x << "\ny " << y << "\nwidth " << width << "\nheight " << height << "\nfullscreen "
        << (fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::optional<WindowPlacement> WindowPlacement::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    WindowPlacement p;
    struct Field {
        const char* name;
        int* value;
    };
    int fullscreen = 0;
    const Field fields[] = {{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height},
                            {"fullscreen", &fullscreen}};
    // Order matters: "y 5" before "x 3" fails on the first field. Text after the fifth pair is not
    // looked at.
    for (const Field& field : fields) {
        std::string name;
        long long value = 0;
        // The range check comes before the cast, so narrowing to int loses nothing: "width
        // 5000000" is refused, not wrapped.
        if (!(in >> name >> value) || name != field.name || value < -1'000'000 || value > 1'000'000) {
            error = std::string("expected \"") + field.name + " <integer>\"";
            return std::nullopt;
        }
        *field.value = static_cast<int>(value);
    }
    if (p.width < 1 || p.height < 1) {
        error = "width and height must be at least 1";
        return std::nullopt;
    }
    if (fullscreen != 0 && fullscreen != 1) {
        error = "fullscreen must be 0 or 1";
        return std::nullopt;
    }
    p.fullscreen = fullscreen == 1;
    return p;
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;  // the first run: no placement yet
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto placement = Parse(text.str(), error);
    if (!placement) Log::Warn("{}: {}; the window opens at its default place", file.string(), error);
    return placement;
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    // The error is not checked here; if the folder is still missing, the write below fails and
    // logs it.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << Format();
        // Flushing brings out write errors while they can still be reported; a failed open ends up
        // here too.
        if (!out.flush()) {
            Log::Warn("{}: could not write the window placement", temporary.string());
            return false;
        }
    }
    // The stream's block has ended, so the file is closed before it takes the final name.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Warn("{}: could not write the window placement ({})", file.string(), ec.message());
        // This call overwrites ec, so the message has to be logged first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
