/*
 * Loads a TrueType file, bakes a fixed set of characters into one distance-field atlas in memory,
 * and answers glyph and kerning queries. Load reads the bytes, prepares stb_truetype on them and
 * calls Bake, which measures the font, computes the distance fields in parallel tasks, packs them
 * and fills glyphs_. A Font leaves Load only after Bake has set fallback_, which GlyphFor relies
 * on.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/platform/BackgroundLaunch.h"

#ifndef BOWBOUNCE_FONT_FILE
#define BOWBOUNCE_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

// Baked at 40 px from baseline-to-baseline; with a 5 px distance margin that is sharp from tiny labels to titles.
constexpr float kBakeHeight = 40.0f;
// Values drop by 128 / 5 = 25.6 per pixel away from the outline, so they reach 0 about where this
// margin ends.
constexpr int kPadding = 5;
constexpr int kAtlasWidth = 1024;
constexpr std::size_t kBakeTasks = 4;

/// The characters baked into the atlas.
std::vector<char32_t> Repertoire() {
    std::vector<char32_t> chars;
    for (char32_t c = 32; c < 127; ++c) chars.push_back(c);
    for (char32_t c = 160; c < 256; ++c) chars.push_back(c);
    chars.insert(chars.end(), {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192});
    return chars;
}

// stb allocates pixels and Bake frees them after copying. They stay null for a character without
// an outline, such as the space, which still gets an advance.
struct Bitmap {
    char32_t codepoint;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* pixels = nullptr;
};

}  // namespace

// Defined here so that stb_truetype's types stay out of the header.
struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font() : info_(std::make_unique<Info>()) {}

// Must stand where Info is complete, since unique_ptr needs the whole type to delete it.
Font::~Font() = default;

std::string Font::DefaultPath() { return BOWBOUNCE_FONT_FILE; }

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font " + path + ": cannot open the file";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // stb keeps a pointer to these bytes, not a copy, so file_ must stay unchanged for as long as
    // info_ is used.
    font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(font->file_.data(), 0);
    if (font->file_.size() < 12 || offset < 0 || !stbtt_InitFont(&font->info_->font, font->file_.data(), offset)) {
        error = "font " + path + ": not a TrueType font";
        return nullptr;
    }
    if (!font->Bake(error)) {
        error = "font " + path + ": " + error;
        return nullptr;
    }
    return font;
}

bool Font::Bake(std::string& error) {
    stbtt_fontinfo& f = info_->font;
    scale_ = stbtt_ScaleForPixelHeight(&f, kBakeHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(descent) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    capHeight_ = stbtt_GetCodepointBox(&f, 'H', &x0, &y0, &x1, &y1) ? static_cast<float>(y1) * scale_ : ascent_ * 0.7f;

    // Distance fields first, then shelves of glyphs sorted by height, so the atlas stays small.
    std::vector<Bitmap> bitmaps;
    // Characters the font lacks are dropped here, so Has is false for them and GlyphFor falls back
    // to '?'.
    for (char32_t c : Repertoire())
        if (stbtt_FindGlyphIndex(&f, static_cast<int>(c))) bitmaps.push_back(Bitmap{c});
    // The distance fields are most of the bake: a few tasks share them (stb only reads the font), so the bake
    // stays shorter than opening the window it races.
    const std::size_t share = (bitmaps.size() + kBakeTasks - 1) / kBakeTasks;
    std::vector<std::future<void>> tasks;
    // The share is rounded up so that four tasks cover the whole list: 202 characters split into
    // 51, 51, 51 and 49.
    for (std::size_t begin = 0; begin < bitmaps.size(); begin += share)
        tasks.push_back(std::async(kBackgroundLaunch, [&f, &bitmaps, begin, share, scale = scale_] {
            // Each task writes only its own range, and the vector does not grow meanwhile, so no
            // lock is needed.
            for (std::size_t i = begin; i < std::min(begin + share, bitmaps.size()); ++i) {
                Bitmap& b = bitmaps[i];
                b.pixels = stbtt_GetCodepointSDF(&f, scale, static_cast<int>(b.codepoint), kPadding, 128,
                                                 128.0f / kPadding, &b.width, &b.height, &b.xoff, &b.yoff);
            }
        }));
    // Sizes and pixels may be read only once every task has finished.
    for (std::future<void>& t : tasks) t.get();
    std::vector<Bitmap*> order;
    for (Bitmap& b : bitmaps) order.push_back(&b);
    // Tallest first, so the first glyph on a shelf sets its height and little space is lost above
    // the others.
    std::sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->height > b->height; });

    struct Place {
        int x, y;
    };
    std::unordered_map<char32_t, Place> places;
    // The next free corner and the current shelf's height. Starting at 1 and stepping one extra
    // pixel keeps glyphs apart, so filtered sampling does not pick up a neighbour.
    int x = 1, y = 1, shelf = 0;
    for (const Bitmap* b : order) {
        // A glyph 30 wide still fits at x = 993, but at 994 it opens a new shelf.
        if (x + b->width + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places[b->codepoint] = {x, y};
        x += b->width + 1;
        shelf = std::max(shelf, b->height);
    }
    atlasWidth_ = kAtlasWidth;
    // Doubles up to the first power of two that holds the last shelf: 300 rows needed give 512.
    atlasHeight_ = 1;
    while (atlasHeight_ < y + shelf + 1) atlasHeight_ *= 2;
    // The sizes and places below count pixels and are never negative: the atlas is indexed with them as size_t.
    const auto stride = static_cast<std::size_t>(atlasWidth_);
    atlas_.assign(stride * static_cast<std::size_t>(atlasHeight_), 0);

    for (const Bitmap& b : bitmaps) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f, static_cast<int>(b.codepoint), &advance, &lsb);
        Glyph g;
        g.advance = static_cast<float>(advance) * scale_;
        if (b.pixels) {
            const Place p = places[b.codepoint];
            const auto column = static_cast<std::size_t>(p.x), rowBytes = static_cast<std::size_t>(b.width);
            for (int row = 0; row < b.height; ++row)
                std::memcpy(&atlas_[static_cast<std::size_t>(p.y + row) * stride + column],
                            b.pixels + static_cast<std::size_t>(row) * rowBytes, rowBytes);
            // stb measures the bitmap from the pen with y down; the layout works with y up.
            g.boxMin = {static_cast<float>(b.xoff), static_cast<float>(-(b.yoff + b.height))};
            // For example, yoff = -34 with height 40 puts the top at 34 and the bottom at -6.
            g.boxMax = {static_cast<float>(b.xoff + b.width), static_cast<float>(-b.yoff)};
            const float width = static_cast<float>(atlasWidth_), height = static_cast<float>(atlasHeight_);
            g.uvMin = {static_cast<float>(p.x) / width, static_cast<float>(p.y) / height};
            g.uvMax = {static_cast<float>(p.x + b.width) / width, static_cast<float>(p.y + b.height) / height};
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        glyphs_[b.codepoint] = g;
    }
    auto question = glyphs_.find(U'?');
    if (question == glyphs_.end()) {
        error = "the font has no '?' to stand in for missing characters";
        return false;
    }
    // Elements of an unordered_map keep their address, and glyphs_ is not changed after this, so
    // the pointer stays valid.
    fallback_ = &question->second;
    return true;
}

const Glyph& Font::GlyphFor(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? *fallback_ : it->second;
}

// Reads the font file's data rather than the atlas, and scales font units to baked pixels.
float Font::Kerning(char32_t left, char32_t right) const {
    const int advance = stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(advance) * scale_;
}

}  // namespace engine
