#pragma once
#include <glm/mat4x4.hpp>

namespace engine {

/// A rectangle of drawable pixels, origin at the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The portrait game's shape limits, in window units and as an aspect.
struct GameShape {
    /// Width over height of the widest game area: a tablet held upright. A wider window keeps the game in a
    /// column of this shape, the world's scenery filling the sides: the layout is made for a phone held upright,
    /// and spread over a landscape monitor its buttons and labels would end up far apart at the edges.
    static constexpr float kWidestAspect = 3.0f / 4.0f;
    /// The smallest window that keeps the portrait layout's text and buttons readable, in window units.
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 640;
};

/// The part of a drawable of `width` × `height` pixels the game uses: all of it when it is no wider than
/// `widestAspect` (width over height), else a full-height column of that aspect in the middle.
PixelRect FitGameArea(int width, int height, float widestAspect = GameShape::kWidestAspect);

/// How a drawable is shared: the 3D world fills all of it, the game (its UI, its touch, the framing its cameras
/// compute) keeps to the portrait column in it.
struct GameViewports {
    PixelRect world;  ///< the whole drawable
    PixelRect game;   ///< FitGameArea's column
    bool operator==(const GameViewports&) const = default;
};

/// The viewports of a drawable of `width` × `height` pixels (each at least 1 × 1).
GameViewports SplitGameArea(int width, int height, float widestAspect = GameShape::kWidestAspect);

/// The clip-space map that takes a projection made for the `game` column to the whole `world` rectangle it lies
/// in: every point the column shows lands on the same pixel, and what lay beyond the column's sides now fills
/// the rest. Identity when the two are the same; works for perspective and orthographic projections alike.
glm::mat4 GameClipToWorldClip(const PixelRect& game, const PixelRect& world);

}  // namespace engine
