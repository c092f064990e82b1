/*
 * Builds icons as lists of rounded boxes, discs and triangles and keeps them in one map by name.
 * Library() creates that map with the built-in icons on its first call, and RegisterIcon and
 * FindIcon both go through it, so a registered icon is looked up just like a built-in one. Nothing
 * is drawn here: FindIcon hands out the stored parts to read.
 */
#include "engine/render/Icons.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace engine {

IconPart IconBox(glm::vec2 center, glm::vec2 half, float round, float angle, float shade) {
    IconPart p;
    p.kind = IconPart::Kind::Box;
    p.center = center;
    p.halfSize = half;
    p.round = round;
    p.angle = angle;
    p.shade = shade;
    return p;
}

IconPart IconDisc(glm::vec2 center, float radius, float ring, float shade) {
    IconPart p;
    p.kind = IconPart::Kind::Disc;
    p.center = center;
    p.halfSize = {radius, radius};
    p.round = ring;
    p.shade = shade;
    return p;
}

IconPart IconTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, float shade) {
    IconPart p;
    p.kind = IconPart::Kind::Triangle;
    p.a = a;
    p.b = b;
    p.c = c;
    p.shade = shade;
    return p;
}

glm::vec2 IconPolar(float radius, float degreesFromTop) {
    // Sine gives x and cosine y, so 0 degrees is the top and angles run clockwise: radius 0.5
    // gives (0, 0.5) at 0 and (0.5, 0) at 90.
    const float r = degreesFromTop * 3.14159265f / 180.0f;
    return {radius * std::sin(r), radius * std::cos(r)};
}

void AddIconArc(std::vector<IconPart>& parts, glm::vec2 center, float radius, float from, float to, int segments,
                float thickness) {
    // From 0 to 90 in 3 segments the step is 30 and the boxes sit at 15, 45 and 75 degrees. Zero
    // or fewer segments append nothing; `from` must lie below `to`, or the box length turns
    // negative.
    const float step = (to - from) / static_cast<float>(segments);
    const float length = radius * step * 3.14159265f / 180.0f;
    for (int i = 0; i < segments; ++i) {
        const float angle = from + step * (static_cast<float>(i) + 0.5f);
        // The box is long in y, so -angle alone would point it outwards; the further -90 lays it
        // along the arc. Half a step would be 0.5 of the length, and 0.55 makes neighbours overlap
        // at the joints.
        parts.push_back(IconBox(center + IconPolar(radius, angle), {thickness * 0.5f, length * 0.55f},
                                thickness * 0.5f, -angle - 90.0f));
    }
}

namespace {

std::vector<IconPart> Gear() {
    std::vector<IconPart> parts{IconDisc({0, 0}, 0.32f, 0.14f)};
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 45.0f;
        // IconPolar turns clockwise and boxes counter-clockwise, hence the minus. A tooth spans
        // 0.29 to 0.47 from the centre, so its foot overlaps the disc's edge at 0.32.
        parts.push_back(IconBox(IconPolar(0.38f, angle), {0.07f, 0.09f}, 0.02f, -angle));
    }
    return parts;
}

std::vector<IconPart> Star() {
    std::vector<IconPart> parts;
    for (int i = 0; i < 5; ++i) {
        const float angle = static_cast<float>(i) * 72.0f;
        // The -0.04 centres the star in height: its top lands at 0.46 and its lowest points near
        // -0.445, instead of 0.5 and -0.405.
        const glm::vec2 outer = IconPolar(0.5f, angle) + glm::vec2(0, -0.04f);
        const glm::vec2 innerLeft = IconPolar(0.2f, angle - 36.0f) + glm::vec2(0, -0.04f);
        const glm::vec2 innerRight = IconPolar(0.2f, angle + 36.0f) + glm::vec2(0, -0.04f);
        parts.push_back(IconTriangle({0, -0.04f}, innerLeft, outer));
        parts.push_back(IconTriangle({0, -0.04f}, outer, innerRight));
    }
    return parts;
}

using IconMap = std::map<std::string, std::vector<IconPart>, std::less<>>;

// The icons are drawing data, the same for every scene and window (as the font is), so one library serves the
// whole process: the engine's general icons from the start, a program's own once it registers them.
IconMap& Library() {
    static IconMap icons = {
        {"gear", Gear()},
        {"sound",
         {IconBox({-0.28f, 0}, {0.1f, 0.12f}), IconTriangle({-0.22f, 0.02f}, {0.05f, 0.3f}, {0.05f, -0.3f}),
          IconTriangle({-0.22f, -0.02f}, {0.05f, 0.3f}, {0.05f, -0.3f}), IconBox({0.18f, 0}, {0.035f, 0.1f}, 0.03f),
          IconBox({0.3f, 0}, {0.035f, 0.2f}, 0.03f), IconBox({0.42f, 0}, {0.035f, 0.3f}, 0.03f)}},
        {"vibration",
         {IconBox({0, 0}, {0.2f, 0.36f}, 0.06f), IconBox({0, 0.02f}, {0.14f, 0.26f}, 0.02f, 0, 0.55f),
          IconBox({-0.33f, 0.1f}, {0.03f, 0.1f}, 0.03f, 20), IconBox({-0.33f, -0.1f}, {0.03f, 0.1f}, 0.03f, -20),
          IconBox({0.33f, 0.1f}, {0.03f, 0.1f}, 0.03f, -20), IconBox({0.33f, -0.1f}, {0.03f, 0.1f}, 0.03f, 20)}},
        {"play", {IconTriangle({-0.3f, 0.4f}, {0.4f, 0}, {-0.3f, -0.4f})}},
        {"pause", {IconBox({-0.17f, 0}, {0.1f, 0.38f}, 0.03f), IconBox({0.17f, 0}, {0.1f, 0.38f}, 0.03f)}},
        {"check",
         {IconBox({-0.17f, -0.06f}, {0.08f, 0.2f}, 0.04f, 45), IconBox({0.1f, 0.04f}, {0.08f, 0.38f}, 0.04f, -35)}},
        {"cross", {IconBox({0, 0}, {0.08f, 0.45f}, 0.04f, 45), IconBox({0, 0}, {0.08f, 0.45f}, 0.04f, -45)}},
        {"close", {IconBox({0, 0}, {0.08f, 0.45f}, 0.04f, 45), IconBox({0, 0}, {0.08f, 0.45f}, 0.04f, -45)}},
        {"plus", {IconBox({0, 0}, {0.09f, 0.42f}, 0.04f), IconBox({0, 0}, {0.42f, 0.09f}, 0.04f)}},
        {"arrow", {IconBox({-0.12f, 0}, {0.3f, 0.08f}, 0.03f), IconTriangle({0.1f, 0.3f}, {0.48f, 0}, {0.1f, -0.3f})}},
        {"star", Star()},
        {"swipe",
         {IconBox({0, 0}, {0.3f, 0.06f}, 0.03f), IconTriangle({-0.26f, 0.2f}, {-0.48f, 0}, {-0.26f, -0.2f}),
          IconTriangle({0.26f, 0.2f}, {0.48f, 0}, {0.26f, -0.2f})}},
        {"heart",
         {IconDisc({-0.2f, 0.12f}, 0.24f), IconDisc({0.2f, 0.12f}, 0.24f),
          IconTriangle({-0.43f, 0.05f}, {0.43f, 0.05f}, {0, -0.45f})}},
        {"lock",
         {IconDisc({0, 0.12f}, 0.24f, 0.08f), IconBox({0, -0.15f}, {0.32f, 0.25f}, 0.05f),
          IconDisc({0, -0.12f}, 0.06f, 0, 0.55f)}},
        {"hand",
         {IconBox({0.02f, -0.15f}, {0.24f, 0.22f}, 0.1f), IconBox({-0.05f, 0.2f}, {0.08f, 0.28f}, 0.08f),
          IconBox({0.1f, 0.02f}, {0.07f, 0.15f}, 0.07f), IconBox({0.22f, -0.02f}, {0.06f, 0.13f}, 0.06f),
          IconBox({-0.24f, -0.08f}, {0.06f, 0.16f}, 0.06f, 35)}},
    };
    return icons;
}

}  // namespace

void RegisterIcon(std::string name, std::vector<IconPart> parts) {
    Library().insert_or_assign(std::move(name), std::move(parts));
}

const std::vector<IconPart>* FindIcon(std::string_view name) {
    // The map's std::less<> lets find take the string_view without building a string. Map nodes
    // stay put when others are added, so a returned pointer stays valid; registering the same name
    // again changes the parts it points to.
    const auto& icons = Library();
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : &it->second;
}

}  // namespace engine
