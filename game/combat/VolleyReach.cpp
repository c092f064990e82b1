#include "game/combat/VolleyReach.h"

#include <cmath>

glm::vec3 ReachFromBehind(glm::vec3 velocity, float behind, float gravity) {
    const float across = std::hypot(velocity.x, velocity.z);
    if (behind <= 0.0f || velocity.y <= 0.0f || across <= 0.0f || gravity >= 0.0f) return velocity;
    // On level ground the range is 2 · across · up / g; at a fixed angle it grows with the square of the speed.
    const float range = 2.0f * across * velocity.y / -gravity;
    return velocity * std::sqrt((range + behind) / range);
}
