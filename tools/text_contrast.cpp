// Measures how well the screen's texts read: for each text rectangle the state dump lists, the contrast ratio
// (relative luminance, (lighter + 0.05) / (darker + 0.05), 1 … 21) between the letters and the pixels around them
// in a screenshot. Exit 0 when every measured text reaches the minimum, 1 when one falls short or shows no
// letters, 2 when the picture or the dump cannot be read.
//
//   text_contrast SHOT.png DUMP.json MIN_RATIO NAME...
//
// DUMP.json holds the output of a scenario script whose last JSON line is the `dump` taken with the screenshot;
// each NAME is a key of its `ui.rects` ([x, y, w, h], pixels, origin bottom-left). A NAME ending in `?` is measured
// only when the dump lists it. A landscape screenshot holds the game's portrait column in its middle, and the
// rectangles count from that column's bottom-left corner.
//
// How the letters are told from what is behind them, knowing nothing of their colour: inside the rectangle (less a
// small margin, which keeps rounded corners out), the pixels are split in two colour groups (k-means in RGB); the
// group that touches the rectangle's border least is the letters. The letters' own colour is the median luminance
// of their inner pixels (those whose four neighbours are letters too: anti-aliased edges are mixtures); what is
// behind them is every other pixel at least two pixels away from a letter, taken at its worst: the 90th percentile
// of luminance for light letters, the 10th for dark ones, so a bright patch of sky behind white letters counts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/GameArea.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<float, 3> At(int x, int y) const {  // x, y in screen pixels, origin bottom-left
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
    }
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(const std::array<float, 3>& c) {
    return 0.2126f * Linear(c[0]) + 0.7152f * Linear(c[1]) + 0.0722f * Linear(c[2]);
}

float Distance2(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    float d = 0.0f;
    for (int k = 0; k < 3; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

float Percentile(std::vector<float> values, float share) {
    std::sort(values.begin(), values.end());
    const std::size_t i = static_cast<std::size_t>(share * static_cast<float>(values.size() - 1) + 0.5f);
    return values[std::min(i, values.size() - 1)];
}

struct Measure {
    bool found = false;
    float ratio = 0.0f, letters = 0.0f, behind = 0.0f;
};

Measure Contrast(const Picture& pic, int rx, int ry, int rw, int rh) {
    const int inset = static_cast<int>(0.12f * static_cast<float>(std::min(rw, rh)));
    const int x0 = std::max(0, rx + inset), y0 = std::max(0, ry + inset);
    const int x1 = std::min(pic.width, rx + rw - inset), y1 = std::min(pic.height, ry + rh - inset);
    const int w = x1 - x0, h = y1 - y0;
    Measure m;
    if (w < 4 || h < 4) return m;
    std::vector<std::array<float, 3>> colour(static_cast<std::size_t>(w * h));
    std::vector<bool> border(colour.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            colour[static_cast<std::size_t>(y * w + x)] = pic.At(x0 + x, y0 + y);
            border[static_cast<std::size_t>(y * w + x)] = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
        }
    // Seeds: the border's mean colour and the pixel farthest from it.
    std::array<std::array<float, 3>, 2> centre{};
    int borderCount = 0;
    for (std::size_t i = 0; i < colour.size(); ++i)
        if (border[i]) {
            for (int k = 0; k < 3; ++k) centre[0][k] += colour[i][k];
            ++borderCount;
        }
    for (int k = 0; k < 3; ++k) centre[0][k] /= static_cast<float>(borderCount);
    std::size_t farthest = 0;
    for (std::size_t i = 0; i < colour.size(); ++i)
        if (Distance2(colour[i], centre[0]) > Distance2(colour[farthest], centre[0])) farthest = i;
    centre[1] = colour[farthest];
    std::vector<int> group(colour.size(), 0);
    for (int round = 0; round < 12; ++round) {
        std::array<std::array<double, 3>, 2> sum{};
        std::array<int, 2> count{};
        for (std::size_t i = 0; i < colour.size(); ++i) {
            group[i] = Distance2(colour[i], centre[1]) < Distance2(colour[i], centre[0]) ? 1 : 0;
            for (int k = 0; k < 3; ++k) sum[static_cast<std::size_t>(group[i])][k] += colour[i][k];
            ++count[static_cast<std::size_t>(group[i])];
        }
        for (std::size_t g = 0; g < 2; ++g)
            if (count[g] > 0)
                for (int k = 0; k < 3; ++k) centre[g][k] = static_cast<float>(sum[g][k] / count[g]);
    }
    // The letters: the group with the smaller share of its pixels on the border.
    std::array<int, 2> onBorder{}, total{};
    for (std::size_t i = 0; i < colour.size(); ++i) {
        ++total[static_cast<std::size_t>(group[i])];
        if (border[i]) ++onBorder[static_cast<std::size_t>(group[i])];
    }
    auto share = [&](std::size_t g) { return total[g] ? static_cast<float>(onBorder[g]) / static_cast<float>(total[g]) : 1.0f; };
    const int letter = share(1) < share(0) ? 1 : 0;
    auto isLetter = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && group[static_cast<std::size_t>(y * w + x)] == letter;
    };
    std::vector<float> inner, behind;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float lum = Luminance(colour[static_cast<std::size_t>(y * w + x)]);
            if (isLetter(x, y)) {
                if (isLetter(x - 1, y) && isLetter(x + 1, y) && isLetter(x, y - 1) && isLetter(x, y + 1))
                    inner.push_back(lum);
                continue;
            }
            bool nearLetter = false;
            for (int dy = -2; dy <= 2 && !nearLetter; ++dy)
                for (int dx = -2; dx <= 2 && !nearLetter; ++dx) nearLetter = isLetter(x + dx, y + dy);
            if (!nearLetter) behind.push_back(lum);
        }
    if (inner.size() < 8 || behind.size() < 8) return m;
    m.found = true;
    m.letters = Percentile(inner, 0.5f);
    const bool light = m.letters > Percentile(behind, 0.5f);
    m.behind = Percentile(behind, light ? 0.9f : 0.1f);
    m.ratio = (std::max(m.letters, m.behind) + 0.05f) / (std::min(m.letters, m.behind) + 0.05f);
    return m;
}

bool LastDump(const char* path, nlohmann::json& dump) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') last = line;
    if (last.empty()) return false;
    dump = nlohmann::json::parse(last, nullptr, false);
    return !dump.is_discarded() && dump.contains("ui") && dump["ui"].contains("rects");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: text_contrast SHOT.png DUMP.json MIN_RATIO NAME...\n");
        return 2;
    }
    Picture pic;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &pic.width, &pic.height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "text_contrast: %s: %s\n", argv[1], stbi_failure_reason());
        return 2;
    }
    pic.rgb.assign(pixels, pixels + static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 3);
    stbi_image_free(pixels);
    nlohmann::json dump;
    if (!LastDump(argv[2], dump)) {
        std::fprintf(stderr, "text_contrast: %s: no state dump with ui.rects in it\n", argv[2]);
        return 2;
    }
    const float minimum = std::strtof(argv[3], nullptr);
    const nlohmann::json& rects = dump["ui"]["rects"];
    const engine::PixelRect column = engine::FitGameArea(pic.width, pic.height);
    int status = 0;
    for (int a = 4; a < argc; ++a) {
        std::string name = argv[a];
        const bool optional = !name.empty() && name.back() == '?';
        if (optional) name.pop_back();
        if (!rects.contains(name)) {
            if (optional) continue;
            std::printf("%s %s: not shown\n", argv[1], name.c_str());
            status = 1;
            continue;
        }
        const auto& r = rects[name];
        const Measure m = Contrast(pic, column.x + static_cast<int>(std::lround(r[0].get<double>())),
                                   column.y + static_cast<int>(std::lround(r[1].get<double>())),
                                   static_cast<int>(std::lround(r[2].get<double>())),
                                   static_cast<int>(std::lround(r[3].get<double>())));
        if (!m.found) {
            std::printf("%s %s: no letters found\n", argv[1], name.c_str());
            status = 1;
            continue;
        }
        const bool ok = m.ratio >= minimum;
        std::printf("%s %s: %.2f : 1 (letters %.3f, behind %.3f)%s\n", argv[1], name.c_str(), m.ratio, m.letters,
                    m.behind, ok ? "" : "  TOO LOW");
        if (!ok) status = 1;
    }
    return status;
}
