#pragma once

namespace engine {

/// The screen size in pixels as the game reads it.
class Screen {
public:
    /// Width in pixels.
    static int width() { return width_; }
    /// Height in pixels.
    static int height() { return height_; }
    /// Set by the window (on resize) or by the headless runner (--size).
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
};

}  // namespace engine
