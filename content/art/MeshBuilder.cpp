#include "content/art/MeshBuilder.h"

#include <glm/geometric.hpp>

MeshBuilder& MeshBuilder::Box(glm::vec3 center, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // One quad per face: corners c − u − v, c + u − v, c + u + v, c − u + v with u × v along the outward normal.
    const struct { glm::vec3 n, u, v; } faces[6] = {
        {x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x},
    };
    for (const auto& f : faces) {
        const glm::vec3 c = center + f.n;
        Quad(c - f.u - f.v, c + f.u - f.v, c + f.u + f.v, c - f.u + f.v);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Prism(glm::vec3 center, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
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

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
    }
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
    }
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}
