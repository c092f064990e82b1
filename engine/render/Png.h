#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// An RGBA image, 8 bits a channel, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Writes an image as a PNG file. On failure returns false and sets `error` to one line naming the file.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);

/// Reverses the order of the rows in place (GL reads the framebuffer bottom row first).
void FlipRows(RgbaImage& image);

}  // namespace engine
