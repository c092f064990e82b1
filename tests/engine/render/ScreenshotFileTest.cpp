// Screenshots on the CPU: rows come out top first, PNGs round-trip, and a file that cannot be written says so.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

/// A width × height image whose pixel (x, y) is (x, y, 7, 255).
RgbaImage Ramp(int width, int height) {
    // Pixels are stored row by row with four bytes each, so pixel (x, y) starts at (y * width + x)
    // * 4.
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const std::uint8_t channel : {std::uint8_t(x), std::uint8_t(y), std::uint8_t(7), std::uint8_t(255)})
                image.rgba[at++] = channel;
    return image;
}

}  // namespace

// Ramp writes y into the second channel, so that byte tells which row a pixel came from. For
// height 3 the rows read 2, 1, 0 afterwards with the middle one in place, and a single row stays
// as it was.
TEST(ScreenshotsTest, FlippingRowsPutsTheBottomRowFirstForOddAndEvenHeights) {
    for (int height : {1, 2, 3}) {
        RgbaImage image = Ramp(2, height);
        FlipRows(image);
        for (int y = 0; y < height; ++y) EXPECT_EQ(image.rgba[y * 2 * 4 + 1], height - 1 - y) << "height " << height;
    }
}

TEST(ScreenshotsTest, APngReadsBackPixelForPixel) {
    const auto path = std::filesystem::temp_directory_path() / "bowbounce-screenshot-test.png";
    std::string error;
    // Width and height differ, so swapping the two anywhere on the way would be noticed.
    ASSERT_TRUE(WritePng(path.string(), Ramp(3, 2), error)) << error;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels per pixel whatever the file holds, which the
    // offsets below rely on.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // (1 * 3 + 2) * 4 = 20 is the start of the last pixel, x = 2 and y = 1, so its first two bytes
    // must be 2 and 1.
    EXPECT_EQ(pixels[(1 * 3 + 2) * 4 + 0], 2);
    EXPECT_EQ(pixels[(1 * 3 + 2) * 4 + 1], 1);
    stbi_image_free(pixels);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part")) << "no half-written file left behind";
    std::filesystem::remove(path);
}

TEST(ScreenshotsTest, AnUnwritablePathOrAnEmptyFrameIsAOneLineErrorNamingTheFile) {
    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", Ramp(2, 2), error));
    // The end of the message is the system's text for a missing folder, so the cause reaches the
    // user along with the path.
    EXPECT_EQ(error, "screenshot /nonexistent-folder/shot.png: No such file or directory");
    EXPECT_FALSE(WritePng("/tmp/empty.png", RgbaImage{}, error));
    EXPECT_NE(error.find("screenshot /tmp/empty.png: the image is empty"), std::string::npos) << error;
    // An empty image has to be refused without leaving a file at the target path.
    EXPECT_FALSE(std::filesystem::exists("/tmp/empty.png"));
}

TEST(SkyColoursTest, ASkyMaterialGivesItsOwnGradientAndFillsInWhatItLacks) {
    // With no sky material the gradient falls back to the built-in day colours.
    const SkyGradient day = SkyGradient::FromMaterial(nullptr);
    EXPECT_EQ(day.top, SkyGradient::Day().top);
    // Only the main colour is set, so it becomes the top of the sky, while the horizon and the
    // ground have to be derived from it.
    Material night("Night sky", {0.05f, 0.05f, 0.2f, 1.0f});
    const SkyGradient plain = SkyGradient::FromMaterial(&night);
    EXPECT_EQ(plain.top, glm::vec3(0.05f, 0.05f, 0.2f));
    EXPECT_GT(plain.horizon.b, plain.top.b) << "a paler horizon";
    EXPECT_LT(plain.bottom.b, plain.horizon.b) << "a darker ground";
    // Once the material carries its own horizon and bottom colours, they are taken exactly and
    // replace the derived ones.
    night.SetVector("_HorizonColor", {0.3f, 0.1f, 0.4f, 1.0f});
    night.SetVector("_BottomColor", {0.0f, 0.0f, 0.0f, 1.0f});
    const SkyGradient dusk = SkyGradient::FromMaterial(&night);
    EXPECT_EQ(dusk.horizon, glm::vec3(0.3f, 0.1f, 0.4f));
    EXPECT_EQ(dusk.bottom, glm::vec3(0.0f));
}
