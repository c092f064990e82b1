// Measures what SDL's disk audio driver wrote: the RMS level of a file of signed 16-bit samples.
//
//   audio_level FILE.raw        prints "samples N rms R peak P" (R and P from 0 to 1); exit 2 if unreadable
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_level FILE.raw\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::fprintf(stderr, "audio_level: %s: cannot open\n", argv[1]);
        return 2;
    }
    std::vector<std::int16_t> buffer(4096);
    double sumSquares = 0;
    long count = 0;
    int peak = 0;
    while (const std::size_t n = std::fread(buffer.data(), sizeof(std::int16_t), buffer.size(), f)) {
        for (std::size_t i = 0; i < n; ++i) {
            sumSquares += double(buffer[i]) * buffer[i];
            peak = std::max(peak, std::abs(int(buffer[i])));
        }
        count += static_cast<long>(n);
    }
    std::fclose(f);
    const double rms = count ? std::sqrt(sumSquares / static_cast<double>(count)) / 32768.0 : 0.0;
    std::printf("samples %ld rms %.5f peak %.5f\n", count, rms, peak / 32768.0);
    return 0;
}
