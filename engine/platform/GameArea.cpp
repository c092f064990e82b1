#include "engine/platform/GameArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect FitGameArea(int width, int height, float widestAspect) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int widest = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * widestAspect)));
    if (width <= widest) return {0, 0, width, height};
    // The bars split what is left; an odd pixel goes to the right one.
    return {(width - widest) / 2, 0, widest, height};
}

}  // namespace engine
