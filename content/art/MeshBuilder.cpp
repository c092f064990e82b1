/*
 * Turns simple solids into flat-shaded triangles. A shape method works out corners in local space,
 * Quad or Triangle moves them through the newest placement and takes the normal from the moved
 * points, and Corner appends position, normal and current colour together. Boxes, prisms and grids
 * list their corners in outward order by hand, while frustums and lumps let QuadOut and
 * TriangleOut pick the order from a point inside the solid. That order is settled before
 * placement, so a mirroring placement would turn the faces inside out.
 */
#include "content/art/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr float kTau = 6.2831853f;

/// A repeatable pseudo-random number in [-1, 1] from a seed and an index (a small integer hash).
float Jitter(unsigned seed, unsigned index) {
    unsigned h = seed * 747796405u + index * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // The low 16 bits, 0 to 65535, divide to 0 … 2 and shift to -1 … 1, both ends included.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

MeshBuilder& MeshBuilder::Color(glm::vec4 color) {
    color_ = color;
    return *this;
}

MeshBuilder& MeshBuilder::Push(const glm::mat4& placement) {
    // Each entry holds the full product of those before it, so Place reads just the last one and
    // Pop needs no inverse. The new placement stands on the right, so it acts on a point first,
    // inside the frame already pushed.
    placements_.push_back(placements_.empty() ? placement : placements_.back() * placement);
    return *this;
}

MeshBuilder& MeshBuilder::Push(glm::vec3 offset, glm::vec3 eulerDegrees, glm::vec3 scale) {
    // The engine's Euler order: z first, then x, then y (rotation = Ry * Rx * Rz).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), offset);
    m = glm::rotate(m, glm::radians(eulerDegrees.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.z), glm::vec3(0, 0, 1));
    // Multiplied in last, so applied to a point first; the offset is not scaled. With scale 2 and
    // offset 1 along x, the point x = 1 lands at 3, not 4.
    m = glm::scale(m, scale);
    return Push(m);
}

MeshBuilder& MeshBuilder::Pop() {
    if (!placements_.empty()) placements_.pop_back();
    return *this;
}

MeshBuilder& MeshBuilder::Box(glm::vec3 center, glm::vec3 size) { return BoxFaces(center, size, true); }

MeshBuilder& MeshBuilder::Walls(glm::vec3 center, glm::vec3 size) { return BoxFaces(center, size, false); }

MeshBuilder& MeshBuilder::BoxFaces(glm::vec3 center, glm::vec3 size, bool topAndBottom) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // One quad per face: corners c − u − v, c + u − v, c + u + v, c − u + v with u × v along the outward normal.
    const struct { glm::vec3 n, u, v; } faces[6] = {
        {x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x},
    };
    for (const auto& f : faces) {
        if (!topAndBottom && f.n.y != 0.0f) continue;
        // n, u and v are half extents, not unit vectors, so n alone reaches the face's centre: a
        // box 2 m wide has its +x face at center.x + 1.
        const glm::vec3 c = center + f.n;
        Quad(c - f.u - f.v, c + f.u - f.v, c + f.u + f.v, c - f.u + f.v);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Prism(glm::vec3 center, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // These points carry x and y while front and back carry just z, so each corner is the sum of
    // one of each.
    const glm::vec3 left(center.x - h.x, center.y - h.y, 0), right(center.x + h.x, center.y - h.y, 0),
        apex(center.x, center.y + h.y, 0);
    const glm::vec3 front(0, 0, center.z + h.z), back(0, 0, center.z - h.z);
    Triangle(left + front, right + front, apex + front);
    Triangle(left + back, apex + back, right + back);
    Quad(left + back, right + back, right + front, left + front);    // bottom
    Quad(right + back, apex + back, apex + front, right + front);    // right slope
    Quad(apex + back, left + back, left + front, apex + front);      // left slope
    return *this;
}

MeshBuilder& MeshBuilder::Grid(glm::vec3 center, float size, int cells) {
    // For size 2.4 and 6 cells the step is 0.4 and the corners run from -1.2 to 1.2. With no cells
    // the loops don't run and nothing is added.
    const float step = size / static_cast<float>(cells);
    const float start = -size * 0.5f;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const float x0 = start + step * static_cast<float>(i), z0 = start + step * static_cast<float>(j);
            const glm::vec3 a = center + glm::vec3(x0, 0, z0);
            // z then x keeps cross(b − a, c − a) pointing up.
            Quad(a, a + glm::vec3(0, 0, step), a + glm::vec3(step, 0, step), a + glm::vec3(step, 0, 0));
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Frustum(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides,
                                  float turnDegrees) {
    sides = std::max(sides, 3);
    const glm::vec3 inside = base + glm::vec3(0, height * 0.5f, 0);
    const glm::vec3 top = base + glm::vec3(0, height, 0);
    auto ring = [&](float radius, float y, int i) {
        // The turn decides where the first corner lies: 4 sides turned 45 degrees put corners on
        // the diagonals, so the walls line up with x and z, and a radius of 0.3 gives a wall about
        // 0.42 wide.
        const float a = glm::radians(turnDegrees) + kTau * static_cast<float>(i) / static_cast<float>(sides);
        return base + glm::vec3(radius * std::cos(a), y, radius * std::sin(a));
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 b0 = ring(bottomRadius, 0, i), b1 = ring(bottomRadius, 0, i + 1);
        const glm::vec3 t0 = ring(topRadius, height, i), t1 = ring(topRadius, height, i + 1);
        // At a zero top radius t0 and t1 coincide; a quad started from that pair would have a
        // zero-length edge and no usable normal, so a cone takes single triangles and skips the
        // top cap.
        if (topRadius > 0.0f)
            QuadOut(b0, b1, t1, t0, inside);
        else
            TriangleOut(b0, b1, top, inside);
        TriangleOut(base, b1, b0, inside);
        if (topRadius > 0.0f) TriangleOut(top, t0, t1, inside);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Beam(glm::vec3 a, glm::vec3 b, float thickness) {
    const glm::vec3 along = b - a;
    const float length = glm::length(along);
    // Coinciding ends give no direction to divide out, so no beam is added.
    if (length <= 0.0f) return *this;
    const glm::vec3 dir = along / length;
    // The helper must not be near parallel to the beam, or the cross product shrinks towards zero.
    // An upright beam, dir (0, 1, 0), takes the x axis and gets side (0, 0, 1) and up (1, 0, 0).
    const glm::vec3 helper = std::fabs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(helper, dir));
    const glm::vec3 up = glm::cross(dir, side);
    glm::mat4 frame(1.0f);
    frame[0] = glm::vec4(side, 0);
    frame[1] = glm::vec4(up, 0);
    frame[2] = glm::vec4(dir, 0);
    frame[3] = glm::vec4((a + b) * 0.5f, 1);
    // Side, up and dir form a right-handed frame, so the box keeps its outward winding; its local
    // z runs along the beam.
    Push(frame);
    Box(glm::vec3(0.0f), {thickness, thickness, length});
    Pop();
    return *this;
}

MeshBuilder& MeshBuilder::Lump(glm::vec3 center, glm::vec3 radii, int sides, int rings, float roughness,
                               unsigned seed) {
    sides = std::max(sides, 3);
    // Two rings are the least that give each pole a fan of its own.
    rings = std::max(rings, 2);
    // Corners on a ring-and-meridian ball; the poles are shared so the ball stays closed whatever the jitter.
    auto corner = [&](int ring, int side) {
        if (ring == 0) return center + glm::vec3(0, -radii.y * (1.0f + roughness * Jitter(seed, 0)), 0);
        if (ring == rings) return center + glm::vec3(0, radii.y * (1.0f + roughness * Jitter(seed, 1)), 0);
        // Side `sides` must be the very same corner as side 0, jitter included, or the ball would
        // split along that seam.
        const int wrapped = ((side % sides) + sides) % sides;
        const float polar = kTau * 0.5f * static_cast<float>(ring) / static_cast<float>(rings);
        // Every other ring is turned by half a step: triangles instead of slivers, the faceted look.
        const float azimuth = kTau * (static_cast<float>(wrapped) + 0.5f * static_cast<float>(ring % 2)) /
                              static_cast<float>(sides);
        // Indices 0 and 1 belong to the poles, and each other corner has its own. The push scales
        // the whole offset from the centre, so roughness should stay below 1 to keep corners on
        // their own side of it.
        const float push = 1.0f + roughness * Jitter(seed, static_cast<unsigned>(2 + ring * sides + wrapped));
        return center + push * glm::vec3(radii.x * std::sin(polar) * std::cos(azimuth), -radii.y * std::cos(polar),
                                         radii.z * std::sin(polar) * std::sin(azimuth));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            // A pole is a single point, so its band needs one triangle per side; the bands between
            // need two. 6 sides and 3 rings make 6 + 12 + 6 = 24 triangles.
            if (r == 0) {
                TriangleOut(corner(0, 0), corner(1, s), corner(1, s + 1), center);
            } else if (r == rings - 1) {
                TriangleOut(corner(r, s), corner(r, s + 1), corner(rings, 0), center);
            } else if (r % 2 == 0) {
                // Ring r+1 is turned half a step: its corner s sits between corners s and s+1 below.
                TriangleOut(corner(r, s), corner(r, s + 1), corner(r + 1, s), center);
                TriangleOut(corner(r + 1, s), corner(r, s + 1), corner(r + 1, s + 1), center);
            } else {
                // Ring r is the turned one: corner s+1 above sits between corners s and s+1 below.
                TriangleOut(corner(r, s), corner(r, s + 1), corner(r + 1, s + 1), center);
                TriangleOut(corner(r + 1, s), corner(r, s), corner(r + 1, s + 1), center);
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    Quad(a, b, c, d);
    return *this;
}

void MeshBuilder::QuadOut(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // A negative dot product means the normal points towards `inside`; listing the corners
    // backwards flips it.
    if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0.0f)
        Quad(d, c, b, a);
    else
        Quad(a, b, c, d);
}

void MeshBuilder::TriangleOut(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) return;  // a sliver at a pole adds nothing but a bad normal
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f)
        Triangle(a, c, b);
    else
        Triangle(a, b, c);
}

glm::vec3 MeshBuilder::Place(glm::vec3 p) const {
    return placements_.empty() ? p : glm::vec3(placements_.back() * glm::vec4(p, 1.0f));
}

void MeshBuilder::Corner(glm::vec3 placed, glm::vec3 normal) {
    mesh_.positions.push_back(placed);
    mesh_.normals.push_back(normal);
    mesh_.colors.push_back(color_);
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Taking the normal after placement keeps it square to the face even under uneven scaling. It
    // comes from a, b and c alone, so d should lie in their plane and those three must not be in
    // line.
    a = Place(a), b = Place(b), c = Place(c), d = Place(d);
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    // Read before the corners are appended, so it is the index of a.
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) Corner(p, normal);
    // Two triangles share the diagonal a–c: with first = 4 they are 4, 5, 6 and 4, 6, 7.
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    a = Place(a), b = Place(b), c = Place(c);
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : {a, b, c}) Corner(p, normal);
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}
