/*
 * Writes an RGBA image to disk as a PNG and can turn its rows upside down in place. WritePng
 * checks the size, encodes into memory, writes a ".part" file and renames it, so the final path is
 * touched only by the rename.
 */
#include "engine/render/Png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

// The encoder may deliver its output in several pieces, so each call appends.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "screenshot " + path + ": the image is empty or its size does not match its pixels";
        return false;
    }
    // Encoded in memory first, so a file that cannot be written says why and never stays half written.
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "screenshot " + path + ": could not encode the PNG";
        return false;
    }
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = "screenshot " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closed even after a short write; closing also flushes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        // The message is built before the remove, which could overwrite errno.
        error = "screenshot " + path + ": " + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

void FlipRows(RgbaImage& image) {
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.width) * 4;  // an iterator step, so signed
    // With 5 rows this swaps 0 with 4 and 1 with 3, and row 2 stays. The pixels must match width
    // and height, which is not checked here.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + top * stride, image.rgba.begin() + (top + 1) * stride,
                         image.rgba.begin() + bottom * stride);
}

}  // namespace engine
