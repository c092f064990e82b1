/*
 * Converts UTF-8 text into positioned glyph quads. Layout decodes the text into codepoints_,
 * BreakLines splits these into index ranges with measured widths, and a last pass walks each range
 * to place quads, moving the baseline down line by line. Measure and that last pass add up
 * advances and kerning the same way, which keeps alignment exact. The buffers and the returned
 * block are members reused by each call, so one TextLayout can't serve two threads at once.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {

// Needs i < text.size(). The lead byte gives the length and the top bits, then each further byte
// adds six: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = U+00E9.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= text.size()) {  // cut off at the end of the text
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Skipping just the lead byte lets the next call read the byte that broke the
            // sequence: C3 41 gives U+FFFD, then "A".
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

float TextLayout::Measure(const Font& font, std::size_t begin, std::size_t end, float scale) const {
    float pen = 0.0f;
    for (std::size_t k = begin; k < end; ++k) {
        pen += font.GlyphFor(codepoints_[k]).advance;
        // Kerning counts only between two characters inside the range, so a line's last character
        // isn't kerned against the next line.
        if (k + 1 < end) pen += font.Kerning(codepoints_[k], codepoints_[k + 1]);
    }
    return pen * scale;
}

void TextLayout::BreakLines(const Font& font, float scale, float maxWidth) {
    lines_.clear();
    const auto trimmed = [&](std::size_t begin, std::size_t end) {
        while (end > begin && codepoints_[end - 1] == U' ') --end;
        return Line{begin, end, Measure(font, begin, end, scale)};
    };
    std::size_t lineBegin = 0;
    std::size_t lastSpace = std::string_view::npos;  // a space of the current line, where it may break
    float pen = 0.0f;
    // Runs one step past the end so that the last line is closed by the same branch as a newline.
    // Text ending in "\n" therefore gets an extra empty line.
    for (std::size_t k = 0; k <= codepoints_.size(); ++k) {
        if (k == codepoints_.size() || codepoints_[k] == U'\n') {
            lines_.push_back(trimmed(lineBegin, k));
            lineBegin = k + 1;
            lastSpace = std::string_view::npos;
            pen = 0.0f;
            continue;
        }
        pen += font.GlyphFor(codepoints_[k]).advance * scale;
        // A space never triggers a break itself, since trailing spaces are trimmed from the line
        // anyway.
        if (codepoints_[k] == U' ') {
            lastSpace = k;
            continue;
        }
        // With advances of 10, no kerning, scale 1 and maxWidth 50, "abc def" reaches 60 at "e":
        // "abc" becomes a line, and pen restarts at 20 for the "de" already passed.
        if (maxWidth > 0.0f && pen > maxWidth && lastSpace != std::string_view::npos) {
            lines_.push_back(trimmed(lineBegin, lastSpace));
            lineBegin = lastSpace + 1;
            lastSpace = std::string_view::npos;
            pen = Measure(font, lineBegin, k + 1, scale);
        }
    }
}

const TextBlock& TextLayout::Layout(const Font& font, std::string_view text, float scale, float maxWidth,
                                    float alignX) {
    codepoints_.clear();
    for (std::size_t i = 0; i < text.size();) codepoints_.push_back(NextCodepoint(text, i));
    block_.glyphs.clear();
    block_.ascent = font.ascent() * scale;
    // Descent is subtracted, so it is expected to be negative: ascent 8, descent -2 and gap 1 give
    // 11 at scale 1, and two lines are 10 + 11 = 21 high.
    block_.lineAdvance = (font.ascent() - font.descent() + font.lineGap()) * scale;
    if (codepoints_.empty()) {
        block_.width = block_.height = 0.0f;
        block_.lines = 0;
        return block_;
    }
    BreakLines(font, scale, maxWidth);
    block_.lines = static_cast<int>(lines_.size());
    block_.width = 0.0f;
    for (const Line& line : lines_) block_.width = std::max(block_.width, line.width);
    block_.height =
        (font.ascent() - font.descent()) * scale + static_cast<float>(block_.lines - 1) * block_.lineAdvance;

    float baseline = -block_.ascent;
    for (const Line& line : lines_) {
        float pen = (block_.width - line.width) * alignX;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Glyph& g = font.GlyphFor(codepoints_[k]);
            // Glyphs with an empty box need no quad but still move the pen.
            if (g.boxMax.x > g.boxMin.x) {
                GlyphQuad q;
                q.min = glm::vec2(pen, baseline) + g.boxMin * scale;
                q.max = glm::vec2(pen, baseline) + g.boxMax * scale;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                block_.glyphs.push_back(q);
            }
            pen += g.advance * scale;
            if (k + 1 < line.end) pen += font.Kerning(codepoints_[k], codepoints_[k + 1]) * scale;
        }
        baseline -= block_.lineAdvance;
    }
    return block_;
}

}  // namespace engine
