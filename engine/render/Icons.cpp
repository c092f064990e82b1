#include "engine/render/Icons.h"

#include <cmath>
#include <map>
#include <string>

namespace engine {
namespace {

using Kind = IconPart::Kind;

IconPart Box(glm::vec2 center, glm::vec2 half, float round = 0.0f, float angle = 0.0f, float shade = 1.0f) {
    IconPart p;
    p.kind = Kind::Box;
    p.center = center;
    p.halfSize = half;
    p.round = round;
    p.angle = angle;
    p.shade = shade;
    return p;
}

IconPart Disc(glm::vec2 center, float radius, float ring = 0.0f, float shade = 1.0f) {
    IconPart p;
    p.kind = Kind::Disc;
    p.center = center;
    p.halfSize = {radius, radius};
    p.round = ring;
    p.shade = shade;
    return p;
}

IconPart Tri(glm::vec2 a, glm::vec2 b, glm::vec2 c, float shade = 1.0f) {
    IconPart p;
    p.kind = Kind::Triangle;
    p.a = a;
    p.b = b;
    p.c = c;
    p.shade = shade;
    return p;
}

glm::vec2 Polar(float radius, float degreesFromTop) {
    const float r = degreesFromTop * 3.14159265f / 180.0f;
    return {radius * std::sin(r), radius * std::cos(r)};
}

std::vector<IconPart> Gear() {
    std::vector<IconPart> parts{Disc({0, 0}, 0.32f, 0.14f)};
    for (int i = 0; i < 8; ++i) {
        const float angle = i * 45.0f;
        parts.push_back(Box(Polar(0.38f, angle), {0.07f, 0.09f}, 0.02f, -angle));
    }
    return parts;
}

/// Short boxes along a circle's arc, from one angle to another (degrees from the top, clockwise).
void AddArc(std::vector<IconPart>& parts, glm::vec2 center, float radius, float from, float to, int segments,
            float thickness) {
    const float step = (to - from) / static_cast<float>(segments);
    const float length = radius * step * 3.14159265f / 180.0f;
    for (int i = 0; i < segments; ++i) {
        const float angle = from + step * (static_cast<float>(i) + 0.5f);
        parts.push_back(
            Box(center + Polar(radius, angle), {thickness * 0.5f, length * 0.55f}, thickness * 0.5f, -angle - 90.0f));
    }
}

std::vector<IconPart> Archer() {
    std::vector<IconPart> parts{Disc({-0.16f, 0.3f}, 0.12f), Box({-0.16f, -0.06f}, {0.11f, 0.21f}, 0.06f),
                                Box({-0.16f, -0.36f}, {0.09f, 0.09f}, 0.03f)};
    AddArc(parts, {-0.1f, 0.0f}, 0.4f, 25.0f, 155.0f, 7, 0.06f);  // the bow, drawn towards the archer
    parts.push_back(Box({0.05f, 0.0f}, {0.012f, 0.37f}, 0.0f, 0.0f, 0.75f));  // its string
    parts.push_back(Box({0.0f, 0.0f}, {0.3f, 0.025f}, 0.01f, 0.0f, 0.9f));    // the arrow
    parts.push_back(Tri({0.26f, 0.08f}, {0.4f, 0.0f}, {0.26f, -0.08f}, 0.9f));
    return parts;
}

std::vector<IconPart> Star() {
    std::vector<IconPart> parts;
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 outer = Polar(0.5f, i * 72.0f) + glm::vec2(0, -0.04f);
        const glm::vec2 innerLeft = Polar(0.2f, i * 72.0f - 36.0f) + glm::vec2(0, -0.04f);
        const glm::vec2 innerRight = Polar(0.2f, i * 72.0f + 36.0f) + glm::vec2(0, -0.04f);
        parts.push_back(Tri({0, -0.04f}, innerLeft, outer));
        parts.push_back(Tri({0, -0.04f}, outer, innerRight));
    }
    return parts;
}

const std::map<std::string, std::vector<IconPart>, std::less<>>& Library() {
    static const std::map<std::string, std::vector<IconPart>, std::less<>> icons = {
        {"coin", {Disc({0, 0}, 0.5f), Disc({0, 0}, 0.38f, 0.05f, 0.75f), Box({0, 0}, {0.06f, 0.2f}, 0.03f, 0, 0.75f)}},
        {"gear", Gear()},
        {"sound",
         {Box({-0.28f, 0}, {0.1f, 0.12f}), Tri({-0.22f, 0.02f}, {0.05f, 0.3f}, {0.05f, -0.3f}),
          Tri({-0.22f, -0.02f}, {0.05f, 0.3f}, {0.05f, -0.3f}), Box({0.18f, 0}, {0.035f, 0.1f}, 0.03f),
          Box({0.3f, 0}, {0.035f, 0.2f}, 0.03f), Box({0.42f, 0}, {0.035f, 0.3f}, 0.03f)}},
        {"vibration",
         {Box({0, 0}, {0.2f, 0.36f}, 0.06f), Box({0, 0.02f}, {0.14f, 0.26f}, 0.02f, 0, 0.55f),
          Box({-0.33f, 0.1f}, {0.03f, 0.1f}, 0.03f, 20), Box({-0.33f, -0.1f}, {0.03f, 0.1f}, 0.03f, -20),
          Box({0.33f, 0.1f}, {0.03f, 0.1f}, 0.03f, -20), Box({0.33f, -0.1f}, {0.03f, 0.1f}, 0.03f, 20)}},
        {"play", {Tri({-0.3f, 0.4f}, {0.4f, 0}, {-0.3f, -0.4f})}},
        {"pause", {Box({-0.17f, 0}, {0.1f, 0.38f}, 0.03f), Box({0.17f, 0}, {0.1f, 0.38f}, 0.03f)}},
        {"check", {Box({-0.17f, -0.06f}, {0.08f, 0.2f}, 0.04f, 45), Box({0.1f, 0.04f}, {0.08f, 0.38f}, 0.04f, -35)}},
        {"cross", {Box({0, 0}, {0.08f, 0.45f}, 0.04f, 45), Box({0, 0}, {0.08f, 0.45f}, 0.04f, -45)}},
        {"close", {Box({0, 0}, {0.08f, 0.45f}, 0.04f, 45), Box({0, 0}, {0.08f, 0.45f}, 0.04f, -45)}},
        {"plus", {Box({0, 0}, {0.09f, 0.42f}, 0.04f), Box({0, 0}, {0.42f, 0.09f}, 0.04f)}},
        {"arrow", {Box({-0.12f, 0}, {0.3f, 0.08f}, 0.03f), Tri({0.1f, 0.3f}, {0.48f, 0}, {0.1f, -0.3f})}},
        {"star", Star()},
        {"archer", Archer()},
        {"trampoline",
         {Box({0, 0.1f}, {0.46f, 0.09f}, 0.08f), Box({0, 0.17f}, {0.34f, 0.025f}, 0.02f, 0, 0.7f),
          Box({-0.3f, -0.18f}, {0.05f, 0.22f}, 0.03f, -12), Box({0.3f, -0.18f}, {0.05f, 0.22f}, 0.03f, 12),
          Box({0, -0.12f}, {0.04f, 0.16f}, 0.02f, 0, 0.7f)}},
        {"swipe",
         {Box({0, 0}, {0.3f, 0.06f}, 0.03f), Tri({-0.26f, 0.2f}, {-0.48f, 0}, {-0.26f, -0.2f}),
          Tri({0.26f, 0.2f}, {0.48f, 0}, {0.26f, -0.2f})}},
        {"heart",
         {Disc({-0.2f, 0.12f}, 0.24f), Disc({0.2f, 0.12f}, 0.24f), Tri({-0.43f, 0.05f}, {0.43f, 0.05f}, {0, -0.45f})}},
        {"lock",
         {Disc({0, 0.12f}, 0.24f, 0.08f), Box({0, -0.15f}, {0.32f, 0.25f}, 0.05f), Disc({0, -0.12f}, 0.06f, 0, 0.55f)}},
        {"hand",
         {Box({0.02f, -0.15f}, {0.24f, 0.22f}, 0.1f), Box({-0.05f, 0.2f}, {0.08f, 0.28f}, 0.08f),
          Box({0.1f, 0.02f}, {0.07f, 0.15f}, 0.07f), Box({0.22f, -0.02f}, {0.06f, 0.13f}, 0.06f),
          Box({-0.24f, -0.08f}, {0.06f, 0.16f}, 0.06f, 35)}},
    };
    return icons;
}

}  // namespace

const std::vector<IconPart>* FindIcon(std::string_view name) {
    const auto& icons = Library();
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : &it->second;
}

}  // namespace engine
