#include "engine/platform/GameArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect FitGameArea(int width, int height, float widestAspect) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int widest = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * widestAspect)));
    if (width <= widest) return {0, 0, width, height};
    // The sides split what is left; an odd pixel goes to the right one.
    return {(width - widest) / 2, 0, widest, height};
}

GameViewports SplitGameArea(int width, int height, float widestAspect) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {{0, 0, width, height}, FitGameArea(width, height, widestAspect)};
}

glm::mat4 GameClipToWorldClip(const PixelRect& game, const PixelRect& world) {
    // Along each axis a column's clip coordinate c (-w … w) sits at pixel game.x + (c / w + 1) / 2 · game.width;
    // the same pixel of the world is world.x + (c' / w + 1) / 2 · world.width. Solved for c': a scale, plus a
    // shift times w (so it holds before the perspective divide).
    auto scale = [](int part, int whole) {
        return static_cast<float>(std::max(part, 1)) / static_cast<float>(std::max(whole, 1));
    };
    auto shift = [](int partStart, int part, int wholeStart, int whole) {
        return static_cast<float>(2 * (partStart - wholeStart) + std::max(part, 1) - std::max(whole, 1)) /
               static_cast<float>(std::max(whole, 1));
    };
    glm::mat4 m(1.0f);
    m[0][0] = scale(game.width, world.width);
    m[1][1] = scale(game.height, world.height);
    m[3][0] = shift(game.x, game.width, world.x, world.width);
    m[3][1] = shift(game.y, game.height, world.y, world.height);
    return m;
}

}  // namespace engine
