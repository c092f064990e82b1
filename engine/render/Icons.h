#pragma once
#include <string>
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

/// A rounded box centred at `center` with half extents `half`, turned `angle` degrees counter-clockwise.
IconPart IconBox(glm::vec2 center, glm::vec2 half, float round = 0.0f, float angle = 0.0f, float shade = 1.0f);
/// A disc of `radius`, or a ring `ring` thick when that is above 0.
IconPart IconDisc(glm::vec2 center, float radius, float ring = 0.0f, float shade = 1.0f);
/// A filled triangle.
IconPart IconTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, float shade = 1.0f);
/// The point `radius` from the origin, `degreesFromTop` clockwise from straight up.
glm::vec2 IconPolar(float radius, float degreesFromTop);
/// Appends `segments` short boxes `thickness` wide along a circle's arc, from `from` to `to` degrees from the top
/// (clockwise).
void AddIconArc(std::vector<IconPart>& parts, glm::vec2 center, float radius, float from, float to, int segments,
                float thickness);

/// Adds (or replaces) the icon `name`, so images naming it draw these parts. The engine brings the general icons;
/// a program registers its own at start, before anything draws them.
void RegisterIcon(std::string name, std::vector<IconPart> parts);

/// The parts of a named icon, or nullptr for a name nobody registered. The engine's own: "gear", "sound",
/// "vibration", "hand", "swipe", "play", "pause", "check", "cross" or "close", "plus", "arrow", "star", "heart",
/// "lock".
const std::vector<IconPart>* FindIcon(std::string_view name);

}  // namespace engine
