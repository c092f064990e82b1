/*
 * Draws a two-axis line chart in memory and saves it as a PNG. WriteChart loads a font, fixes the
 * scales from the groups, and then paints onto a Canvas, whose rectangles, lines and text all end
 * in Blend, the one place that clips and mixes pixels. Later drawing covers earlier drawing, so
 * the goal bands and grid come first, the curves after them and the axes last.
 */
#include "tools/balance/Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/render/Font.h"
#include "engine/render/Png.h"

namespace {

constexpr int kWidth = 1000, kHeight = 520;
// Margins around the plot, which leave 860 by 410 pixels for it; the axis labels and titles are
// drawn in them.
constexpr int kLeft = 70, kRight = 70, kTop = 50, kBottom = 60;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kBlue{40, 100, 220}, kOrange{235, 130, 20}, kGrid{225, 225, 225}, kInk{40, 40, 40};

class Canvas {
public:
    Canvas() { image_.width = kWidth, image_.height = kHeight, image_.rgba.assign(kWidth * kHeight * 4, 255); }

    // Mixes c over the pixel with opacity a and drops points outside the image, so callers need
    // not clip. The alpha byte is left at 255. Red 40 at opacity 0.08 on white gives 255 - 215 *
    // 0.08, stored as 237.
    void Blend(int x, int y, Rgb c, float a = 1.0f) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
        std::uint8_t* p = &image_.rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
        const float k = std::min(1.0f, a);
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * k);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * k);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * k);
    }
    // Takes the corners in either order and paints both end rows and columns. Each pixel is
    // blended once, so a translucent fill stays even.
    void Rect(int x0, int y0, int x1, int y1, Rgb c, float a = 1.0f) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Blend(x, y, c, a);
    }
    /// A line `width` pixels thick.
    void Line(float x0, float y0, float x1, float y1, Rgb c, float width = 2.5f) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        // Two samples per pixel of length leave no gaps. The minimum of one step keeps a
        // zero-length line from dividing by zero, and it still draws a dot.
        const int steps = std::max(1, static_cast<int>(length * 2));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            const int r = static_cast<int>(std::ceil(width));
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    // Stamps a disc at each sample: width 2.5 covers the centre and its four
                    // direct neighbours, width 1 the centre alone. Discs overlap heavily, which is
                    // harmless because the colour is opaque.
                    if (d <= width / 2) Blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, c);
                }
        }
    }
    /// Text with its baseline starting at (x, y), capitals `cap` pixels tall; `align` 0 left, 0.5 centre, 1 right.
    void Text(const engine::Font& font, const std::string& text, float x, float y, float cap, Rgb c,
              float align = 0.0f) {
        const float scale = cap / font.capHeight();
        float width = 0;
        // The full width is summed first, since align shifts the starting pen position by a share
        // of it.
        for (char ch : text) width += font.GlyphFor(static_cast<unsigned char>(ch)).advance * scale;
        float pen = x - width * align;
        for (char ch : text) {
            const engine::Glyph& g = font.GlyphFor(static_cast<unsigned char>(ch));
            // Skipping an empty box also avoids dividing by its zero width or height below; the
            // pen must still advance.
            if (g.boxMax.x <= g.boxMin.x || g.boxMax.y <= g.boxMin.y) {  // a space: nothing to draw
                pen += g.advance * scale;
                continue;
            }
            const float gx0 = pen + g.boxMin.x * scale, gx1 = pen + g.boxMax.x * scale;
            const float gy0 = y - g.boxMax.y * scale, gy1 = y - g.boxMin.y * scale;  // image rows grow down
            for (int py = static_cast<int>(gy0); py <= static_cast<int>(gy1); ++py)
                for (int px = static_cast<int>(gx0); px <= static_cast<int>(gx1); ++px) {
                    // Samples at the pixel's centre, mapped from the glyph's box on the canvas to
                    // its box in the atlas. Edge pixels can fall slightly outside the box, hence
                    // the clamps on ax and ay.
                    const float u = g.uvMin.x + (static_cast<float>(px) + 0.5f - gx0) / (gx1 - gx0) * (g.uvMax.x - g.uvMin.x);
                    const float v = g.uvMin.y + (static_cast<float>(py) + 0.5f - gy0) / (gy1 - gy0) * (g.uvMax.y - g.uvMin.y);
                    const int ax = std::clamp(static_cast<int>(u * static_cast<float>(font.atlasWidth())), 0, font.atlasWidth() - 1);
                    const int ay = std::clamp(static_cast<int>(v * static_cast<float>(font.atlasHeight())), 0,
                                             font.atlasHeight() - 1);
                    const float d = font.atlas()[static_cast<std::size_t>(ay * font.atlasWidth() + ax)];
                    // Turns the atlas value into opacity for a soft edge: 112 or less draws
                    // nothing, 128 half, and 144 or more the full colour.
                    Blend(px, py, c, std::clamp((d - 112.0f) / 32.0f, 0.0f, 1.0f));
                }
            pen += g.advance * scale;
        }
    }
    const engine::RgbaImage& image() const { return image_; }

private:
    engine::RgbaImage image_;
};

}  // namespace

bool WriteChart(const std::string& path, const std::vector<Summary>& groups, int levelsPerGroup,
                const std::string& title, std::string& error) {
    std::unique_ptr<engine::Font> font = engine::Font::Load(engine::Font::DefaultPath(), error);
    if (!font) return false;
    Canvas canvas;
    const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // At least 1, so that X does not divide by zero when there are no groups.
    const int levels = std::max(1, static_cast<int>(groups.size()) * levelsPerGroup);
    double maxSeconds = 60;
    for (const Summary& g : groups) maxSeconds = std::max(maxSeconds, g.medianSeconds);
    // Rounds up to whole hundreds, so the axis ends at 100 or more and its ten divisions are whole
    // multiples of 10: a longest median of 130 gives 200, labelled every 20 s.
    maxSeconds = std::ceil(maxSeconds / 100.0) * 100.0;
    const auto X = [&](double level) { return kLeft + static_cast<float>(level / levels * plotW); };
    // Image rows grow downwards, so the fraction is inverted: rate 1 lies at row 50 and rate 0 at
    // row 460. YSeconds does the same, with maxSeconds at the top.
    const auto YRate = [&](double rate) { return kTop + static_cast<float>((1.0 - rate) * plotH); };
    const auto YSeconds = [&](double s) { return kTop + static_cast<float>((1.0 - s / maxSeconds) * plotH); };

    // The goals: win rate 55–70 % after the first levels, median length 30–60 s.
    canvas.Rect(kLeft, static_cast<int>(YRate(0.70)), kLeft + plotW, static_cast<int>(YRate(0.55)), kBlue, 0.08f);
    canvas.Rect(kLeft, static_cast<int>(YSeconds(60)), kLeft + plotW, static_cast<int>(YSeconds(30)), kOrange, 0.08f);
    // One set of grid lines serves both axes, as each tenth of the win rate lies level with the
    // same tenth of maxSeconds.
    for (int i = 0; i <= 10; ++i) {
        const float y = YRate(i / 10.0);
        canvas.Line(kLeft, y, kLeft + plotW, y, kGrid, 1.0f);
        canvas.Text(*font, std::to_string(i * 10) + "%", kLeft - 8, y + 5, 10, kBlue, 1.0f);
        canvas.Text(*font, std::to_string(static_cast<int>(maxSeconds * i / 10)) + " s", kLeft + plotW + 8, y + 5,
                    10, kOrange);
    }
    const int tick = levels > 100 ? 50 : 10;
    for (int l = 0; l <= levels; l += tick) {
        canvas.Line(X(l), kTop, X(l), kTop + plotH, kGrid, 1.0f);
        canvas.Text(*font, std::to_string(l), X(l), kTop + plotH + 20, 10, kInk, 0.5f);
    }
    canvas.Text(*font, "level", kLeft + plotW / 2.0f, kHeight - 12, 11, kInk, 0.5f);
    canvas.Text(*font, title, kLeft, 30, 14, kInk);
    canvas.Text(*font, "win rate", kLeft + plotW - 260, 30, 12, kBlue);
    canvas.Text(*font, "median length (game time)", kLeft + plotW - 170, 30, 12, kOrange);

    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].attempts == 0 || groups[i + 1].attempts == 0) continue;  // levels no seed reached
        // Places each point in the middle of its group: with 10 levels per group, the first
        // segment runs from level 5 to level 15.
        const double at = static_cast<double>(i), x0 = (at + 0.5) * levelsPerGroup, x1 = (at + 1.5) * levelsPerGroup;
        canvas.Line(X(x0), YRate(groups[i].winRate), X(x1), YRate(groups[i + 1].winRate), kBlue);
        canvas.Line(X(x0), YSeconds(groups[i].medianSeconds), X(x1), YSeconds(groups[i + 1].medianSeconds), kOrange);
    }
    canvas.Line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, kInk, 1.5f);
    canvas.Line(kLeft, kTop, kLeft, kTop + plotH, kInk, 1.5f);
    canvas.Line(kLeft + plotW, kTop, kLeft + plotW, kTop + plotH, kInk, 1.5f);
    return engine::WritePng(path, canvas.image(), error);
}
