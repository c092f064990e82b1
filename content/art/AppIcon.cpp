#include "content/art/AppIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/art/GameIcons.h"
#include "engine/render/Icons.h"

namespace AppIcon {
namespace {

using engine::IconPart;

constexpr float kTileHalf = 0.47f;    // the tile leaves a little margin, as desktop icons do
constexpr float kTileRound = 0.12f;
constexpr float kArcherScale = 0.78f; // of the tile's side
constexpr glm::vec3 kSkyTop{0.20f, 0.46f, 0.95f};
constexpr glm::vec3 kSkyHorizon{0.42f, 0.74f, 0.96f};
constexpr glm::vec4 kGrass{0.36f, 0.72f, 0.30f, 1.0f};
constexpr float kHorizon = -0.18f;    // where the grass starts, in the unit square (y up)

/// Signed distance from `p` to a rounded box centred on the origin (negative inside).
float RoundedBox(glm::vec2 p, glm::vec2 half, float round) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(round);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool InsideTriangle(glm::vec2 p, const IconPart& t) {
    const float d1 = Cross(t.b - t.a, p - t.a), d2 = Cross(t.c - t.b, p - t.b), d3 = Cross(t.a - t.c, p - t.c);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

/// True when `p` (unit square of the icon, y up) lies inside the part, as the renderer draws it.
bool InsidePart(glm::vec2 p, const IconPart& part) {
    switch (part.kind) {
        case IconPart::Kind::Box: {
            const float a = -part.angle * 3.14159265f / 180.0f;  // into the box's own frame
            const glm::vec2 d = p - part.center;
            const glm::vec2 local(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
            const float round = std::min(part.round, std::min(part.halfSize.x, part.halfSize.y));
            return RoundedBox(local, part.halfSize, round) <= 0;
        }
        case IconPart::Kind::Disc: {
            const float r = glm::length(p - part.center), radius = part.halfSize.x;
            return r <= radius && (part.round <= 0 || r >= radius - part.round);
        }
        case IconPart::Kind::Triangle: return InsideTriangle(p, part);
    }
    return false;
}

/// The colour of one sample point of the icon, alpha 0 outside the tile.
glm::vec4 Sample(glm::vec2 p, const std::vector<IconPart>& archer) {
    if (RoundedBox(p, glm::vec2(kTileHalf), kTileRound) > 0) return glm::vec4(0.0f);
    const glm::vec2 inArcher = p / kArcherScale;
    for (auto it = archer.rbegin(); it != archer.rend(); ++it)  // later parts are drawn over earlier ones
        if (InsidePart(inArcher, *it)) return glm::vec4(glm::vec3(it->shade), 1.0f);  // white, shaded as drawn
    if (p.y < kHorizon) return kGrass;
    // The sky deepens upwards, so the white archer stands out against all of it.
    const float t = std::clamp((p.y - kHorizon) / (kTileHalf - kHorizon), 0.0f, 1.0f);
    return glm::vec4(glm::mix(kSkyHorizon, kSkyTop, t), 1.0f);
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<std::uint8_t> Draw(int size) {
    size = std::clamp(size, 16, 1024);
    GameIcons::Register();
    const std::vector<IconPart>* archer = engine::FindIcon("archer");
    const std::vector<IconPart> none;
    const std::vector<IconPart>& parts = archer ? *archer : none;
    constexpr int kGrid = 4;  // 4 × 4 samples a pixel smooth the edges
    const auto side = static_cast<float>(size);
    const auto pixels = static_cast<std::size_t>(size);  // clamped above, so never negative
    std::vector<std::uint8_t> rgba(pixels * pixels * 4);
    for (std::size_t row = 0; row < pixels; ++row) {
        for (std::size_t column = 0; column < pixels; ++column) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    const float x = static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kGrid;
                    const float y = static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kGrid;
                    const glm::vec2 p(x / side - 0.5f, 0.5f - y / side);
                    const glm::vec4 c = Sample(p, parts);
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);  // premultiplied while averaging
                }
            sum /= static_cast<float>(kGrid * kGrid);
            const glm::vec3 colour = sum.a > 0 ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* out = &rgba[(row * pixels + column) * 4];
            for (int i = 0; i < 3; ++i) out[i] = ToByte(colour[i]);
            out[3] = ToByte(sum.a);
        }
    }
    return rgba;
}

}  // namespace AppIcon
