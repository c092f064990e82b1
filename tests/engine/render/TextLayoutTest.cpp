// Text on the CPU: the font atlas, UTF-8, line breaks, wrapping and alignment of laid-out glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Loads the default font and checks, without a display, how it turns text into placed glyph quads,
// along with UTF-8 decoding and the errors for a bad font file. The suite shares one font through
// a static pointer, while each test has its own TextLayout. Layout hands back a block by
// reference, so tests that compare two layouts copy the block or its numbers before calling it
// again. Heights run upwards from the block's top at 0, so lower lines have more negative y.
class LetteringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The static pointer owns the font from here until TearDownTestSuite deletes it.
        font = Font::Load(Font::DefaultPath(), error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    static inline Font* font = nullptr;
    TextLayout layout;
};

float MinY(const TextBlock& b) {
    // Starts at the block's top, so a block without glyphs gives 0 and the result is never
    // positive.
    float y = 0.0f;
    for (const GlyphQuad& g : b.glyphs) y = std::min(y, g.min.y);
    return y;
}

}  // namespace

TEST(Utf8Test, EachCharacterIsDecodedWholeAndBrokenBytesBecomeOneReplacement) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
    };
    // Literals are split before an A because a hex escape swallows every hex digit after it:
    // "\x80A" would be one escape. After a broken byte, decoding resumes at the next one, so E2 82
    // at the end gives two replacements, and the A after a lone C3 survives.
    const Case cases[] = {
        {"ascii", "Ab", {U'A', U'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x8E\xAF", {0x1F3AF}},
        {"a stray continuation byte", "\x80" "A", {0xFFFD, U'A'}},
        {"cut off at the end", "A\xE2\x82", {U'A', 0xFFFD, 0xFFFD}},
        {"interrupted", "\xC3" "A", {0xFFFD, U'A'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        // The loop has no step of its own: NextCodepoint moves i past the bytes it used, and must
        // move it at least one for the loop to end.
        for (std::size_t i = 0; i < c.text.size();) decoded.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(decoded, c.expected) << c.name;
    }
}

TEST(FontFileTest, AMissingOrBogusFontIsAOneLineErrorNamingTheFile) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/Font.ttf", error), nullptr);
    EXPECT_EQ(error, "font /nonexistent/Font.ttf: cannot open the file");

    const auto bogus = std::filesystem::temp_directory_path() / "bowbounce-not-a-font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(bogus) << "this is a text file, not a font";
    EXPECT_EQ(Font::Load(bogus.string(), error), nullptr);
    EXPECT_EQ(error, "font " + bogus.string() + ": not a TrueType font");
    std::filesystem::remove(bogus);
}

TEST_F(LetteringTest, TheAtlasHoldsTheGamesCharactersAndStandsInForTheRest) {
    for (char32_t c : {U'A', U'z', U'0', U'9', U'?', U'!', char32_t(0xE9), char32_t(0x2026)})
        EXPECT_TRUE(font->Has(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    EXPECT_FALSE(font->Has(0x1F3AF));
    EXPECT_EQ(&font->GlyphFor(0x1F3AF), &font->GlyphFor(U'?'));
    const Glyph& a = font->GlyphFor(U'A');
    EXPECT_GT(a.uvMax.x, a.uvMin.x);
    EXPECT_GT(a.uvMax.y, a.uvMin.y) << "atlas rows run down from the top";
    EXPECT_GT(font->capHeight(), 0.0f);
    EXPECT_LT(font->capHeight(), font->ascent());
    EXPECT_LT(font->descent(), 0.0f);
}

TEST_F(LetteringTest, AnEmptyTextHasNoLinesAndNoGlyphs) {
    const TextBlock& b = layout.Layout(*font, "", 1.0f);
    EXPECT_EQ(b.lines, 0);
    EXPECT_TRUE(b.glyphs.empty());
    EXPECT_EQ(b.width, 0.0f);
}

TEST_F(LetteringTest, SizesScaleLinearlyAndSpacesTakeRoomWithoutAQuad) {
    // Taken by value, so these numbers hold whatever the next Layout call does with its block.
    const TextBlock small = layout.Layout(*font, "Buy 10", 1.0f);
    const float width = small.width, height = small.height;
    EXPECT_EQ(small.glyphs.size(), 5u) << "the space is advance only";
    const TextBlock& big = layout.Layout(*font, "Buy 10", 3.0f);
    EXPECT_NEAR(big.width, 3.0f * width, 1e-3f);
    EXPECT_NEAR(big.height, 3.0f * height, 1e-3f);
    EXPECT_NEAR(big.height, 3.0f * (font->ascent() - font->descent()), 1e-3f);
    EXPECT_GT(layout.Layout(*font, "Buy 100", 1.0f).width, width);
}

TEST_F(LetteringTest, GlyphsHangFromTheBlocksTopLeftCorner) {
    const TextBlock& b = layout.Layout(*font, "Hg", 1.0f);
    for (const GlyphQuad& g : b.glyphs) {
        EXPECT_LE(g.max.y, 0.5f) << "nothing above the block's top";
        EXPECT_GE(g.min.x, -font->GlyphFor(U'H').advance) << "nothing far left of the start";
    }
    // H's outline stands on the first baseline, at -ascent (its quad carries the distance margin around it).
    const GlyphQuad& h = b.glyphs[0];
    // The margin is equal above and below, so it drops out of the quad's middle. With an ascent of
    // 20 and capitals 14 high, the middle would be at -20 + 7 = -13.
    EXPECT_NEAR((h.min.y + h.max.y) * 0.5f, -b.ascent + font->capHeight() * 0.5f, 1.0f);
    EXPECT_LT(b.glyphs[1].min.y, h.min.y) << "the g descends below the baseline";
}

TEST_F(LetteringTest, ANewlineStartsALineOneLineAdvanceLower) {
    const TextBlock& b = layout.Layout(*font, "Win\nLose", 1.0f);
    EXPECT_EQ(b.lines, 2);
    EXPECT_NEAR(b.height, font->ascent() - font->descent() + b.lineAdvance, 1e-3f);
    // Glyph 3 is the L: W, i and n are 0 to 2, and the newline adds no quad.
    EXPECT_NEAR(b.glyphs[3].min.y - b.glyphs[0].min.y, -b.lineAdvance, 1e-3f) << "L sits one line under W";
    EXPECT_NEAR(b.glyphs[3].min.x, b.glyphs[0].min.x, 2.0f) << "each line starts at the left edge";
}

TEST_F(LetteringTest, EachLineIsAlignedInsideTheBlocksWidth) {
    struct Case {
        float alignX;
        float shortLineStart;  // as a share of the width difference between the lines
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}}) {
        const TextBlock& wide = layout.Layout(*font, "Coins", 1.0f);
        const float longWidth = wide.width;
        const float longStart = wide.glyphs[0].min.x;
        const TextBlock& narrowOnly = layout.Layout(*font, "Cat", 1.0f);
        const float shortWidth = narrowOnly.width;
        const TextBlock& both = layout.Layout(*font, "Coins\nCat", 1.0f, 0.0f, c.alignX);
        EXPECT_NEAR(both.width, longWidth, 1e-3f);
        EXPECT_NEAR(both.glyphs[0].min.x, longStart, 1e-3f) << "the widest line fills the block";
        // Glyph 5 is the C of "Cat", after the five of "Coins". Both lines start with the same
        // letter, so its side margin cancels out. With widths of 50 and 30, alignX 0.5 moves the
        // short line by 10.
        EXPECT_NEAR(both.glyphs[5].min.x - longStart, (longWidth - shortWidth) * c.shortLineStart, 1e-3f)
            << "alignX " << c.alignX;
    }
}

TEST_F(LetteringTest, LongLinesWrapAtTheirLastSpaceButASingleLongWordStaysWhole) {
    const float oneWord = layout.Layout(*font, "Merge", 1.0f).width;
    // One and a half times "Merge" has room for each word alone but not for two together, hence
    // three lines.
    const TextBlock& wrapped = layout.Layout(*font, "Merge two archers", 1.0f, oneWord * 1.5f);
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, oneWord * 1.5f);
    // Only a glyph on the third line can reach below two line advances.
    EXPECT_LT(MinY(wrapped), -2.0f * wrapped.lineAdvance);

    const TextBlock& unbroken = layout.Layout(*font, "Unbreakable", 1.0f, oneWord * 0.5f);
    EXPECT_EQ(unbroken.lines, 1);
    EXPECT_GT(unbroken.width, oneWord * 0.5f);
}

TEST_F(LetteringTest, UnknownCharactersStillTakeTheirPlace) {
    const float known = layout.Layout(*font, "A?B", 1.0f).width;
    const TextBlock& b = layout.Layout(*font, "A\xF0\x9F\x8E\xAF" "B", 1.0f);
    EXPECT_EQ(b.glyphs.size(), 3u);
    EXPECT_NEAR(b.width, known, 1.0f);
}
