#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Font;

/// One character's quad, in layout units.
struct GlyphQuad {
    glm::vec2 min{0.0f};     ///< bottom-left corner
    glm::vec2 max{0.0f};     ///< top-right corner
    glm::vec2 uvMin{0.0f};   ///< atlas coordinates at the top-left corner
    glm::vec2 uvMax{0.0f};   ///< atlas coordinates at the bottom-right corner
};

/// A laid-out block of text. Coordinates have y up and the origin at the block's top-left corner, so every
/// glyph lies at or below y = 0.
struct TextBlock {
    std::vector<GlyphQuad> glyphs;
    float width = 0.0f;         ///< the widest line, from its first pen position to its last advance
    float height = 0.0f;        ///< from the first line's ascent to the last line's descent
    float ascent = 0.0f;        ///< top of the block to the first baseline
    float lineAdvance = 0.0f;   ///< baseline to baseline
    int lines = 0;              ///< 0 for an empty text
};

/// Decodes one UTF-8 character at `i` and moves `i` past it; a broken sequence gives U+FFFD and skips one byte.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

/// Lays text out in lines: "\n" breaks a line, and lines wider than `maxWidth` (when above 0) break at their
/// last space (a single word wider than that stays whole). `scale` is layout units per font pixel; `alignX`
/// places each line in the block's width (0 left, 0.5 centred, 1 right). The scratch buffers keep their
/// capacity from call to call.
class TextLayout {
public:
    /// Lays out `text` and returns the block (valid until the next call).
    const TextBlock& Layout(const Font& font, std::string_view text, float scale, float maxWidth = 0.0f,
                            float alignX = 0.0f);

private:
    struct Line {
        std::size_t begin = 0, end = 0;  // codepoint range, trailing spaces excluded
        float width = 0.0f;
    };
    void BreakLines(const Font& font, float scale, float maxWidth);
    float Measure(const Font& font, std::size_t begin, std::size_t end, float scale) const;

    std::vector<char32_t> codepoints_;
    std::vector<Line> lines_;
    TextBlock block_;
};

}  // namespace engine
