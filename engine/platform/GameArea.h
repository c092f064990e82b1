#pragma once

namespace engine {

/// A rectangle of drawable pixels, origin at the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The portrait game's shape limits, in window units and as an aspect.
struct GameShape {
    /// Width over height of the widest game area: a tablet held upright. A wider window gets bars at the sides:
    /// the layout is made for a phone held upright, and spread over a landscape monitor its buttons and labels
    /// would end up far apart at the edges.
    static constexpr float kWidestAspect = 3.0f / 4.0f;
    /// The smallest window that keeps the portrait layout's text and buttons readable, in window units.
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 640;
};

/// The part of a drawable of `width` × `height` pixels the game uses: all of it when it is no wider than
/// `widestAspect` (width over height), else a full-height column of that aspect in the middle.
PixelRect FitGameArea(int width, int height, float widestAspect = GameShape::kWidestAspect);

}  // namespace engine
