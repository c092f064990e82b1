#pragma once
#include <cstdint>
#include <vector>

/// The game's window icon, drawn in code like the rest of its art.
namespace AppIcon {

/// The icon as `size` × `size` RGBA pixels (rows from the top, 8 bits a channel, straight alpha): a rounded
/// tile of sky over grass with the game's white archer drawing a bow. Sizes from 16 to 1024; others are clamped.
std::vector<std::uint8_t> Draw(int size);

}  // namespace AppIcon
