#pragma once
#include <array>
#include <cstddef>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

/// A trail behind a moving object: while visible it records its object's drawn world position every frame into a ring
/// of recent points, newest last; the renderer draws a ribbon through them. Hiding it forgets the points, so a trail
/// shown again starts afresh. Data only: drawing comes with the renderer.
class TrailRenderer : public Component {
public:
    /// Points kept; the oldest is dropped when the ring is full.
    static constexpr int kMaxPoints = 32;

    /// Width of the ribbon at its head, metres.
    float width = 0.05f;
    /// Colour of the ribbon at its head (alpha fades to 0 at the tail when drawn).
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.6f};

    /// Whether the trail records and is drawn.
    bool visible() const { return visible_; }
    /// Shows or hides the trail; either way the recorded points are forgotten.
    void SetVisible(bool visible) {
        visible_ = visible;
        count_ = 0;
        head_ = 0;
    }

    /// Points recorded, 0 … kMaxPoints.
    int pointCount() const { return count_; }
    /// Recorded point i, 0 the oldest, pointCount() − 1 the newest, world metres.
    glm::vec3 point(int i) const {
        const int oldest = (head_ - count_ + kMaxPoints) % kMaxPoints;
        return points_[static_cast<std::size_t>((oldest + i) % kMaxPoints)];
    }

    /// Records the object's world position, where it is drawn (Transform::drawnPosition), while visible.
    void LateUpdate() override {
        if (!visible_) return;
        points_[static_cast<std::size_t>(head_)] = DrawnPoint();
        head_ = (head_ + 1) % kMaxPoints;
        if (count_ < kMaxPoints) ++count_;
    }

private:
    /// transform().drawnPosition(), value for value, without bringing this object's own world matrix up to date.
    glm::vec3 DrawnPoint() const;

    std::array<glm::vec3, kMaxPoints> points_{};
    int head_ = 0;   // slot the next point goes into
    int count_ = 0;
    bool visible_ = false;
};

}  // namespace engine
