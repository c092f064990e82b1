#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

/// One piece of a procedural icon, in a unit square centred on the origin (y up, −0.5 … 0.5).
struct IconPart {
    enum class Kind { Box, Disc, Triangle };
    Kind kind = Kind::Box;
    glm::vec2 center{0.0f};     ///< Box, Disc
    glm::vec2 halfSize{0.0f};   ///< Box: half extents; Disc: radius in x
    float round = 0.0f;         ///< Box: corner radius; Disc: ring thickness (0 fills it)
    float angle = 0.0f;         ///< Box: turn in degrees, counter-clockwise
    glm::vec2 a{0.0f}, b{0.0f}, c{0.0f};  ///< Triangle corners
    float shade = 1.0f;         ///< multiplies the image colour (below 1 darkens)
};

/// The parts of a named icon ("archer", "trampoline", "coin", "gear", "sound", "vibration", "hand", "swipe",
/// "play", "pause", "check", "cross" or "close", "plus", "arrow", "star", "heart", "lock"), or nullptr for a name
/// the renderer does not know.
const std::vector<IconPart>* FindIcon(std::string_view name);

}  // namespace engine
