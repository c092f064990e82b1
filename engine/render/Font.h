#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

/// One character of the font atlas. Lengths are font pixels at the baked size, y up from the baseline.
struct Glyph {
    float advance = 0.0f;       ///< how far the pen moves after this character
    glm::vec2 boxMin{0.0f};     ///< bottom-left of the quad relative to the pen (distance-field margin included)
    glm::vec2 boxMax{0.0f};     ///< top-right of the quad relative to the pen
    glm::vec2 uvMin{0.0f};      ///< atlas coordinates of the quad's top-left corner (v grows down the atlas)
    glm::vec2 uvMax{0.0f};      ///< atlas coordinates of the quad's bottom-right corner
};

/// A TrueType font baked into a single-channel signed-distance-field atlas, so text stays sharp at any size.
///
/// Holds ASCII, Latin-1 and the common typographic punctuation; any other character is drawn as '?'. The atlas
/// is plain memory: the renderer uploads it, and text layout works without a GPU.
class Font {
public:
    /// Loads and bakes a font file. On failure returns nullptr and sets `error` to one line naming the file.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    /// The font the game draws its text with (DejaVu Sans).
    static std::string DefaultPath();

    /// The glyph of a character, or of '?' when the atlas lacks it.
    const Glyph& GlyphFor(char32_t codepoint) const;
    /// True when the atlas holds the character itself.
    bool Has(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    /// Extra pen movement between two characters (negative brings them closer), font pixels.
    float Kerning(char32_t left, char32_t right) const;

    /// Height above the baseline of the tallest letters, font pixels (positive).
    float ascent() const { return ascent_; }
    /// Depth below the baseline of the lowest letters, font pixels (negative).
    float descent() const { return descent_; }
    /// Extra space between two lines, font pixels.
    float lineGap() const { return lineGap_; }
    /// Height of a capital letter (H), font pixels.
    float capHeight() const { return capHeight_; }

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    /// Row-major distance values, row 0 at the top; 128 lies on the outline, more is inside.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }

    ~Font();

private:
    Font();
    bool Bake(std::string& error);

    struct Info;  // stb_truetype's font info, kept for kerning
    std::unique_ptr<Info> info_;
    std::vector<unsigned char> file_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    const Glyph* fallback_ = nullptr;
    float scale_ = 1.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f, capHeight_ = 0.0f;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
};

}  // namespace engine
