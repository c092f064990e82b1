// Checks that a screenshot shows something: exit 0 when the PNG has enough distinct colours and contrast, 1 when
// it is blank or nearly uniform, 2 when it cannot be read. With X0 X1, only the pixel columns from X0 up to X1
// count (a strip at a side of a landscape window, where the scenery beyond the game's column should show).
//
//   png_check FILE.png [MIN_DISTINCT_COLOURS [X0 X1]]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_check FILE.png [MIN_DISTINCT_COLOURS]\n");
        return 2;
    }
    const int minColours = argc > 2 ? std::atoi(argv[2]) : 64;
    int x0 = argc > 4 ? std::atoi(argv[3]) : 0, x1 = argc > 4 ? std::atoi(argv[4]) : -1;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_check: %s: %s\n", argv[1], stbi_failure_reason());
        return 2;
    }
    if (x1 < 0) x1 = w;
    x0 = std::clamp(x0, 0, w);
    x1 = std::clamp(x1, x0, w);
    std::unordered_set<unsigned> colours;
    double sum = 0, sumSq = 0;
    const long count = std::max(1L, static_cast<long>(x1 - x0) * h);
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        if (i % w < x0 || i % w >= x1) continue;
        const unsigned char* p = pixels + i * 3;
        colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += luma;
        sumSq += luma * luma;
    }
    stbi_image_free(pixels);
    const double mean = sum / static_cast<double>(count);
    const double spread = std::sqrt(std::max(0.0, sumSq / static_cast<double>(count) - mean * mean));
    std::printf("%s: %dx%d, %zu colours, brightness %.1f ± %.1f\n", argv[1], w, h, colours.size(), mean, spread);
    if (static_cast<int>(colours.size()) < minColours || spread < 8.0) {
        std::fprintf(stderr, "png_check: %s looks blank or uniform\n", argv[1]);
        return 1;
    }
    return 0;
}
