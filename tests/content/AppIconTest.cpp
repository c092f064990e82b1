// The window icon is drawn by the game's own art code.
#include <gtest/gtest.h>

#include <cstddef>

#include "content/art/AppIcon.h"

TEST(AppIconTest, ATileOfOpaquePixelsWithClearRoundedCornersAndTheWhiteArcher) {
    constexpr int kSize = 64;
    const auto rgba = AppIcon::Draw(kSize);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kSize * kSize * 4));
    auto alpha = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << "the rounded corner is see-through";
    EXPECT_EQ(alpha(kSize - 1, kSize - 1), 0);
    EXPECT_EQ(alpha(kSize / 2, 3), 255) << "the tile's top edge";
    // The archer's head (upper left of the middle) is white against the sky.
    const std::size_t head = (static_cast<std::size_t>(kSize * 0.2) * kSize + static_cast<std::size_t>(kSize * 0.37)) * 4;
    EXPECT_GT(rgba[head], 240);
    EXPECT_GT(rgba[head + 2], 240);
    EXPECT_EQ(AppIcon::Draw(4).size(), static_cast<std::size_t>(16 * 16 * 4)) << "too small a size is clamped";
}
