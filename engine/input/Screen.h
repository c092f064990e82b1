#pragma once

namespace engine {

/// The screen as the game reads it: the area in pixels the game lays out its UI in, frames its cameras for and
/// reads the pointer in.
///
/// Headless, and in a window of portrait shape, the area is the whole drawable. A window wider than the portrait
/// game allows keeps the game in a centred column (see SplitGameArea); the game only ever sees that column, its
/// origin at the column's bottom-left corner. Only the renderer looks past it: it draws the world over the whole
/// drawable, so the sides show the scenery beyond the column's edges.
class Screen {
public:
    /// Width of the game's area in pixels.
    static int width() { return width_; }
    /// Height of the game's area in pixels.
    static int height() { return height_; }
    /// Left edge of the game's area inside the drawable, in pixels from the drawable's left.
    static int x() { return x_; }
    /// Bottom edge of the game's area inside the drawable, in pixels from the drawable's bottom.
    static int y() { return y_; }
    /// The whole drawable in pixels, the sides beside the game's column included.
    static int drawableWidth() { return drawableWidth_; }
    static int drawableHeight() { return drawableHeight_; }

    /// The game's area is the whole drawable of `width` × `height` pixels (headless runs, --size).
    static void SetSize(int width, int height) { SetArea(width, height, 0, 0, width, height); }
    /// A drawable of `drawableWidth` × `drawableHeight` pixels of which the game uses `width` × `height` from
    /// (`x`, `y`), counted from the bottom-left corner. Set by the window on every resize.
    static void SetArea(int drawableWidth, int drawableHeight, int x, int y, int width, int height) {
        drawableWidth_ = drawableWidth;
        drawableHeight_ = drawableHeight;
        x_ = x;
        y_ = y;
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline int x_ = 0;
    static inline int y_ = 0;
    static inline int drawableWidth_ = 1080;
    static inline int drawableHeight_ = 1920;
};

}  // namespace engine
